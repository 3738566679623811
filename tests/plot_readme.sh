#!/bin/sh
# SPDX-License-Identifier: MIT
# The picture at the top of the README is what the tool now draws for the
# call the README gives, byte for byte, on this target.
# usage: plot_readme.sh SINETAB PICTURE   (SINETAB_EMULATOR may prefix SINETAB)
set -eu
sinetab=$1 picture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
${SINETAB_EMULATOR:-} "$sinetab" --plot --syntax ca65 120 64 >"$work/now.svg"
if ! cmp "$picture" "$work/now.svg"; then
  echo "the README's picture is not what sinetab --plot --syntax ca65 120 64 draws now:" >&2
  diff "$picture" "$work/now.svg" | head -20 >&2
  exit 1
fi
