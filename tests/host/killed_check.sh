#!/bin/sh
# A check killed from outside while its child runs a hanging gauge: the child ends with it, and
# the next check clears the scratch folder it left.
#   killed_check.sh TEMP HANGING_MODULE OTHER_MODULE WORK_DIR HOST_COMMAND...
# TEMP: a folder under which check's scratch folders lie (Wine's users folder of its prefix, or
# the Linux host's TMPDIR); HOST_COMMAND: panel_host as the tests run it.
set -eu
temp=$1 hanging=$2 other=$3 work=$4
shift 4

# The module under a name of this run's own, to tell its processes from those of checks beside it.
mark="killed_check_$$"
rm -rf "$work" && mkdir -p "$work/$mark"
cp "$hanging" "$work/$mark/hanging.gau"

"$@" check "$work/$mark/hanging.gau" >"$work/out.txt" 2>&1 &
parent=$!

# Wine shows a Windows process's command line as its own, as Linux does: the child's holds its
# scratch folder. The child that runs the value callbacks hangs in one for 5 s before it goes on.
child_line() { pgrep -af "panel_host_check_.*panel_host(\.exe)? values .*$mark" | head -n 1; }
waited=0
until [ -n "$(child_line)" ]; do
  waited=$((waited + 1))
  [ "$waited" -le 600 ] || { echo "no child of check appeared in 60 s" >&2; kill -9 "$parent"; exit 1; }
  sleep 0.1
done
folder=$(child_line | grep -o 'panel_host_check_[0-9_]*' | head -n 1)
kill -9 "$parent"
wait "$parent" 2>/dev/null || true

waited=0
while [ -n "$(child_line)" ]; do
  waited=$((waited + 1))
  [ "$waited" -le 30 ] || { printf 'the child outlived its killed check by 3 s: %s\n' "$(child_line)" >&2; exit 1; }
  sleep 0.1
done

left() {
  find "$temp" -maxdepth 5 -type d -name "$folder" 2>/dev/null | head -n 1
}
# A check beside this one may clear it first: as good.
"$@" check "$other" --rounds 1 >"$work/other.txt" 2>&1 || true
grep -q "summary" "$work/other.txt" || { cat "$work/other.txt" >&2; exit 1; }
if [ -n "$(left)" ]; then
  printf 'the next check left the folder of the killed one: %s\n' "$(left)" >&2
  find "$(left)" >&2
  exit 1
fi
echo "the child ended with its check, and the next check cleared $folder"
