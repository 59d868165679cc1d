#!/bin/sh
# Builds velmor and velmor-calc alone for `make run`: a build folder made here
# leaves the tests out (no GoogleTest, no libvterm, no test objects); one that
# `make build` or `make test` made keeps them, and only the two programs are
# brought up to date. make's progress lines are left out; the compiler's
# warnings and errors are shown.
#   build-programs.sh BUILD_DIR JOBS [CMAKE_FLAGS...]
set -eu
dir=$1
jobs=$2
shift 2
if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "Configuring $dir/ for the two programs (cmake -DBUILD_TESTING=OFF)"
  # cmake's errors and warnings go to stderr and stay visible.
  cmake -S . -B "$dir" "$@" -DBUILD_TESTING=OFF >/dev/null
fi
echo "Building velmor and velmor-calc in $dir/"
status=$(mktemp)
trap 'rm -f "$status"' EXIT
if cmake --build "$dir" -j "$jobs" --target velmor velmor-calc 2>&1; then
  echo 0 >"$status"
else
  echo $? >"$status"
fi | grep -v -E '^\[ *[0-9]+%\] |^\[[0-9]+/[0-9]+\] |^Scanning dependencies of target |^Consolidate compiler generated dependencies|^g?make\[[0-9]+\]: (Entering|Leaving) directory' || true
exit "$(cat "$status")"
