#!/bin/sh
# Runs a test program with its arguments as the user nobody, for rows that root's rights
# would skip. Nobody may not reach a build tree in a private folder, so it runs a copy
# from a folder of its own; its screenshots are copied back. Exits 77 (skipped) unless
# started as root: an ordinary user meets those rows in the program's own run.
set -eu
[ "$(id -u)" -eq 0 ] || exit 77
program=$1
shift
copy=$(mktemp -d /tmp/torquix-as-nobody.XXXXXX)
trap 'rm -rf "$copy"' EXIT
trap 'exit 1' HUP INT TERM
cp "$program" "$copy/"
chmod 755 "$copy" "$copy/$(basename "$program")"
mkdir "$copy/screenshots"
chown 65534:65534 "$copy/screenshots"
shots=${TORQUIX_SCREENSHOT_DIR:-}
cd "$copy"
status=0
TORQUIX_SCREENSHOT_DIR="$copy/screenshots" \
  setpriv --reuid=65534 --regid=65534 --clear-groups "./$(basename "$program")" "$@" || status=$?
[ -z "$shots" ] || { mkdir -p "$shots" && cp -R "$copy/screenshots/." "$shots/"; }
exit "$status"
