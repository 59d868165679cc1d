# A Debian package of the installed programs and manual pages: `make package`.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "velmor")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen terminal calculator for resistive networks")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Designs Pi, T, O and H attenuators, minimum-loss pads and resistor and voltage dividers, "
    "rounding the results to standard E192, E96, E24 and E12 values; velmor-calc does the same "
    "from the command line.")
set(CPACK_PACKAGE_CONTACT "Velmor developers <velmor@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# The libraries the programs link, found by dpkg-shlibdeps (libncursesw6 among them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
