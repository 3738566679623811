#!/bin/sh
# Installs a build into a scratch prefix and checks what lands where.
# usage: install_layout.sh CMAKE BUILD_DIR
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$1" --install "$2" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/sinetab" || { echo "missing bin/sinetab"; exit 1; }
test -f "$prefix/share/man/man1/sinetab.1" || { echo "missing share/man/man1/sinetab.1"; exit 1; }
echo "installed: bin/sinetab share/man/man1/sinetab.1"
