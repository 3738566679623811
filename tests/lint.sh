#!/bin/sh
# SPDX-License-Identifier: MIT
# Formatting, clang-tidy and cppcheck over the project's own code; any
# finding fails. usage: tests/lint.sh BUILD_DIR (configured with
# -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
set -eu
cd "$(dirname "$0")/.."
build=$1
sources=$(git ls-files '*.cpp' '*.hpp')
# shellcheck disable=SC2086
clang-format --dry-run --Werror $sources
# The fuzz target builds only with clang's fuzzer runtime; cppcheck reads it below.
git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' | grep -v -e '^tests/fuzz/' -e '^tests/model/' |
  xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy --quiet -p "$build" --warnings-as-errors='*' 2>/dev/null
# Test functions are reached through GoogleTest's registration, not by name;
# the records of a header are used by the sources, which cppcheck reads one by one.
# shellcheck disable=SC2086
cppcheck --quiet --error-exitcode=1 --enable=all --std=c++20 --inline-suppr \
  --suppress=missingIncludeSystem --suppress=unusedFunction:tests/* --suppress=unusedStructMember:tests/* \
  --suppress=unusedStructMember:src/*.hpp \
  -I src "-DTEST(a,b)=void a##b()" $sources
# Every source says its licence near the top; tables and fixtures are data.
untagged=$(git ls-files -- '*.cpp' '*.hpp' '*.sh' '*.py' '*.cmake' '*.bash' '*.1' '*CMakeLists.txt' \
  .ci/run | grep -v -e '^tests/golden/' -e '^tests/corpus/' |
  while read -r f; do head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT' || echo "$f"; done)
if [ -n "$untagged" ]; then
  echo "lint: no SPDX-License-Identifier line in:" $untagged >&2
  exit 1
fi
echo "lint: clean"
