# CPack's post-build script. The .deb is an ar archive whose members, debian-binary and
# the two tarballs, take their modes from the files CPack wrote them from, so the umask
# would change the package's bytes: each member gets 0644 here, as dpkg-deb gives it.
foreach(package ${CPACK_PACKAGE_FILES})
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE ${package} size)
    file(WRITE ${package}.mode "100644  ")
    # Each member: a 60-byte header (its mode at byte 40, 8 wide; its size at 48, 10
    # wide), then its bytes, padded to an even length. The archive starts "!<arch>\n".
    set(header 8)
    while(header LESS size)
        math(EXPR at "${header} + 48")
        file(READ ${package} member_size OFFSET ${at} LIMIT 10)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${header}")
        endif()
        math(EXPR at "${header} + 40")
        execute_process(COMMAND dd of=${package} bs=1 seek=${at} conv=notrunc status=none
            INPUT_FILE ${package}.mode RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${package}: cannot set its members' modes")
        endif()
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
    file(REMOVE ${package}.mode)
endforeach()
