#!/bin/sh
# Makes sure what the build and the tests need is there. Each need is checked
# by what the build uses (a tool on PATH, a pkg-config module, a header), not
# by the package manager's records, so that a system without dpkg builds with
# its own packages; apt-get installs what is missing where there is one.
set -eu

# With --programs only what the two programs need (`make run`); otherwise also
# what the tests need (`make test`). Extra needs for one target (clang for the
# fuzzers, lintian for the package check) come as arguments, by their Debian
# package names.
PROGRAMS="cmake make g++ pkg-config libncurses-dev"
if [ "${1:-}" = "--programs" ]; then
  shift
  PACKAGES="$PROGRAMS $*"
else
  # libvterm and GoogleTest build the tests; groff-base and man-db check the
  # manual pages, python3 runs the pages' examples and sums up the suites;
  # clang-format is Debian's, whose layout the format check holds the sources
  # to; ngspice simulates the netlists velmor-calc writes; ncurses-term holds
  # terminfo entries the end-to-end tests run under (putty among them),
  # kitty-terminfo kitty's own xterm-kitty.
  PACKAGES="$PROGRAMS libvterm-dev libgtest-dev groff-base man-db python3 clang-format ngspice ncurses-term kitty-terminfo $*"
fi

has_tool() { command -v "$1" >/dev/null 2>&1; }
has_module() { has_tool pkg-config && pkg-config --exists "$1"; }
has_header() {
  for dir in /usr/include /usr/local/include; do
    [ -f "$dir/$1" ] && return 0
  done
  return 1
}

# True when what the Debian package of that name brings is already here.
present() {
  case "$1" in
    g++) has_tool c++ || has_tool g++ ;;
    clang) has_tool clang++ ;;
    groff-base) has_tool groff ;;
    man-db) has_tool man ;;
    # Debian's own, not another clang-format that PATH may find first.
    clang-format) [ -x /usr/bin/clang-format ] ;;
    emscripten) has_tool em++ ;;
    nodejs) has_tool node ;;
    poppler-utils) has_tool pdftotext ;;
    libncurses-dev) has_module ncursesw || has_header ncursesw/curses.h ;;
    libvterm-dev) has_module vterm ;;
    libgtest-dev) has_header gtest/gtest.h ;;
    ncurses-term) has_terminfo putty ;;
    kitty-terminfo) has_terminfo xterm-kitty ;;
    *-dev) has_module "${1%-dev}" || dpkg_has "$1" ;;
    *) has_tool "$1" || dpkg_has "$1" ;;
  esac
}
# A terminfo entry in any of ncurses' folders.
has_terminfo() {
  for dir in /etc/terminfo /lib/terminfo /usr/share/terminfo; do
    [ -e "$dir/$(printf %.1s "$1")/$1" ] && return 0
  done
  return 1
}
dpkg_has() {
  has_tool dpkg-query &&
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=""
for p in $PACKAGES; do
  present "$p" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if ! has_tool apt-get; then
  echo "Missing:$missing (install them with this system's package manager)" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif has_tool sudo; then
  SUDO="sudo"
else
  echo "Missing packages:$missing (run as root or install sudo)" >&2
  exit 1
fi
# apt-get's own lines show its progress: a download can take a while.
echo "Installing with apt-get${SUDO:+ through sudo}:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y $missing
