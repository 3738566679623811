// SPDX-License-Identifier: MIT
// What the table writer writes, as text, for the unit tests to read.
#pragma once

#include <string>

#include "table.hpp"

std::string written(const table_params &params, table_span span, const table_format &format);
