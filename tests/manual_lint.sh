#!/bin/sh
# SPDX-License-Identifier: MIT
# Lints the manual page: mandoc's warnings, and groff's as man renders it in
# 80 columns (a line of 78, tables through tbl), where groff warns of a
# table wider than the line. Any message fails; a missing tool skips its
# part here (status 77 if both are missing), never in CI.
# usage: manual_lint.sh MANUAL
set -eu
manual=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ran=0
lint() { # tool and its arguments
  if ! command -v "$1" >/dev/null; then
    [ -z "${CI:-}" ] || { echo "FAIL: no $1"; exit 1; }
    echo "no $1: skipped"
    return
  fi
  "$@" "$manual" >"$work/messages" 2>&1 || echo "status $?" >>"$work/messages"
  if [ -s "$work/messages" ]; then
    echo "FAIL: $*:"
    cat "$work/messages"
    exit 1
  fi
  echo "ok: $*"
  ran=$((ran + 1))
}
lint mandoc -T lint -W warning
lint groff -t -man -T utf8 -ww -z -rLL=78n
[ "$ran" -gt 0 ] || exit 77
