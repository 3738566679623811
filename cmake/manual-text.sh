#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the manual page as plain text with CR LF line ends, for Windows.
# usage: manual-text.sh MANUAL OUTPUT
set -eu
if command -v mandoc >/dev/null; then
  mandoc -T ascii "$1" >"$2.tmp"
else
  nroff -t -man -Tascii "$1" >"$2.tmp"
fi
# Bold and underline are overstruck with backspaces; plain text has neither.
sed -e 's/.\x08//g' -e 's/$/\r/' "$2.tmp" >"$2"
rm -f "$2.tmp"
