#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing.
set -eu
# Extra packages for one target (clang for the fuzzers) come as arguments.
# groff-base and man-db check the manual pages, python3 runs the pages' examples.
PACKAGES="cmake make g++ pkg-config libncurses-dev libvterm-dev libgtest-dev groff-base man-db python3 $*"
missing=""
# ncurses-term holds terminfo entries the end-to-end tests run under (putty among them).
PACKAGES="$PACKAGES ncurses-term"
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "Missing packages:$missing (run as root or install sudo)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq $missing
