#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the tool and runs the whole test suite on every target this machine
# can run: the tables must come out the same, byte for byte, on each.
#   tests/run_all.sh            all targets
#   tests/run_all.sh gcc clang  only those (wasm, web: the module and the web page)
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
gtest_source=/usr/src/googletest
# Where the corpus and golden tests show a target's tables to be the native
# ones byte for byte, the proofs of its text alone (reserved names, the C
# compilers) add nothing but time; the native build and Windows' (whose
# lines end in CR LF) run them. Every target still assembles every syntax,
# with fewer calls of each kind (SINETAB_SHORT_SWEEP in tests/CMakeLists.txt).
same_text=-DSINETAB_TOOLCHAIN_TESTS=OFF

configure() { # name, then cmake arguments
  name=$1
  shift
  cmake -S . -B "build-ci/$name" -DSINETAB_WERROR=ON "$@" >"build-ci/$name.log"
}

# The windows target's programs share one Wine server, started before its
# build lists the tests and ended after the zip is checked, or when the run
# fails: a server that stops when idle races with a program started as it
# stops (see cmake/wine-run.sh).
wine_server() { # start or stop
  sh cmake/wine-run.sh "$PWD/build-ci/windows/wineprefix" --server "$1"
}

run() {
  name=$1
  shift
  echo "== $name"
  mkdir -p build-ci
  case $name in
  gcc) configure gcc -DCMAKE_CXX_COMPILER=g++ -DSINETAB_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ;;
  lint)
    [ -f build-ci/gcc/compile_commands.json ] || run gcc
    tests/lint.sh build-ci/gcc
    return ;;
  clang) configure clang -DCMAKE_CXX_COMPILER=clang++ $same_text ;;
  gcc-O0) configure gcc-O0 -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0 $same_text ;;
  gcc-O3-native)
    # Let the compiler fuse a*b+c and use every instruction it knows.
    configure gcc-O3-native -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=None $same_text \
      "-DCMAKE_CXX_FLAGS=-O3 -march=${SINETAB_NATIVE_MARCH:-native} -ffp-contract=fast"
    # Valgrind cannot run what the host's processor alone may run.
    if ctest --test-dir build-ci/gcc-O3-native -N | grep -q valgrind; then
      echo "memcheck must not run on a program built for the host's processor" >&2
      exit 1
    fi ;;
  i686)
    # 32-bit x86 with x87 math: doubles evaluated in 80-bit registers.
    # Debian cannot install gcc-multilib next to the ARM cross compiler, and that
    # package alone links /usr/include/asm; the x86 asm headers serve both widths.
    # Valgrind would need the 32-bit C library's debug symbols; the 64-bit
    # targets run it.
    configure i686 -DCMAKE_CXX_COMPILER=g++ \
      "-DCMAKE_CXX_FLAGS=-m32 -march=i686 -mfpmath=387 -idirafter /usr/include/x86_64-linux-gnu" \
      -DSINETAB_GTEST_SOURCE=$gtest_source -DSINETAB_VALGRIND=OFF $same_text ;;
  sanitize)
    # Address and undefined-behaviour checks, stopping at the first finding.
    # The program stays dynamically linked: the sanitizers replace parts of the runtime.
    configure sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None -DSINETAB_STATIC=OFF $same_text \
      "-DCMAKE_CXX_FLAGS=-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all" ;;
  fuzz)
    # About a minute of libFuzzer over the table writer; a finding fails.
    # A fixed seed walks the same inputs on every machine, so a run repeats
    # what passed where it was tried; SINETAB_FUZZ_SEED=0 picks a fresh one.
    flags="-O1 -g -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all"
    configure fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None -DSINETAB_STATIC=OFF \
      -DSINETAB_TESTS=OFF -DSINETAB_FUZZ=ON "-DCMAKE_CXX_FLAGS=$flags"
    cmake --build build-ci/fuzz -j "$jobs" --target fuzz_table
    mkdir -p build-ci/fuzz/corpus
    build-ci/fuzz/fuzz_table -artifact_prefix=build-ci/fuzz/ -max_total_time="${SINETAB_FUZZ_SECONDS:-60}" -timeout=10 \
      -seed="${SINETAB_FUZZ_SEED:-1}" \
      -print_final_stats=1 build-ci/fuzz/corpus tests/fuzz/corpus
    return ;;
  aarch64)
    configure aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
      -DSINETAB_GTEST_SOURCE=$gtest_source $same_text ;;
  windows)
    # 64-bit Windows, cross-built with MinGW-w64 and run under Wine: every line
    # of a table ends in CR LF there, and nothing else changes.
    # Its tables' lines differ, so every toolchain reads them again; the
    # reserved names are the same lists as the native build's, proven there.
    configure windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
      -DSINETAB_GTEST_SOURCE=$gtest_source -DSINETAB_LABEL_TESTS=OFF
    trap 'wine_server stop' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    wine_server start ;;
  deb)
    # The Debian package: linked as Debian links, lintian finds no error, and
    # the program runs from where dpkg puts it.
    configure deb -DCMAKE_CXX_COMPILER=g++ -DSINETAB_DEB=ON -DSINETAB_TESTS=OFF
    cmake --build build-ci/deb -j "$jobs"
    sh tests/deb_package.sh build-ci/deb
    return ;;
  s390x)
    # Big-endian: the bits of a double are read in the other byte order.
    configure s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake \
      -DSINETAB_GTEST_SOURCE=$gtest_source $same_text ;;
  wasm)
    # WebAssembly (wasm32-wasi), the module the web page runs, under Node's
    # WASI: the unit tests run there; WASI can start no process, so the
    # command-line and assembler tests are built for the host and run the
    # module through the same runner.
    configure wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DSINETAB_GTEST_SOURCE=$gtest_source
    cmake --build build-ci/wasm -j "$jobs"
    ctest --test-dir build-ci/wasm --output-on-failure --no-tests=error -j "$jobs"
    configure wasm-host -DCMAKE_CXX_COMPILER=g++ -DSINETAB_TESTED_SYSTEM=WASI \
      "-DSINETAB_TESTED_PROGRAM=$PWD/build-ci/wasm/sinetab.wasm" \
      "-DSINETAB_TESTED_EMULATOR=node;$PWD/cmake/wasi-run.mjs" $same_text
    name=wasm-host ;;
  web)
    # The web page in Debian's chromium (tests/web): its tables, download and
    # picture against the native program's.
    [ -f build-ci/wasm/web/sinetab.wasm ] || {
      configure wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DSINETAB_GTEST_SOURCE=$gtest_source
    }
    cmake --build build-ci/wasm -j "$jobs" --target web
    [ -f build-ci/gcc/CMakeCache.txt ] || configure gcc -DCMAKE_CXX_COMPILER=g++ -DSINETAB_BENCH=ON \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    cmake --build build-ci/gcc -j "$jobs" --target sinetab
    [ -d tests/web/node_modules ] || (cd tests/web && npm ci --no-audit --no-fund)
    SINETAB_WEB=build-ci/wasm/web SINETAB_NATIVE=build-ci/gcc/sinetab node --test tests/web/
    return ;;
  *)
    echo "unknown target: $name" >&2
    exit 2
    ;;
  esac
  cmake --build "build-ci/$name" -j "$jobs"
  ctest --test-dir "build-ci/$name" --output-on-failure --no-tests=error -j "$jobs"
  # The zip of the program and its manual, as a Windows user gets it.
  if [ "$name" = windows ]; then
    sh tests/zip_package.sh build-ci/windows
    wine_server stop
    trap - EXIT HUP INT TERM
  fi
}

targets=${*:-gcc lint clang gcc-O0 gcc-O3-native i686 aarch64 s390x windows wasm web deb sanitize fuzz}
for t in $targets; do run "$t"; done
echo "all targets passed: $targets"
