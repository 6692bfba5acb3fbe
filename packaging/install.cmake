# What `cmake --install` puts where, and the Debian package that `cpack -G DEB` makes
# of it. Included from the top-level CMakeLists.txt after every target is defined.
include(GNUInstallDirs)

# The program finds its data from its own executable, so the installed layout is told
# to it here, relative to the bin folder: a prefix given only at install time
# (`cmake --install build --prefix P`) keeps the two in step. The scene is the program's
# data (DATADIR: share/games under a games layout); what desktops and man look for goes
# under DATAROOTDIR, wherever the data go.
set(QUORVEL_RESSOURCES_DIR ${CMAKE_INSTALL_DATADIR}/quorvel/ressources)
file(RELATIVE_PATH quorvel_ressources_from_bin
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUORVEL_RESSOURCES_DIR})
target_compile_definitions(quorvel_core PRIVATE
    QUORVEL_INSTALLED_RESSOURCES="${quorvel_ressources_from_bin}")

set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "The Quorvel authors")
set(CPACK_PACKAGE_CONTACT "${CPACK_PACKAGE_VENDOR} <quorvel@example.org>" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
# The AppStream identity, after the contact's domain.
set(QUORVEL_COMPONENT_ID org.example.quorvel)

# The release date is the newest changelog entry's, as Debian takes it. It dates the
# AppStream release and the manual pages; SOURCE_DATE_EPOCH, when set, dates the pages
# instead, as it does every file of the package.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog quorvel_trailers REGEX "^ -- ")
list(GET quorvel_trailers 0 quorvel_trailer)
if(NOT quorvel_trailer MATCHES
        ", ([0-9][0-9]?) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog: no date in its newest entry's last line")
endif()
set(quorvel_day ${CMAKE_MATCH_1})
set(quorvel_year ${CMAKE_MATCH_3})
set(quorvel_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND quorvel_months ${CMAKE_MATCH_2} quorvel_month)
math(EXPR quorvel_month "${quorvel_month} + 1")
string(REGEX REPLACE "^(.)$" "0\\1" quorvel_month ${quorvel_month})
string(REGEX REPLACE "^(.)$" "0\\1" quorvel_day ${quorvel_day})
set(QUORVEL_RELEASE_DATE ${quorvel_year}-${quorvel_month}-${quorvel_day})
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP QUORVEL_MANUAL_DATE "%Y-%m-%d" UTC)
else()
    set(QUORVEL_MANUAL_DATE ${QUORVEL_RELEASE_DATE})
endif()

# The licence's text is LICENSE's; the copyright file gives it in the machine-readable
# form, one space before each line and " ." for a blank one.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE quorvel_license)
if(NOT quorvel_license MATCHES "\nCopyright ([^\n]*)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE: no Copyright line followed by the licence's terms")
endif()
set(QUORVEL_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n" "\n " QUORVEL_LICENSE_TEXT " ${CMAKE_MATCH_2}")
string(REPLACE "\n \n" "\n .\n" QUORVEL_LICENSE_TEXT "${QUORVEL_LICENSE_TEXT}")

# The types of the model files the program opens, as the desktop entry and the AppStream
# file offer them: OBJ, then the formats assimp reads, by the names shared-mime-info
# gives them (and the registered ones where it has none).
set(quorvel_mime_types model/obj model/gltf+json model/gltf-binary model/stl model/x.stl-ascii
    model/x.stl-binary application/sla model/vnd.collada+xml image/x-3ds)

set(quorvel_programs quorvel)
# The capture tool needs test-only packages; it goes along when it was built.
if(TARGET quorvel-capture)
    list(APPEND quorvel_programs quorvel-capture)
endif()

# The icon, one file a size drawn by packaging/make_icons.sh, and its drawing as the
# scalable one.
file(GLOB quorvel_icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/quorvel-*.png)
set(quorvel_icon_sizes "")
foreach(icon ${quorvel_icons})
    string(REGEX REPLACE ".*quorvel-([0-9]+)\\.png$" "\\1" size ${icon})
    list(APPEND quorvel_icon_sizes ${size})
endforeach()

set(quorvel_applications_dir ${CMAKE_INSTALL_DATAROOTDIR}/applications)
set(quorvel_metainfo_dir ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
set(quorvel_icons_dir ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
set(quorvel_destinations ${CMAKE_INSTALL_BINDIR} ${QUORVEL_RESSOURCES_DIR}
    ${quorvel_applications_dir} ${quorvel_metainfo_dir} ${CMAKE_INSTALL_MANDIR}/man6
    ${CMAKE_INSTALL_DOCDIR})
if(TARGET quorvel-capture)
    list(APPEND quorvel_destinations ${CMAKE_INSTALL_MANDIR}/man1)
endif()
foreach(size ${quorvel_icon_sizes})
    list(APPEND quorvel_destinations ${quorvel_icons_dir}/${size}x${size}/apps)
endforeach()
list(APPEND quorvel_destinations ${quorvel_icons_dir}/scalable/apps)

# Folders 0755 and files 0644 or 0755, whatever the umask. CMake makes a destination's
# missing folders with the umask applied and leaves them so (CPack packs them as made),
# so the install first notes the folders it is going to make and opens those up when it
# is done; folders that were there keep their modes.
install(CODE "include([[${CMAKE_CURRENT_LIST_DIR}/folder_modes.cmake]])
quorvel_note_missing_folders([[${quorvel_destinations}]])")
set(quorvel_data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(TARGETS ${quorvel_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripping (cpack, `cmake --install --strip`) also drops the compiler's version notes,
# as Debian's own packages do.
set(quorvel_installed_programs ${quorvel_programs})
list(TRANSFORM quorvel_installed_programs
    PREPEND "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/")
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment ${quorvel_installed_programs})
endif()")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/ressources/ DESTINATION ${QUORVEL_RESSOURCES_DIR}
    FILE_PERMISSIONS ${quorvel_data_permissions})

# The desktop entry opens a model file; the AppStream file says what software centres
# list, with the same types and the programs.
list(JOIN quorvel_mime_types ";" QUORVEL_MIME_TYPES)
string(APPEND QUORVEL_MIME_TYPES ";")
set(QUORVEL_PROVIDED "")
foreach(program ${quorvel_programs})
    string(APPEND QUORVEL_PROVIDED "    <binary>${program}</binary>\n")
endforeach()
foreach(type ${quorvel_mime_types})
    string(APPEND QUORVEL_PROVIDED "    <mediatype>${type}</mediatype>\n")
endforeach()
string(REGEX REPLACE "\n$" "" QUORVEL_PROVIDED "${QUORVEL_PROVIDED}")
set(quorvel_metainfo ${CMAKE_BINARY_DIR}/packaging/${QUORVEL_COMPONENT_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quorvel.desktop
    ${CMAKE_BINARY_DIR}/packaging/quorvel.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quorvel.metainfo.xml ${quorvel_metainfo} @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quorvel.desktop
    DESTINATION ${quorvel_applications_dir} PERMISSIONS ${quorvel_data_permissions})
install(FILES ${quorvel_metainfo}
    DESTINATION ${quorvel_metainfo_dir} PERMISSIONS ${quorvel_data_permissions})
foreach(size ${quorvel_icon_sizes})
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/quorvel-${size}.png
        DESTINATION ${quorvel_icons_dir}/${size}x${size}/apps
        RENAME quorvel.png PERMISSIONS ${quorvel_data_permissions})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/quorvel.svg
    DESTINATION ${quorvel_icons_dir}/scalable/apps PERMISSIONS ${quorvel_data_permissions})

# The manual pages, the changelog and the copyright carry the version and the contact
# above. Debian wants the first two compressed, without a time stamp in the gzip header
# (-n), so that two builds make the same package.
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
# The program is a demo (section 6); the capture tool is a command (section 1).
quorvel_install_compressed(quorvel.6 ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET quorvel-capture)
    quorvel_install_compressed(quorvel-capture.1 ${CMAKE_INSTALL_MANDIR}/man1)
endif()
quorvel_install_compressed(changelog ${CMAKE_INSTALL_DOCDIR})
add_custom_target(quorvel_packaging_files ALL DEPENDS ${quorvel_compressed})
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/copyright
    @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
    PERMISSIONS ${quorvel_data_permissions})

install(CODE "quorvel_open_made_folders()")

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 3D scene with volumetric light shafts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Quorvel draws an outdoor scene of textured meshes in a 1024 x 768 OpenGL
window and adds volumetric light shafts (god rays) to every frame as a
screen-space post-process. Keys change the four shaft parameters and the
field of view; the arrow keys and a mouse drag move the camera. Given a 3D
model, it shows the model standing in the light of the scene.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are the packages of the shared libraries the binaries link. The
# capture tool draws on a private X server without a display, and makes videos with
# ffmpeg.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Whatever the umask: the package's folders 0755 (folder_modes.cmake), and the modes in
# the .deb's own archive those dpkg-deb writes (deb_member_modes.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/folder_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.cmake)
if(TARGET quorvel-capture)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xvfb)
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS ffmpeg)
endif()
include(CPack)
