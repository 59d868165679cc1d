#!/bin/sh
# Builds the browser site: WASM_DIR holds the emscripten build, SITE_DIR the
# site (index.html and its files, velmor-single.html).
set -eu
cd "$(dirname "$0")/.."
WASM_DIR=${1:-build-wasm}
SITE_DIR=${2:-build-web}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Debian's emscripten runs its JavaScript tools with whatever node is first on
# the path; one not from Debian finds Debian's modules (acorn) only here.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH
# Debian's emscripten comes with its system libraries built, in a frozen
# cache: nothing is built into a cache at build time.
# WERROR (make test sets it to -DVELMOR_WERROR=ON) stays on in that folder.
WERROR=${WERROR:-}
if [ ! -f "$WASM_DIR/CMakeCache.txt" ] || [ -n "$WERROR" ]; then
  # shellcheck disable=SC2086
  emcmake cmake -S web -B "$WASM_DIR" -DCMAKE_BUILD_TYPE=Release $WERROR >/dev/null
fi
cmake --build "$WASM_DIR" -j "$JOBS"
node web/assemble.mjs "$WASM_DIR" "$SITE_DIR"
