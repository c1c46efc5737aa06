#!/bin/sh
# Every command line the release's texts give, run as written from the unpacked release, in a
# folder whose path holds a space and a non-ASCII letter: each must end with exit status 0, say
# nothing on stderr and leave the pictures it names. The lines are taken from the texts themselves
# (an indented line or a comment that starts with the host's path), so that no text can drift from
# what works. The texts name no build either: no `make`, scripts/, build/ or dist/.
#   guide_commands.sh ZIP WORK linux [EMULATOR...]    the Linux host's lines (and qemu's, where
#                                                     qemu-i386-static is installed)
#   guide_commands.sh ZIP WORK windows WINE_RUNNER... the Windows host's lines, under Wine
set -u
zip=$1 work=$2 host=$3
shift 3
# The program that runs the host's lines (Wine's runner, or the emulator where the kernel runs no
# 32-bit programs), its words apart by spaces.
runner="$*"
[ -f "$zip" ] || { echo "no release zip $zip; run make" >&2; exit 1; }

rm -rf "$work"
unpacked="$work/Panels for the Täst jet"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked" || { echo "$zip does not unzip" >&2; exit 1; }
release=$(cd "$unpacked" && ls)
cd "$unpacked/$release" || exit 1

failures=0
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  failures=$((failures + 1))
}

texts="README.md INSTALL.txt panel_host/README.md sample_panel.cfg $(ls panel_host/examples/*.txt)"
# shellcheck disable=SC2086
builds=$(grep -nE '`make`|\bmake test\b|scripts/|build/|dist/' $texts)
[ -z "$builds" ] || fail "the texts name the build: $builds"

windows='panel_host\panel_host.exe'
linux=panel_host/panel_host
qemu="qemu-i386-static $linux"
# shellcheck disable=SC2086
lines=$(sed -n 's/^\( \{4,\}\|#  *\|\/\/  *\)\(panel_host[\/\\]panel_host\|qemu-i386-static panel_host\)/\2/p' $texts |
  tr -d '\r' | LC_ALL=C sort -u)

ran=0 skipped=0
while IFS= read -r line; do
  case $line in
    "$windows "*) [ "$host" = windows ] || continue ;;
    "$qemu "*)
      [ "$host" = linux ] || continue
      if ! command -v qemu-i386-static >/dev/null; then
        skipped=$((skipped + 1))
        continue
      fi
      ;;
    "$linux "*) [ "$host" = linux ] || continue ;;
    *) continue ;;
  esac
  # Words apart by spaces alone, as every shell and cmd.exe take them: nothing any of them reads
  # another way.
  case $line in
    *[\"\'\`\$\|\&\;\<\>\*\?\(\)]*)
      fail "'$line' holds a character that shells read differently"
      continue
      ;;
  esac
  set -f
  # shellcheck disable=SC2086
  set -- $line
  set +f
  pictures=""
  previous=""
  for word in "$@"; do
    [ "$previous" = "-o" ] && pictures="$pictures $word"
    previous=$word
  done
  for picture in $pictures; do rm -f "$picture"; done
  if [ "$1" = qemu-i386-static ]; then
    "$@" >"$work/out.txt" 2>"$work/err.txt"
  else
    # shellcheck disable=SC2086
    $runner "$@" >"$work/out.txt" 2>"$work/err.txt"
  fi
  status=$?
  ran=$((ran + 1))
  printf 'ran: %s (%s)\n' "$line" "$(tail -n 1 "$work/out.txt" | tr -d '\r')"
  [ "$status" -eq 0 ] || fail "'$line' exited $status: $(tail -n 3 "$work/err.txt")"
  [ ! -s "$work/err.txt" ] || fail "'$line' wrote to stderr: $(head -n 3 "$work/err.txt")"
  for picture in $pictures; do
    [ -s "$picture" ] || fail "'$line' left no $picture"
  done
  # What run says it saved is there.
  for saved in $(sed -n 's/^wrote \([^ ]*\) .*/\1/p' "$work/out.txt" | tr -d '\r'); do
    [ -s "$saved" ] || fail "'$line' says it wrote $saved, which is not there"
  done
done <<EOF
$lines
EOF

not_run=""
[ "$skipped" -eq 0 ] || not_run="; $skipped not run (no qemu-i386-static here)"
printf '%s\n' "$ran command lines of the release's texts ran from '$unpacked/$release' with the $host host$not_run; $failures failed"
[ "$ran" -gt 0 ] || { echo "no command line found for the $host host" >&2; exit 1; }
[ "$failures" -eq 0 ]
