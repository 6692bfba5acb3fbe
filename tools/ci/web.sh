#!/usr/bin/env bash
# The web page: built by tools/web.sh, then driven in headless Chromium from 127.0.0.1
# (tests/web/page_test.js). The capture tool of the desktop build (build/, which
# tools/test.sh has built) gives the frame the page's is held to. Where the browser
# cannot start, or has no WebGL, the tests say so and are skipped; a fault of the page
# fails them.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib/packages.sh
ensure_packages "$QUORVEL_WEB_TEST_PACKAGES"
bash tools/web.sh
QUORVEL_PAGE_DIR=build-web QUORVEL_CAPTURE=build/quorvel-capture node --test tests/web/page_test.js
