# SPDX-License-Identifier: MIT
# CMake before 3.27 knows no WASI: a program is a module ending in .wasm.
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
