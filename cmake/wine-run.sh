#!/bin/sh
# Runs a Windows program under Wine, quietly, in the given prefix.
# usage: wine-run.sh PREFIX PROGRAM [ARGUMENT...]
# The Wine server is started first, with its output closed: a server that
# the program started would hold the caller's output open for seconds after
# the program ended, and a test runner waits for that.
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
"$server" -p3 </dev/null >/dev/null 2>&1 || true
exec "$wine" "$@"
