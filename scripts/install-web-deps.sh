#!/bin/sh
# What the browser build and its test need: Debian's emscripten and chromium,
# a font with the PC's line-drawing characters, pdftotext to read a printout,
# node (Debian's, where none is present) and the npm packages pinned in
# package-lock.json.
set -eu
cd "$(dirname "$0")/.."
extra="emscripten chromium fonts-dejavu-core poppler-utils"
command -v node >/dev/null 2>&1 || extra="$extra nodejs"
command -v npm >/dev/null 2>&1 || extra="$extra npm"
# shellcheck disable=SC2086
sh scripts/install-deps.sh $extra
# npm ci only when the lock file changed since the last install.
stamp=node_modules/.velmor-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi
