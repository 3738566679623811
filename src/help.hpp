// SPDX-License-Identifier: MIT
// What --help and --version print.
#pragma once

#include <cstdio>

void write_help(std::FILE *out, const char *name);
void write_version(std::FILE *out);
