#!/bin/sh
# The manual pages format without a single warning from groff or man.
# Usage: check-man-pages.sh PAGE...
status=0
for page in "$@"; do
  said=$(groff -man -ww -z "$page" 2>&1; MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
  if [ -n "$said" ]; then
    printf '%s:\n%s\n' "$page" "$said"
    status=1
  fi
done
exit $status
