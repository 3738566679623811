#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs a build into a scratch prefix and checks what lands where: the
# files named, and nothing else.
# usage: install_layout.sh CMAKE BUILD_DIR FILE...   (FILE relative to the prefix)
set -eu
cmake=$1 build=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in "$@"; do
  test -f "$prefix/$f" || { echo "missing $f"; exit 1; }
done
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
expected=$(printf '%s\n' "$@" | sort)
[ "$installed" = "$expected" ] || { echo "installed:"; echo "$installed"; exit 1; }
echo "installed:" "$@"
