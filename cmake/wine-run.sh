#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, quietly, in the given prefix.
# usage: wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#        wine-run.sh PREFIX --server start|stop
# The Wine server is started first, with its output closed: a server that
# the program started would hold the caller's output open for seconds after
# the program ended, and a test runner waits for that.
#
# Such a server stops a few seconds after the prefix's last program, and a
# program started while it starts or stops may fail in Wine's client
# ("recvmsg: Connection reset by peer"). For a whole test run, --server start
# starts one that stays (making the prefix's folder, which the server needs),
# and --server stop ends it with every program of the prefix and waits until
# they are gone.
set -eu
WINEPREFIX=$1
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
shift
# Debian's wine64 alone installs its loader and server here; the wine
# package adds wine and wineserver to the path.
if [ -x /usr/lib/wine/wine64 ]; then
  wine=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver
else
  wine=$(command -v wine64 || command -v wine) || { echo "wine-run.sh: no Wine found" >&2; exit 127; }
  server=$(command -v wineserver)
fi
if [ "${1:-}" = --server ]; then
  case ${2:-} in
  start)
    mkdir -p "$WINEPREFIX"
    # A server left by an interrupted run, or one that stops when idle, is
    # replaced; -p without a time keeps the new one until it is ended.
    "$server" -k 2>/dev/null || true
    "$server" -w
    exec "$server" -p </dev/null >/dev/null 2>&1 ;;
  stop)
    "$server" -k 2>/dev/null || true
    exec "$server" -w ;;
  esac
  echo "usage: wine-run.sh PREFIX --server start|stop" >&2
  exit 2
fi
"$server" -p3 </dev/null >/dev/null 2>&1 || true

# Under load, Wine now and then fails around the program rather than in it:
# it cannot start the program and ends with 1, saying nothing (its messages
# are off), or its own Linux process fails as it exits, with 127 from an
# assertion of glibc's loader ("Inconsistency detected by ld.so") or a
# signal. The programs run here end with 0, 1 or 2 of their own, and never
# with 1 and no output at all, so such a run is run again, at most twice
# more, and only the last run's output is passed on; a program that really
# fails does so every time.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -gt 2 ]; then continue; fi
  if [ "$status" -eq 1 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then continue; fi
  break
done
cat "$out"
cat "$err" >&2
exit "$status"
