# Run by the install (packaging/install.cmake): the folders it makes get mode 0755
# whatever the umask it runs under.

# Notes in quorvel_made_folders each folder that installing into `destinations` (a
# list, relative to the prefix or absolute) is going to make.
function(quorvel_note_missing_folders destinations)
    set(made "")
    foreach(destination ${destinations})
        if(IS_ABSOLUTE "${destination}")
            set(folder "$ENV{DESTDIR}${destination}")
        else()
            set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}")
        endif()
        # The install's own script runs without the project's policies: no IN_LIST.
        list(FIND made "${folder}" noted)
        while(NOT EXISTS "${folder}" AND noted EQUAL -1)
            list(APPEND made "${folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
            list(FIND made "${folder}" noted)
        endwhile()
    endforeach()
    set(quorvel_made_folders "${made}" PARENT_SCOPE)
endfunction()

# Gives the folders noted above, which the install has made by now, mode 0755.
function(quorvel_open_made_folders)
    if(quorvel_made_folders)
        execute_process(COMMAND chmod 0755 ${quorvel_made_folders} RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "cannot give the folders the install made mode 0755")
        endif()
    endif()
endfunction()

# As CPack's pre-build script: CPack makes the prefix's folders in its staging folder
# before the install runs, so every folder of the package is opened up here.
if(DEFINED CPACK_TEMPORARY_INSTALL_DIRECTORY)
    file(GLOB_RECURSE quorvel_paths LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
    set(quorvel_made_folders "")
    foreach(path ${quorvel_paths})
        if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
            list(APPEND quorvel_made_folders "${path}")
        endif()
    endforeach()
    quorvel_open_made_folders()
endif()
