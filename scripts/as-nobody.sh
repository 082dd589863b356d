#!/bin/sh
# Runs a test program with its arguments as the user nobody, for rows that root's rights
# would skip. Nobody may not reach a build tree in a private folder, so it runs a copy
# from a folder of its own; of its screenshots, only regular files are copied back.
# Exits 77 (skipped) unless started as root: an ordinary user meets those rows in the
# program's own run.
set -eu
[ "$(id -u)" -eq 0 ] || exit 77
program=$1
shift
name=$(basename "$program")
copy=$(mktemp -d /tmp/torquix-as-nobody.XXXXXX)
trap 'rm -rf "$copy"' EXIT
trap 'exit 1' HUP INT TERM
cp "$program" "$copy/"
chmod 755 "$copy" "$copy/$name"
mine=$copy/screenshots
mkdir "$mine"
chown 65534:65534 "$mine"
shots=${TORQUIX_SCREENSHOT_DIR:-}

# Nobody could have planted links, fifos or a file it may not read among its screenshots
# (one folder down, named after the program). Its folders are taken from it first, so
# that nothing it left running can swap an entry after the check; each file is then read
# as nobody, never through a link, and written as root, never through a link either (the
# old one is removed first).
copy_back() {
  chown 0:0 "$mine" && chmod 755 "$mine" &&
    find "$mine" -mindepth 1 -maxdepth 1 -type d -exec chown -h 0:0 {} + -exec chmod 755 {} + &&
    find "$mine" -mindepth 2 -maxdepth 2 -type f -exec sh -c '
      from=$1 to=$2 failed=0
      shift 2
      for file do
        target=$to/${file#"$from"/}
        mkdir -p "${target%/*}" && rm -f "$target" &&
          setpriv --reuid=65534 --regid=65534 --clear-groups \
            dd if="$file" iflag=nofollow status=none >"$target" || { rm -f "$target"; failed=1; }
      done
      exit "$failed"' sh "$mine" "$shots" {} +
}

cd "$copy"
# The script ends the run itself, well within CTest's 120 s, so that its clean-up runs:
# timeout sends TERM to the run's process group, and KILL after a grace.
TORQUIX_SCREENSHOT_DIR=$mine timeout --kill-after=10 90 \
  setpriv --reuid=65534 --regid=65534 --clear-groups "./$name" "$@" &
run=$!
# A signal to the script ends the run too. The shell would hold a trap back until a
# command in the foreground ends, hence the run in the background; TERM, since a
# command in the background ignores INT.
trap 'kill -TERM "$run" 2>/dev/null || :' HUP INT TERM
while :; do
  status=0
  wait "$run" || status=$?
  # A trapped signal ends the wait early; wait on until the run has ended.
  if [ "$status" -le 128 ] || ! kill -0 "$run" 2>/dev/null; then break; fi
done
trap 'exit 1' HUP INT TERM
[ "$status" -ne 124 ] || echo "as-nobody.sh: the run was ended after 90 s" >&2
# The test's own status stands, whatever becomes of its screenshots.
[ -z "$shots" ] || copy_back || echo "as-nobody.sh: not every screenshot was copied back" >&2
exit "$status"
