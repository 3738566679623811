// SPDX-License-Identifier: MIT
// The names gpasm keeps for itself, found by assembling a table under each
// candidate with gpasm for a PIC16F84A, a PIC16F877A and a PIC16F1847
// (enhanced core): the strings of gpasm itself and every name of one to
// three letters. A mnemonic or a directive in the first column is taken as
// one, with a warning, in any case; high, low and upper are operators.
// tests/asm_labels.sh asks gpasm again.
//
// Not here: the names a processor's header (p16f84a.inc) defines, thousands
// of them and different on each part, all but one (reserved, of the
// PIC16F151x) with a capital letter; nor the __16F84A that gpasm defines
// for the part it assembles for.
#include "reserved.hpp"

namespace {

// The instructions of the PIC16 cores, the enhanced one's too, and gpasm's
// built-in macros (skpz, movfw, lgoto...).
constexpr std::string_view INSTRUCTIONS[] = {
    "addcf",  "adddcf", "addfsr", "addlw",  "addwf", "addwfc", "andlw", "andwf", "asrf",
    "b",      "bc",     "bcf",    "bdc",    "bnc",   "bndc",   "bnz",   "bra",   "brw",
    "bsf",    "btfsc",  "btfss",  "bz",     "call",  "callw",  "clrc",  "clrdc", "clrf",
    "clrw",   "clrwdt", "clrz",   "comf",   "decf",  "decfsz", "goto",  "halt",  "incf",
    "incfsz", "iorlw",  "iorwf",  "lcall",  "lgoto", "lslf",   "lsrf",  "movf",  "movfw",
    "moviw",  "movlb",  "movlp",  "movlw",  "movwf", "movwi",  "negf",  "nop",   "option",
    "reset",  "retfie", "retlw",  "return", "rlf",   "rrf",    "setc",  "setdc", "setz",
    "skpc",   "skpdc",  "skpnc",  "skpndc", "skpnz", "skpz",   "sleep", "subcf", "subdcf",
    "sublw",  "subwf",  "subwfb", "swapf",  "tris",  "tstf",   "xorlw", "xorwf"};

constexpr std::string_view DIRECTIVES[] = {
    "__badram",   "__badrom", "__config", "__fuses",    "__idlocs",  "__maxram",  "__maxrom",
    "access_ovr", "bankisel", "banksel",  "bcdirect",   "cblock",    "code",      "code_pack",
    "config",     "constant", "da",       "data",       "db",        "de",        "dt",
    "dtm",        "dw",       "else",     "end",        "endc",      "endif",     "endm",
    "endw",       "equ",      "error",    "errorlevel", "exitm",     "expand",    "extern",
    "fill",       "global",   "idata",    "idata_acs",  "if",        "ifdef",     "ifndef",
    "include",    "list",     "local",    "macro",      "messg",     "noexpand",  "nolist",
    "org",        "page",     "pagesel",  "pageselw",   "processor", "radix",     "res",
    "set",        "space",    "subtitle", "title",      "udata",     "udata_acs", "udata_ovr",
    "udata_shr",  "variable", "while"};

constexpr std::string_view OPERATORS[] = {"high", "low", "upper"};

// Symbols gpasm defines for every part it knows of these: a label of that
// name is a second definition, unless it lands on the same address.
constexpr std::string_view SYMBOLS[] = {
    "__CODE_END",   "__CODE_START",   "__COMMON_RAM_END", "__COMMON_RAM_START",
    "__EEPROM_END", "__EEPROM_START", "__LINEAR_RAM_END", "__LINEAR_RAM_START",
    "__VECTOR_INT", "__VECTOR_RESET"};

constexpr reserved_group GROUPS[] = {
    {"a PIC16 instruction or one of gpasm's built-in macros", true, false, INSTRUCTIONS},
    {"a gpasm directive", true, false, DIRECTIVES},
    {"a gpasm operator", true, false, OPERATORS},
    {"a symbol gpasm defines for the processor", false, false, SYMBOLS}};

} // namespace

extern const reserved_names GPASM_RESERVED{GROUPS};
