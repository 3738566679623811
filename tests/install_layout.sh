#!/bin/sh
# Installs a build into a scratch prefix and checks what lands where.
# usage: install_layout.sh CMAKE BUILD_DIR PROGRAM_FILE_NAME
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$1" --install "$2" --prefix "$prefix" >/dev/null
program=${3:-sinetab}
test -x "$prefix/bin/$program" || { echo "missing bin/$program"; exit 1; }
test -f "$prefix/share/man/man1/sinetab.1" || { echo "missing share/man/man1/sinetab.1"; exit 1; }
echo "installed: bin/$program share/man/man1/sinetab.1"
