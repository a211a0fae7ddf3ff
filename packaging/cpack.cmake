# The Debian package "quorrel": `cpack -G DEB` in a build folder configured
# for /usr (scripts/build-deb.sh does both).
set(QUORREL_MAINTAINER "Quorrel Maintainers <maintainers@quorrel.example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrel)
set(CPACK_PACKAGE_VENDOR "The Quorrel developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QUORREL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pyrometer monitor and log viewer")
set(CPACK_PACKAGE_DESCRIPTION
"Quorrel receives the readings of an optical pyrometer on a serial port,
shows the current temperature and a live graph of the last ten minutes, and
records the readings into log folders of numbered text files.

Solvanta opens such a log folder and plots temperature against time, with
seven time scales, scrolling and a measuring cursor. The package also holds
solvanta-cli, which exports a log folder as CSV, summarises it or renders
its plot as a picture, and pyrosim, a simulated pyrometer on a
pseudo-terminal for trying the monitor without a device.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt, C and C++ runtime packages, from the libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own button texts in the user's language, and the platform plugins
# (xcb, offscreen) without which no Qt program starts on a desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A source archive, if anyone makes one, holds the sources only.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/" "/chroot/" "\\\\.swp$")

include(CPack)
