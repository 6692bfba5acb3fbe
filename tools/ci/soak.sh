#!/usr/bin/env bash
# Two minutes of the soak: random keys and drags, no crash, no memory growth.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${BUILD_DIR:-build}" exec bash tools/soak.sh 2
