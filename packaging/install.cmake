# Install layout: the program in bin/, the engine library and the desktop module in
# lib/tessellatrix/ (the program finds the module from its own folder; the module finds the engine
# library beside itself through the run path $ORIGIN, so an installed copy holds no build path),
# the manual in share/doc/tessellatrix/, the splash in share/tessellatrix/, and the desktop entry,
# icon and MIME type that let a file manager open .kpj projects.
include(GNUInstallDirs)

set(TESSELLATRIX_PRIVATE_LIBDIR lib/tessellatrix)
# The libraries carry the same run path in the build as installed (the build puts them side by
# side too). Otherwise CMake pads a build run path with empty entries to make room for the
# installed one, and an empty entry is the current folder: every library would first be looked
# for in whatever folder the program was started from. The program links no library of its own,
# so it has no run path at all (the loader does not search a private folder for libc).
set_target_properties(tessellatrix_core PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
install(TARGETS tessellatrix RUNTIME DESTINATION bin)
install(TARGETS tessellatrix_core LIBRARY DESTINATION ${TESSELLATRIX_PRIVATE_LIBDIR})
if(TARGET tessellatrix_gui)
    set_target_properties(tessellatrix_gui PROPERTIES INSTALL_RPATH "$ORIGIN"
                          BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS tessellatrix_gui LIBRARY DESTINATION ${TESSELLATRIX_PRIVATE_LIBDIR})
endif()

# The manual and the splash are installed when the tree has them.
if(EXISTS ${CMAKE_SOURCE_DIR}/docs)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessellatrix
            PATTERN "vellumix.png" EXCLUDE)
endif()
# The splash may lie at any depth under these folders.
file(GLOB_RECURSE TESSELLATRIX_SPLASH
     ${CMAKE_SOURCE_DIR}/docs/vellumix.png ${CMAKE_SOURCE_DIR}/src/gui/vellumix.png
     ${CMAKE_SOURCE_DIR}/data/vellumix.png ${CMAKE_SOURCE_DIR}/resources/vellumix.png
     ${CMAKE_SOURCE_DIR}/packaging/vellumix.png)
if(TESSELLATRIX_SPLASH)
    list(GET TESSELLATRIX_SPLASH 0 TESSELLATRIX_SPLASH_FILE)
    install(FILES ${TESSELLATRIX_SPLASH_FILE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/tessellatrix)
endif()

set(TESSELLATRIX_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${TESSELLATRIX_PACKAGING}/tessellatrix.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${TESSELLATRIX_PACKAGING}/tessellatrix.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${TESSELLATRIX_PACKAGING}/tessellatrix-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages RENAME tessellatrix.xml)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessellatrix)

# ./dev package: a Debian package installable with apt install ./tessellatrix_*.deb. The
# libraries it links are found by dpkg-shlibdeps; Qt's platform plugins are named as well, and so
# are the packages of the imaging libraries, which the engine opens with dlopen (dpkg-shlibdeps
# cannot see them).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessellatrix)
set(CPACK_PACKAGE_VENDOR "Tessellatrix developers")
set(CPACK_PACKAGE_CONTACT "Tessellatrix developers <tessellatrix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Game Boy Advance graphics converter and tile map editor")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tessellatrix converts images into GBA palettes, tilesets, maps and bitmaps written as C "
       "source, from the command line (for Makefiles) or in a desktop editor of tile maps.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(TESSELLATRIX_DEPENDS)
foreach(soname ${TESSELLATRIX_IMAGE_SONAMES})
    execute_process(COMMAND dpkg-query -S "*/${soname}" OUTPUT_VARIABLE owners
                    RESULT_VARIABLE status ERROR_QUIET)
    string(REGEX MATCH "^([^:,]+)" package "${owners}")
    if(status EQUAL 0 AND package)
        list(APPEND TESSELLATRIX_DEPENDS ${package})
    else()
        message(STATUS "no Debian package found for ${soname}: the package will not name it")
    endif()
endforeach()
if(TARGET tessellatrix_gui)
    list(APPEND TESSELLATRIX_DEPENDS qt6-qpa-plugins)
endif()
list(REMOVE_DUPLICATES TESSELLATRIX_DEPENDS)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${TESSELLATRIX_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gcc-arm-none-eabi, libnewlib-arm-none-eabi, make")
include(CPack)
