// SPDX-License-Identifier: MIT
// Each syntax's reserved names (see reserved_names in syntax.hpp), found by
// assembling a table under each candidate name with the assembler itself.
#pragma once

#include "syntax.hpp"

extern const reserved_names DEFAULT_RESERVED;
extern const reserved_names CA65_RESERVED;
extern const reserved_names ACME_RESERVED;
extern const reserved_names TASS64_RESERVED;
extern const reserved_names DASM_RESERVED;
extern const reserved_names Z80_RESERVED;
extern const reserved_names NASM_RESERVED;
extern const reserved_names AVRA_RESERVED;
extern const reserved_names GAS_RESERVED;
extern const reserved_names SDAS_RESERVED;
extern const reserved_names C_RESERVED;
extern const reserved_names AVR_C_RESERVED;
extern const reserved_names GPASM_RESERVED;
// In reserved_rust.cpp.
extern const reserved_names RUST_RESERVED;
extern const reserved_names VHDL_RESERVED;
extern const reserved_names VERILOG_RESERVED;
