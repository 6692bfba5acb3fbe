# What `cmake --install` puts where, and the Debian package that `cpack -G DEB` makes
# of it. Included from the top-level CMakeLists.txt after every target is defined.
include(GNUInstallDirs)

# The program finds its data from its own executable, so the installed layout is told
# to it here, relative to the bin folder: a prefix given only at install time
# (`cmake --install build --prefix P`) keeps the two in step.
set(QUORVEL_RESSOURCES_DIR ${CMAKE_INSTALL_DATADIR}/quorvel/ressources)
file(RELATIVE_PATH quorvel_ressources_from_bin
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUORVEL_RESSOURCES_DIR})
target_compile_definitions(quorvel_core PRIVATE
    QUORVEL_INSTALLED_RESSOURCES="${quorvel_ressources_from_bin}")

set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "The Quorvel authors")
set(CPACK_PACKAGE_CONTACT "${CPACK_PACKAGE_VENDOR} <quorvel@example.org>" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")

# Whatever the umask of the checkout: directories 755, data files 644.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(quorvel_data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(quorvel_programs quorvel)
# The capture tool needs test-only packages; it goes along when it was built.
if(TARGET quorvel-capture)
    list(APPEND quorvel_programs quorvel-capture)
endif()
install(TARGETS ${quorvel_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripping (cpack, `cmake --install --strip`) also drops the compiler's version notes,
# as Debian's own packages do.
list(TRANSFORM quorvel_programs PREPEND "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/")
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment ${quorvel_programs})
endif()")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/ressources/ DESTINATION ${QUORVEL_RESSOURCES_DIR}
    FILE_PERMISSIONS ${quorvel_data_permissions})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quorvel.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications PERMISSIONS ${quorvel_data_permissions})
# The icon is cut from a frame of the scene, one file a size (packaging/make_icons.sh).
file(GLOB quorvel_icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/quorvel-*.png)
foreach(icon ${quorvel_icons})
    string(REGEX REPLACE ".*quorvel-([0-9]+)\\.png$" "\\1" size ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME quorvel.png PERMISSIONS ${quorvel_data_permissions})
endforeach()

# The manual pages, the changelog and the copyright carry the version and the contact
# above. Debian wants the first two compressed, without a time stamp in the gzip header
# (-n), so that two builds make the same package.
set(quorvel_docdir ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
find_program(QUORVEL_GZIP gzip REQUIRED)
set(quorvel_compressed "")
function(quorvel_install_compressed name destination)
    set(file ${CMAKE_BINARY_DIR}/packaging/${name})
    configure_file(${CMAKE_SOURCE_DIR}/packaging/${name} ${file} @ONLY)
    add_custom_command(OUTPUT ${file}.gz COMMAND ${QUORVEL_GZIP} -9nkf ${file} DEPENDS ${file}
        VERBATIM)
    install(FILES ${file}.gz DESTINATION ${destination} PERMISSIONS ${quorvel_data_permissions})
    set(quorvel_compressed ${quorvel_compressed} ${file}.gz PARENT_SCOPE)
endfunction()
quorvel_install_compressed(quorvel.6 ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET quorvel-capture)
    quorvel_install_compressed(quorvel-capture.6 ${CMAKE_INSTALL_MANDIR}/man6)
endif()
quorvel_install_compressed(changelog ${quorvel_docdir})
add_custom_target(quorvel_packaging_files ALL DEPENDS ${quorvel_compressed})
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/copyright
    @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${quorvel_docdir}
    PERMISSIONS ${quorvel_data_permissions})

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 3D scene with volumetric light shafts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Quorvel draws an outdoor scene of textured meshes in a 1024 x 768 OpenGL
window and adds volumetric light shafts (god rays) to every frame as a
screen-space post-process. Keys change the four shaft parameters and the
field of view; the arrow keys and a mouse drag move the camera.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are the packages of the shared libraries the binaries link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
