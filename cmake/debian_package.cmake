# "make package" (cpack -G DEB): lumadrin_VERSION_ARCH.deb with what "cmake --install" installs under /usr.
# Its Depends come from the shared libraries the programs link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumadrin)
set(CPACK_PACKAGE_VENDOR Lumadrin)
set(CPACK_PACKAGE_CONTACT "Lumadrin <lumadrin@lumadrin.cz>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns a folder of JPEG photos into a web gallery")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Lumadrin makes a web photo gallery of a folder of JPEG photos: resized large images, square thumbnails, "
    "paginated pages with captions and a style sheet, and optionally a PHP gallery with a viewer for each "
    "photo, an EXIF line, a view counter and visitor ratings. Its interface and the generated pages are "
    "Czech. The package holds the desktop program, lumadrin, and its terminal twin, lumadrin-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.lumadrin.cz")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(LUMADRIN_GUI)
  # Czech texts on the standard buttons, and the font the main window asks for.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation")
endif()
include(CPack)
