// SPDX-License-Identifier: MIT
// The labels rustc refuses, found by compiling a table under each candidate
// (tests/rust.sh). The items are named in upper case, where no keyword of
// any edition lies (Self is the one keyword with a capital, and SELF is
// free), nor a name of the prelude or of a primitive type: what is left is
// '_', which alone is no identifier, whatever the case of the label.
#include "reserved.hpp"

namespace {

constexpr std::string_view RUST_TOKENS[] = {"_"};

constexpr reserved_group RUST_GROUPS[] = {
    {"'_' alone is a reserved token, not an identifier", true, false, RUST_TOKENS}};

} // namespace

extern const reserved_names RUST_RESERVED{RUST_GROUPS};
