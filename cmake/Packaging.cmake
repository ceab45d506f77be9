# `cpack -G DEB` from a build folder: tilvane_<version>_<arch>.deb, its library dependencies
# found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME tilvane)
set(CPACK_PACKAGE_VENDOR "The Tilvane project")
set(CPACK_PACKAGE_CONTACT "The Tilvane project <tilvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a pasted picture into C tile data")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/tilvane/tilvane")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt loads its platform plugins at run time, so no library link shows them to dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins")
# The extended description; the summary above is its first line.
set(CPACK_PACKAGE_DESCRIPTION
    "Tilvane turns a picture into tile data for a program's source code. Copy a
picture in any program, paste it into Tilvane's 256 x 128 picture area, mark
a rectangle of 8 x 8 tiles and convert: every pixel becomes one of four
shades, each 8-pixel tile row a 16-bit value, and the result is a C array
declaration, one line a tile.

tilvane-convert does the same from the command line, with no display, for
build pipelines.")
include(CPack)
