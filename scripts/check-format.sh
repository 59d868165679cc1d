#!/bin/sh
# Fails when a tracked C++ file is not laid out as the repository's
# .clang-format says, by Debian's clang-format, the one scripts/install-deps.sh
# installs (another version may lay the same file out otherwise).
# Usage: check-format.sh [ROOT]
set -eu
cd "${1:-.}"

# The files to check are git's list; without git there is no list to read.
if ! command -v git >/dev/null 2>&1; then
  echo "format check skipped: git is not installed, so the tracked sources cannot be listed"
  exit 77
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format check skipped: $(pwd) is not a git checkout, so the tracked sources cannot be listed"
  exit 77
fi

# Debian's own binary where it is installed, whatever else PATH holds.
if [ -x /usr/bin/clang-format ]; then
  format=/usr/bin/clang-format
elif command -v clang-format >/dev/null 2>&1; then
  format=clang-format
else
  echo "clang-format is missing: run make deps (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
echo "$("$format" --version)"

if ! git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$format" --dry-run --Werror; then
  echo "Not formatted as above: run make format and commit the result" >&2
  exit 1
fi
echo "$(git ls-files '*.cpp' '*.h' | wc -l) files formatted"
