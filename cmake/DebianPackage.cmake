# The Debian package: `cpack -G DEB` in the build folder packs what
# `cmake --install` lays out, under /usr. The libraries it needs are found by
# dpkg-shlibdeps from the program itself; what it loads at run time without
# linking it (the toolkit's display plugins, a font) is named here.
set(CPACK_PACKAGE_NAME krvvu)
set(CPACK_PACKAGE_VENDOR "krvvu developers")
set(CPACK_PACKAGE_CONTACT "krvvu developers <krvvu@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for architectural floor plans")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvane Viewer opens floor plans (.pln) drawn with the Korvane Pro drawing program, shows them at any zoom with rulers, layers and dimension lines, prints them to scale and exports them as DXF, EMF, SVG, PDF or pictures. Its command line describes, draws, exports and previews plans without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
