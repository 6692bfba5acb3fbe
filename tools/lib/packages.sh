# Debian packages the project needs, and a function that installs the missing ones.
# Sourced by tools/demo.sh and tools/test.sh.

QUORVEL_RUN_PACKAGES="cmake make g++ libsdl1.2-dev libsdl-image1.2-dev libpng-dev freeglut3-dev
    libx11-dev libglu1-mesa-dev libgl1-mesa-dri libassimp-dev xvfb xauth x11-utils xdotool
    imagemagick"

QUORVEL_TEST_PACKAGES="$QUORVEL_RUN_PACKAGES googletest libgtest-dev libbenchmark-dev
    libxtst-dev libstb-dev libtinyobjloader-dev glslang-tools
    clang-14 libclang-rt-14-dev valgrind procps dpkg-dev file lintian desktop-file-utils
    appstream libglib2.0-bin assimp-testmodels f3d"

# The web page: emscripten builds it (with stb for its images and node's acorn, which
# emcc's optimiser needs), Chromium and Node's WebSocket drive it in its tests.
QUORVEL_WEB_PACKAGES="cmake make emscripten libstb-dev node-acorn"
QUORVEL_WEB_TEST_PACKAGES="$QUORVEL_WEB_PACKAGES chromium node-ws"

# ensure_packages LIST: installs what is missing when run as root, otherwise prints
# the one apt-get line to run and fails.
ensure_packages() {
    local missing=()
    for p in $1; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "Missing packages. Run:"
        echo "  sudo apt-get install -y ${missing[*]}"
        return 1
    fi
}

# has_display: true when $DISPLAY names an X server that answers.
has_display() {
    [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}
