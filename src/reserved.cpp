// SPDX-License-Identifier: MIT
#include "reserved.hpp"

#include <algorithm>

// Each list holds what the assembler was found to refuse or misread as a
// label: the table "NAME fcb 100,200,100,0" (or the syntax's spelling of it),
// assembled as tests/asm/ assembles tables, failed, warned or gave other
// bytes. The candidates were the assemblers' own documentation and the words
// in their programs, every name of one or two characters, and the instruction
// sets of the processors they serve, each in lower, upper and mixed case.
// tests/asm_labels.sh proves every name again with the assemblers.
namespace {
// GNU as defines a symbol for each of its first sections, and one for its
// version, on every target; with -M too. As written only.
constexpr std::string_view GNU_AS_SYMBOLS[] = {".bss", ".data", ".gasversion.", ".text"};
// The 6502's and the 65816's instructions, and the registers and address
// sizes of their operands (a:, f:, z:), in any case.
constexpr std::string_view CA65_WORDS[] = {
    "a",   "adc", "and", "asl", "bcc", "bcs", "beq", "bit", "bmi", "bne", "bpl", "bra",
    "brk", "brl", "bvc", "bvs", "clc", "cld", "cli", "clv", "cmp", "cop", "cpa", "cpx",
    "cpy", "dea", "dec", "dex", "dey", "eor", "f",   "ina", "inc", "inx", "iny", "jml",
    "jmp", "jsl", "jsr", "lda", "ldx", "ldy", "lsr", "mvn", "mvp", "nop", "ora", "pea",
    "pei", "per", "pha", "phb", "phd", "phk", "php", "phx", "phy", "pla", "plb", "pld",
    "plp", "plx", "ply", "rep", "rol", "ror", "rti", "rtl", "rts", "s",   "sbc", "sec",
    "sed", "sei", "sep", "sta", "stp", "stx", "sty", "stz", "swa", "tad", "tas", "tax",
    "tay", "tcd", "tcs", "tda", "tdc", "trb", "tsa", "tsb", "tsc", "tsx", "txa", "txs",
    "txy", "tya", "tyx", "wai", "wdm", "x",   "xba", "xce", "y",   "z"};
// The 6502's and the 65816's instructions, in any case.
constexpr std::string_view ACME_WORDS[] = {
    "adc", "and", "asl", "bcc", "bcs", "beq", "bit", "bmi", "bne", "bpl", "bra", "brk",
    "brl", "bvc", "bvs", "clc", "cld", "cli", "clv", "cmp", "cop", "cpx", "cpy", "dec",
    "dex", "dey", "eor", "inc", "inx", "iny", "jml", "jmp", "jsl", "jsr", "lda", "ldx",
    "ldy", "lsr", "mvn", "mvp", "nop", "ora", "pea", "pei", "per", "pha", "phb", "phd",
    "phk", "php", "phx", "phy", "pla", "plb", "pld", "plp", "plx", "ply", "rep", "rol",
    "ror", "rti", "rtl", "rts", "sbc", "sec", "sed", "sei", "sep", "sta", "stp", "stx",
    "sty", "stz", "tax", "tay", "tcd", "tcs", "tdc", "trb", "tsb", "tsc", "tsx", "txa",
    "txs", "txy", "tya", "tyx", "wai", "wdm", "xba", "xce"};
// The 6502's and the 65816's instructions, with 64tass's own branches (bge,
// blt, gcc...), in any case.
constexpr std::string_view TASS64_WORDS[] = {
    "adc", "and", "asl", "bcc", "bcs", "beq", "bge", "bit", "blt", "bmi", "bne", "bpl",
    "bra", "brk", "brl", "bvc", "bvs", "clc", "cld", "cli", "clp", "clr", "clv", "cmp",
    "cop", "cpa", "cpx", "cpy", "csp", "dea", "dec", "dex", "dey", "eor", "gcc", "gcs",
    "geq", "gge", "glt", "gmi", "gne", "gpl", "gra", "gvc", "gvs", "hlt", "ina", "inc",
    "inx", "iny", "jml", "jmp", "jsl", "jsr", "lda", "ldx", "ldy", "lsr", "mvn", "mvp",
    "nop", "ora", "pea", "pei", "per", "pha", "phb", "phd", "phk", "php", "phx", "phy",
    "pla", "plb", "pld", "plp", "plx", "ply", "rep", "rol", "ror", "rti", "rtl", "rts",
    "sbc", "sec", "sed", "sei", "sep", "shl", "shr", "sta", "stp", "stx", "sty", "stz",
    "swa", "tad", "tas", "tax", "tay", "tcd", "tcs", "tda", "tdc", "trb", "tsa", "tsb",
    "tsc", "tsx", "txa", "txs", "txy", "tya", "tyx", "wai", "wdm", "xba", "xce"};
constexpr std::string_view TASS64_PREFIXES[] = {"__"};

// The Z80's instructions, registers and conditions, and the directives and
// operators of z80asm and Pasmo, in any case (Pasmo refuses the most).
constexpr std::string_view Z80_WORDS[] = {
    "a",      "adc",     "add",  "af",     "and",   "b",    "bc",   "bit",  "c",    "call",  "ccf",
    "cp",     "cpd",     "cpdr", "cpi",    "cpir",  "cpl",  "d",    "daa",  "db",   "de",    "dec",
    "defb",   "defined", "defl", "defm",   "defs",  "defw", "di",   "djnz", "ds",   "dw",    "e",
    "ei",     "else",    "end",  "endif",  "endm",  "endp", "eq",   "equ",  "ex",   "exitm", "exx",
    "ge",     "gt",      "h",    "halt",   "high",  "hl",   "i",    "if",   "im",   "in",    "inc",
    "incbin", "include", "ind",  "indr",   "ini",   "inir", "irp",  "ix",   "ixh",  "ixl",   "iy",
    "iyh",    "iyl",     "jp",   "jr",     "l",     "ld",   "ldd",  "lddr", "ldi",  "ldir",  "le",
    "local",  "low",     "lt",   "m",      "macro", "mod",  "nc",   "ne",   "neg",  "nop",   "not",
    "nul",    "nz",      "or",   "org",    "otdr",  "otir", "out",  "outd", "outi", "p",     "pe",
    "po",     "pop",     "proc", "public", "push",  "r",    "rept", "res",  "ret",  "reti",  "retn",
    "rl",     "rla",     "rlc",  "rlca",   "rld",   "rr",   "rra",  "rrc",  "rrca", "rrd",   "rst",
    "sbc",    "scf",     "set",  "shl",    "shr",   "sla",  "sll",  "sp",   "sra",  "srl",   "sub",
    "xor",    "z"};
// x86 registers, prefixes and sizes, and NASM's keywords and directives, in
// any case. Instruction names are labels to NASM, with the colon.
constexpr std::string_view NASM_WORDS[] = {
    "a16",     "a32",      "a64",      "abs",    "absolute", "ah",        "al",      "align",
    "alignb",  "asp",      "at",       "ax",     "bh",       "bits",      "bl",      "bnd",
    "bnd0",    "bnd1",     "bnd2",     "bnd3",   "bp",       "bpl",       "bx",      "byte",
    "ch",      "cl",       "common",   "cpu",    "cr0",      "cr1",       "cr10",    "cr11",
    "cr12",    "cr13",     "cr14",     "cr15",   "cr2",      "cr3",       "cr4",     "cr5",
    "cr6",     "cr7",      "cr8",      "cr9",    "cs",       "cx",        "default", "dh",
    "di",      "dil",      "dl",       "dr0",    "dr1",      "dr10",      "dr11",    "dr12",
    "dr13",    "dr14",     "dr15",     "dr2",    "dr3",      "dr4",       "dr5",     "dr6",
    "dr7",     "dr8",      "dr9",      "ds",     "dword",    "dx",        "eax",     "ebp",
    "ebx",     "ecx",      "edi",      "edx",    "endstruc", "es",        "esi",     "esp",
    "extern",  "far",      "float",    "fs",     "global",   "gs",        "iend",    "incbin",
    "istruc",  "k0",       "k1",       "k2",     "k3",       "k4",        "k5",      "k6",
    "k7",      "lock",     "long",     "mm0",    "mm1",      "mm2",       "mm3",     "mm4",
    "mm5",     "mm6",      "mm7",      "near",   "nobnd",    "nosplit",   "o16",     "o32",
    "o64",     "org",      "osp",      "oword",  "ptr",      "qword",     "r10",     "r10b",
    "r10d",    "r10w",     "r11",      "r11b",   "r11d",     "r11w",      "r12",     "r12b",
    "r12d",    "r12w",     "r13",      "r13b",   "r13d",     "r13w",      "r14",     "r14b",
    "r14d",    "r14w",     "r15",      "r15b",   "r15d",     "r15w",      "r8",      "r8b",
    "r8d",     "r8w",      "r9",       "r9b",    "r9d",      "r9w",       "rax",     "rbp",
    "rbx",     "rcx",      "rdi",      "rdx",    "rel",      "rep",       "repe",    "repne",
    "repnz",   "repz",     "required", "rsi",    "rsp",      "sectalign", "section", "seg",
    "segment", "segr6",    "segr7",    "short",  "si",       "sil",       "sp",      "spl",
    "ss",      "st0",      "st1",      "st2",    "st3",      "st4",       "st5",     "st6",
    "st7",     "static",   "strict",   "struc",  "times",    "tmm0",      "tmm1",    "tmm2",
    "tmm3",    "tmm4",     "tmm5",     "tmm6",   "tmm7",     "to",        "tr0",     "tr1",
    "tr2",     "tr3",      "tr4",      "tr5",    "tr6",      "tr7",       "tword",   "use16",
    "use32",   "use64",    "useabs",   "usebnd", "usenobnd", "userel",    "wait",    "word",
    "wrt",     "xacquire", "xmm0",     "xmm1",   "xmm10",    "xmm11",     "xmm12",   "xmm13",
    "xmm14",   "xmm15",    "xmm16",    "xmm17",  "xmm18",    "xmm19",     "xmm2",    "xmm20",
    "xmm21",   "xmm22",    "xmm23",    "xmm24",  "xmm25",    "xmm26",     "xmm27",   "xmm28",
    "xmm29",   "xmm3",     "xmm30",    "xmm31",  "xmm4",     "xmm5",      "xmm6",    "xmm7",
    "xmm8",    "xmm9",     "xrelease", "ymm0",   "ymm1",     "ymm10",     "ymm11",   "ymm12",
    "ymm13",   "ymm14",    "ymm15",    "ymm16",  "ymm17",    "ymm18",     "ymm19",   "ymm2",
    "ymm20",   "ymm21",    "ymm22",    "ymm23",  "ymm24",    "ymm25",     "ymm26",   "ymm27",
    "ymm28",   "ymm29",    "ymm3",     "ymm30",  "ymm31",    "ymm4",      "ymm5",    "ymm6",
    "ymm7",    "ymm8",     "ymm9",     "yword",  "zmm0",     "zmm1",      "zmm10",   "zmm11",
    "zmm12",   "zmm13",    "zmm14",    "zmm15",  "zmm16",    "zmm17",     "zmm18",   "zmm19",
    "zmm2",    "zmm20",    "zmm21",    "zmm22",  "zmm23",    "zmm24",     "zmm25",   "zmm26",
    "zmm27",   "zmm28",    "zmm29",    "zmm3",   "zmm30",    "zmm31",     "zmm4",    "zmm5",
    "zmm6",    "zmm7",     "zmm8",     "zmm9",   "zword"};
// NASM's functions, in any case.
constexpr std::string_view NASM_FUNCTIONS[] = {
    "__float128h__", "__float128l__", "__float16__", "__float32__", "__float64__", "__float80e__",
    "__float80m__",  "__float8__",    "__ilog2c__",  "__ilog2e__",  "__ilog2f__",  "__ilog2w__",
    "__infinity__",  "__nan__",       "__qnan__",    "__snan__",    "__utf16__",   "__utf16be__",
    "__utf16le__",   "__utf32__",     "__utf32be__", "__utf32le__"};
// NASM's standard macros, as written only.
constexpr std::string_view NASM_MACROS[] = {"__BITS__",          "__DATE_NUM__",
                                            "__DATE__",          "__FILE__",
                                            "__FLOAT_ROUND__",   "__FLOAT__",
                                            "__LINE__",          "__NASM_MAJOR__",
                                            "__NASM_MINOR__",    "__NASM_PATCHLEVEL__",
                                            "__NASM_SUBMINOR__", "__NASM_VERSION_ID__",
                                            "__NASM_VER__",      "__PASS__",
                                            "__POSIX_TIME__",    "__PTR__",
                                            "__SECT__",          "__TIME_NUM__",
                                            "__TIME__",          "__UTC_DATE_NUM__",
                                            "__UTC_DATE__",      "__UTC_TIME_NUM__",
                                            "__UTC_TIME__"};
// Symbols avra defines, in any case. Instruction and register names are labels
// to avra.
constexpr std::string_view AVRA_SYMBOLS[] = {"__default__", "__device__", "__eeprom_size__",
                                             "__flash_size__", "__ram_size__"};
// sdas reads every other name, even a directive's, as a label, with the colon.
constexpr std::string_view SDAS_SYMBOLS[] = {"."};


// The C family (c_table.hpp).
// The keywords of C (C89 to C23) and C++ (C++98 to C++20), the alternative
// tokens of C++ (and, bitor...) among them; those that begin with '_' are
// kept by the rule below.
constexpr std::string_view C_KEYWORDS[] = {"alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class", "co_await", "co_return", "co_yield", "compl", "concept", "const", "const_cast", "consteval", "constexpr", "constinit", "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "typeof", "typeof_unqual", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
// The types and macros of <stdint.h>, which the table includes.
constexpr std::string_view STDINT_NAMES[] = {"INT16_C", "INT16_MAX", "INT16_MIN", "INT16_WIDTH", "INT32_C", "INT32_MAX", "INT32_MIN", "INT32_WIDTH", "INT64_C", "INT64_MAX", "INT64_MIN", "INT64_WIDTH", "INT8_C", "INT8_MAX", "INT8_MIN", "INT8_WIDTH", "INTMAX_C", "INTMAX_MAX", "INTMAX_MIN", "INTMAX_WIDTH", "INTPTR_MAX", "INTPTR_MIN", "INTPTR_WIDTH", "INT_FAST16_MAX", "INT_FAST16_MIN", "INT_FAST16_WIDTH", "INT_FAST32_MAX", "INT_FAST32_MIN", "INT_FAST32_WIDTH", "INT_FAST64_MAX", "INT_FAST64_MIN", "INT_FAST64_WIDTH", "INT_FAST8_MAX", "INT_FAST8_MIN", "INT_FAST8_WIDTH", "INT_LEAST16_MAX", "INT_LEAST16_MIN", "INT_LEAST16_WIDTH", "INT_LEAST32_MAX", "INT_LEAST32_MIN", "INT_LEAST32_WIDTH", "INT_LEAST64_MAX", "INT_LEAST64_MIN", "INT_LEAST64_WIDTH", "INT_LEAST8_MAX", "INT_LEAST8_MIN", "INT_LEAST8_WIDTH", "PTRDIFF_MAX", "PTRDIFF_MIN", "PTRDIFF_WIDTH", "SIG_ATOMIC_MAX", "SIG_ATOMIC_MIN", "SIG_ATOMIC_WIDTH", "SIZE_MAX", "SIZE_WIDTH", "UINT16_C", "UINT16_MAX", "UINT16_WIDTH", "UINT32_C", "UINT32_MAX", "UINT32_WIDTH", "UINT64_C", "UINT64_MAX", "UINT64_WIDTH", "UINT8_C", "UINT8_MAX", "UINT8_WIDTH", "UINTMAX_C", "UINTMAX_MAX", "UINTMAX_WIDTH", "UINTPTR_MAX", "UINTPTR_WIDTH", "UINT_FAST16_MAX", "UINT_FAST16_WIDTH", "UINT_FAST32_MAX", "UINT_FAST32_WIDTH", "UINT_FAST64_MAX", "UINT_FAST64_WIDTH", "UINT_FAST8_MAX", "UINT_FAST8_WIDTH", "UINT_LEAST16_MAX", "UINT_LEAST16_WIDTH", "UINT_LEAST32_MAX", "UINT_LEAST32_WIDTH", "UINT_LEAST64_MAX", "UINT_LEAST64_WIDTH", "UINT_LEAST8_MAX", "UINT_LEAST8_WIDTH", "WCHAR_MAX", "WCHAR_MIN", "WCHAR_WIDTH", "WINT_MAX", "WINT_MIN", "WINT_WIDTH", "int16_t", "int32_t", "int64_t", "int8_t", "int_fast16_t", "int_fast32_t", "int_fast64_t", "int_fast8_t", "int_least16_t", "int_least32_t", "int_least64_t", "int_least8_t", "intmax_t", "intptr_t", "uint16_t", "uint32_t", "uint64_t", "uint8_t", "uint_fast16_t", "uint_fast32_t", "uint_fast64_t", "uint_fast8_t", "uint_least16_t", "uint_least32_t", "uint_least64_t", "uint_least8_t", "uintmax_t", "uintptr_t"};
constexpr std::string_view C_PREFIXES[] = {"_"};

constexpr reserved_group GNU_AS_GROUPS[] = {
    {"a symbol GNU as defines (a section or its version)", false, false, GNU_AS_SYMBOLS}};
constexpr reserved_group CA65_GROUPS[] = {
    {"a 6502 or 65816 instruction, register or address size", true, false, CA65_WORDS}};
constexpr reserved_group ACME_GROUPS[] = {{"a 6502 or 65816 instruction", true, false, ACME_WORDS}};
constexpr reserved_group TASS64_GROUPS[] = {
    {"a 6502 or 65816 instruction", true, false, TASS64_WORDS},
    {"64tass keeps every name beginning '__' for itself", false, true, TASS64_PREFIXES}};
constexpr reserved_group Z80_GROUPS[] = {
    {"a Z80 instruction, register or condition, or a word z80asm or Pasmo reads itself", true,
     false, Z80_WORDS}};
constexpr reserved_group NASM_GROUPS[] = {
    {"an x86 register, prefix or size, or a NASM keyword or directive", true, false, NASM_WORDS},
    {"a function of NASM's", true, false, NASM_FUNCTIONS},
    {"a macro NASM defines", false, false, NASM_MACROS}};
constexpr reserved_group AVRA_GROUPS[] = {{"a symbol avra defines", true, false, AVRA_SYMBOLS}};
constexpr reserved_group SDAS_GROUPS[] = {{"the location counter", false, false, SDAS_SYMBOLS}};

// C keeps every name beginning '_' for file scope, C++ for the global
// namespace (where the table is); '__' and '_' with a capital are the
// compilers' own (_Bool, __LINE__, __attribute__).
constexpr reserved_group C_GROUPS[] = {
    {"a keyword of C or C++", false, false, C_KEYWORDS},
    {"a type or macro of <stdint.h>", false, false, STDINT_NAMES},
    {"C and C++ keep names beginning '_' at file scope", false, true, C_PREFIXES}};

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same(char x, char y, bool any_case) {
  return any_case ? lower(x) == lower(y) : x == y;
}

// Orders text as a group's names are sorted, with label's capitals lowered
// where the group ignores case (its names then hold none).
bool before(std::string_view a, std::string_view b, bool any_case) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
    return any_case ? lower(x) < lower(y) : x < y;
  });
}

bool holds(const reserved_group &g, std::string_view label) {
  if (!g.prefixes)
    return std::binary_search(
        g.names.begin(), g.names.end(), label,
        [&](std::string_view a, std::string_view b) { return before(a, b, g.any_case); });
  return std::any_of(g.names.begin(), g.names.end(), [&](std::string_view prefix) {
    return prefix.size() <= label.size() &&
           std::equal(prefix.begin(), prefix.end(), label.begin(),
                      [&](char x, char y) { return same(x, y, g.any_case); });
  });
}

} // namespace

const reserved_group *find_reserved(std::string_view label, const reserved_names &r) {
  const auto g = std::find_if(r.groups.begin(), r.groups.end(),
                              [&](const reserved_group &each) { return holds(each, label); });
  return g != r.groups.end() ? &*g : nullptr;
}

extern const reserved_names DEFAULT_RESERVED{GNU_AS_GROUPS};
extern const reserved_names CA65_RESERVED{CA65_GROUPS};
extern const reserved_names ACME_RESERVED{ACME_GROUPS};
extern const reserved_names TASS64_RESERVED{TASS64_GROUPS};
// DASM reads a name in the first column as a label, whatever it is.
extern const reserved_names DASM_RESERVED{};
extern const reserved_names Z80_RESERVED{Z80_GROUPS};
extern const reserved_names NASM_RESERVED{NASM_GROUPS};
extern const reserved_names AVRA_RESERVED{AVRA_GROUPS};
extern const reserved_names GAS_RESERVED{GNU_AS_GROUPS};
extern const reserved_names SDAS_RESERVED{SDAS_GROUPS};
extern const reserved_names C_RESERVED{C_GROUPS};
extern const reserved_names AVR_C_RESERVED{C_GROUPS};
