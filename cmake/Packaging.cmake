# A Debian package of the installed programs and manual pages: `make package`.
# Manual pages and the package's change log are installed compressed and its
# copyright file beside them, as Debian's policy asks (`make package-check`).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "velmor")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen terminal calculator for resistive networks")
# Lines of at most 80 characters, as the package's description shows them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Designs Pi, T, O and H attenuators, minimum-loss pads and resistor and\n"
    "voltage dividers, rounding the results to standard E192, E96, E24 and E12\n"
    "values; velmor-calc does the same from the command line.")
set(CPACK_PACKAGE_CONTACT "Velmor developers <velmor@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# The libraries the programs link, found by dpkg-shlibdeps (libncursesw6 among them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

set(VELMOR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/pkg/changelog @ONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${VELMOR_DOC_DIR})

# gzip -n: no name or time stamp inside, so that two builds give the same bytes.
find_program(VELMOR_GZIP gzip)
set(VELMOR_MAN_PAGES velmor.1 velmor-calc.1)
if(VELMOR_GZIP)
  set(compressed ${CMAKE_BINARY_DIR}/pkg/changelog.gz)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/pkg/changelog.gz
    COMMAND ${VELMOR_GZIP} -n -9 -c changelog > changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/pkg/changelog
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/pkg VERBATIM)
  foreach(page IN LISTS VELMOR_MAN_PAGES)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/pkg/${page}.gz
      COMMAND ${VELMOR_GZIP} -n -9 -c ${CMAKE_SOURCE_DIR}/man/${page} > ${page}.gz
      DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/pkg VERBATIM)
    list(APPEND compressed ${CMAKE_BINARY_DIR}/pkg/${page}.gz)
    install(FILES ${CMAKE_BINARY_DIR}/pkg/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  add_custom_target(velmor_compressed_docs ALL DEPENDS ${compressed})
  install(FILES ${CMAKE_BINARY_DIR}/pkg/changelog.gz DESTINATION ${VELMOR_DOC_DIR})
else()
  list(TRANSFORM VELMOR_MAN_PAGES PREPEND ${CMAKE_SOURCE_DIR}/man/)
  install(FILES ${VELMOR_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/pkg/changelog DESTINATION ${VELMOR_DOC_DIR})
endif()
