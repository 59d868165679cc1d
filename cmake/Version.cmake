# VELMOR_VERSION for the builds that are projects of their own (web, fuzz):
# read from the native project's line, the one place of the version.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt VELMOR_PROJECT_LINE
     REGEX "^project\\(velmor VERSION ")
string(REGEX REPLACE ".* VERSION ([0-9.]+).*" "\\1" VELMOR_VERSION "${VELMOR_PROJECT_LINE}")
if(NOT VELMOR_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "No version found in ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt")
endif()
