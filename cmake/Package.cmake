# What an operator installs: the program and its licence, nothing of the
# tests, the simulator or the benchmarks (none of them has an install rule).
# `cmake --install <build>` puts bin/tavu under the prefix (/usr/local by
# default); `cpack -G DEB` in the build directory makes a Debian package of
# the same files under /usr.
include(GNUInstallDirs)
install(TARGETS tavu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian wants the licence as the package's copyright file.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME} RENAME copyright)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "firmware updates and support data for the interconnect modules of blade enclosures")
set(CPACK_PACKAGE_CONTACT "tavu maintainers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
# The runtime dependencies are read from the binary (dpkg-shlibdeps): the
# packages of the libraries it links, at the versions its symbols need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
