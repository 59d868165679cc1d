# The source lists of the three libraries, read by every build (native, fuzz,
# web), so that none keeps a list of its own.
#   core:    text helpers, values, formulas, driver, achieved figures, settings
#            reader and writer, field checks, the key reader and the code page it
#            types into. No ncurses.
#   screens: the toolkit, the worksheet screens, the calculator window and the
#            shell. No ncurses either: they draw into the cell model.
#   ncurses: the terminal backend, the one module that calls ncurses.
set(VELMOR_ROOT_DIR ${CMAKE_CURRENT_LIST_DIR}/..)

set(VELMOR_CORE_SOURCES
  ${VELMOR_ROOT_DIR}/shell/settings_file.cpp
  ${VELMOR_ROOT_DIR}/ui/cp437.cpp
  ${VELMOR_ROOT_DIR}/ui/field_check.cpp
  ${VELMOR_ROOT_DIR}/ui/field_edit.cpp)
file(GLOB VELMOR_CORE_GLOBBED CONFIGURE_DEPENDS
  ${VELMOR_ROOT_DIR}/base/*.cpp
  ${VELMOR_ROOT_DIR}/values/*.cpp
  ${VELMOR_ROOT_DIR}/worksheets/*.cpp
  ${VELMOR_ROOT_DIR}/ui/key_reader*.cpp)
list(FILTER VELMOR_CORE_GLOBBED EXCLUDE REGEX ".*/(calculator_window|worksheet_screen)\\.cpp$")
list(APPEND VELMOR_CORE_SOURCES ${VELMOR_CORE_GLOBBED})

file(GLOB VELMOR_SCREENS_SOURCES CONFIGURE_DEPENDS
  ${VELMOR_ROOT_DIR}/ui/*.cpp
  ${VELMOR_ROOT_DIR}/shell/*.cpp
  ${VELMOR_ROOT_DIR}/values/calculator_window.cpp
  ${VELMOR_ROOT_DIR}/worksheets/worksheet_screen.cpp)
list(FILTER VELMOR_SCREENS_SOURCES EXCLUDE REGEX
  ".*/(terminal|key_reader[^/]*|cp437|field_check|field_edit|settings_file|[a-z_]*_main)\\.cpp$")

set(VELMOR_NCURSES_SOURCES ${VELMOR_ROOT_DIR}/ui/terminal.cpp)

# velmor-calc's modules, apart from its main.
file(GLOB VELMOR_CLI_SOURCES CONFIGURE_DEPENDS ${VELMOR_ROOT_DIR}/cli/*.cpp)
list(FILTER VELMOR_CLI_SOURCES EXCLUDE REGEX ".*_main\\.cpp$")
