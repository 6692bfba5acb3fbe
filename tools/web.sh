#!/usr/bin/env bash
# Builds the program as a web page: build-web/quorvel.html with quorvel.js, quorvel.wasm
# and quorvel.data (the scene), from the program's own sources with emscripten,
# installing what is missing first. With --serve it then serves the page on 127.0.0.1
# and prints its address (--port N to choose the port, 8032 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh

serve=0
port=8032
while [ $# -gt 0 ]; do
    case "$1" in
        --serve) serve=1 ;;
        --port) port="${2:?--port needs a number}"; shift ;;
        -h|--help) sed -n '2,5s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *) echo "tools/web.sh: unknown option $1 (--serve, --port N)" >&2; exit 2 ;;
    esac
    shift
done

ensure_packages "$QUORVEL_WEB_PACKAGES"
# emcc's optimiser runs under node and needs Debian's acorn, which lies outside node's
# own module path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build="${QUORVEL_WEB_BUILD_DIR:-build-web}"
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
echo "The page: $build/quorvel.html (with quorvel.js, quorvel.wasm and quorvel.data)"

if [ "$serve" = 1 ]; then
    exec node tools/web/serve.js "$build" "$port"
fi
