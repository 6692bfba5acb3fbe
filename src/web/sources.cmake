# The page's own sources (the web build's, src/web/CMakeLists.txt), named here so that the
# desktop's configure, which checks that every source file belongs to a target, knows
# them too; paths from the repository's root.
set(QUORVEL_PAGE_SOURCES
    src/web/atlas_text.cpp
    src/web/float_from_chars.cpp
    src/web/page_assimp.cpp
    src/web/page_display.cpp
    src/web/page_main.cpp
    src/web/page_options.cpp
    src/web/page_text.cpp
    src/web/remote_model.cpp
    src/web/stb_texture.cpp
    src/web/web_gl_procs.cpp
    src/web/web_input.cpp
    src/web/web_light_source.cpp
    src/web/web_screenshot.cpp)
