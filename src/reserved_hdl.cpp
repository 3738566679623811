// SPDX-License-Identifier: MIT
// The names VHDL and Verilog tools keep for themselves, found by writing a
// table under each candidate name (tests/vhdl_label_candidates.txt and
// tests/verilog_label_candidates.txt) and reading it with ghdl (VHDL-93
// and VHDL-2008), Icarus Verilog (2005 and 2012) and Verilator (-Wall), as
// tests/hdl_labels.sh does: every name here fails in one of them.
#include <string_view>

#include "reserved.hpp"

namespace {

// ghdl's VHDL-2008 takes assume_guarantee, fairness, sequential, strong and
// vpkg, and neither standard it reads has private or view.
constexpr std::string_view VHDL_WORDS[] = {
    "abs", "access", "after", "alias", "all", "and", "architecture", "array", "assert", "assume",
    "attribute", "begin", "block", "body", "buffer", "bus", "case", "component", "configuration",
    "constant", "context", "cover", "default", "disconnect", "downto", "else", "elsif", "end",
    "entity", "exit", "file", "for", "force", "function", "generate", "generic", "group", "guarded",
    "if", "impure", "in", "inertial", "inout", "is", "label", "library", "linkage", "literal",
    "loop", "map", "mod", "nand", "new", "next", "nor", "not", "null", "of", "on", "open", "or",
    "others", "out", "package", "parameter", "port", "postponed", "procedure", "process",
    "property", "protected", "pure", "range", "record", "register", "reject", "release", "rem",
    "report", "restrict", "restrict_guarantee", "return", "rol", "ror", "select", "sequence",
    "severity", "shared", "signal", "sla", "sll", "sra", "srl", "subtype", "then", "to",
    "transport", "type", "unaffected", "units", "until", "use", "variable", "vmode", "vprop",
    "vunit", "wait", "when", "while", "with", "xnor", "xor",};

// Names of package standard, which every design sees (a constant of the
// same name hides them both where a design uses the table's package), and
// the libraries every design names.
constexpr std::string_view VHDL_STANDARD[] = {
    "ack", "append_mode", "bel", "bit", "bit_vector", "boolean", "boolean_vector", "bs", "c128",
    "c129", "c130", "c131", "c132", "c133", "c134", "c135", "c136", "c137", "c138", "c139", "c140",
    "c141", "c142", "c143", "c144", "c145", "c146", "c147", "c148", "c149", "c150", "c151", "c152",
    "c153", "c154", "c155", "c156", "c157", "c158", "c159", "can", "character", "cr", "dc1", "dc2",
    "dc3", "dc4", "del", "delay_length", "dle", "em", "enq", "eot", "error", "esc", "etb", "etx",
    "failure", "falling_edge", "false", "ff", "file_open_kind", "file_open_status", "foreign", "fs",
    "fsp", "gsp", "hr", "ht", "integer", "integer_vector", "lf", "maximum", "min", "minimum",
    "mode_error", "ms", "nak", "name_error", "natural", "note", "now", "ns", "nul", "open_ok",
    "positive", "ps", "read_mode", "real", "real_vector", "rising_edge", "rsp", "sec",
    "severity_level", "si", "so", "soh", "status_error", "std", "string", "stx", "sub", "syn",
    "time", "time_vector", "to_hstring", "to_ostring", "to_string", "true", "us", "usp", "vt",
    "warning", "work", "write_mode",};

// Icarus Verilog reads logic as a keyword even under -g2005; global is one
// of SystemVerilog to Icarus alone.
constexpr std::string_view VERILOG_KEYWORDS[] = {
    "accept_on", "alias", "always", "always_comb", "always_ff", "always_latch", "and", "assert",
    "assign", "assume", "automatic", "before", "begin", "bind", "bins", "binsof", "bit", "break",
    "buf", "bufif0", "bufif1", "byte", "case", "casex", "casez", "cell", "chandle", "checker",
    "class", "clocking", "cmos", "config", "const", "constraint", "context", "continue", "cover",
    "covergroup", "coverpoint", "cross", "deassign", "default", "defparam", "design", "disable",
    "dist", "do", "edge", "else", "end", "endcase", "endchecker", "endclass", "endclocking",
    "endconfig", "endfunction", "endgenerate", "endgroup", "endinterface", "endmodule",
    "endpackage", "endprimitive", "endprogram", "endproperty", "endsequence", "endspecify",
    "endtable", "endtask", "enum", "event", "eventually", "expect", "export", "extends", "extern",
    "final", "first_match", "for", "force", "foreach", "forever", "fork", "forkjoin", "function",
    "generate", "genvar", "global", "highz0", "highz1", "if", "iff", "ifnone", "ignore_bins",
    "illegal_bins", "implements", "implies", "import", "incdir", "include", "initial", "inout",
    "input", "inside", "instance", "int", "integer", "interconnect", "interface", "intersect",
    "join", "join_any", "join_none", "large", "let", "liblist", "library", "local", "localparam",
    "logic", "longint", "macromodule", "matches", "medium", "modport", "module", "nand", "negedge",
    "nettype", "new", "nexttime", "nmos", "nor", "noshowcancelled", "not", "notif0", "notif1",
    "null", "or", "output", "package", "packed", "parameter", "pmos", "posedge", "primitive",
    "priority", "program", "property", "protected", "pull0", "pull1", "pulldown", "pullup",
    "pulsestyle_ondetect", "pulsestyle_onevent", "pure", "rand", "randc", "randcase",
    "randsequence", "rcmos", "real", "realtime", "ref", "reg", "reject_on", "release", "repeat",
    "restrict", "return", "rnmos", "rpmos", "rtran", "rtranif0", "rtranif1", "s_always",
    "s_eventually", "s_nexttime", "s_until", "s_until_with", "scalared", "sequence", "shortint",
    "shortreal", "showcancelled", "signed", "small", "soft", "solve", "specify", "specparam",
    "static", "string", "strong", "strong0", "strong1", "struct", "super", "supply0", "supply1",
    "sync_accept_on", "sync_reject_on", "table", "tagged", "task", "this", "throughout", "time",
    "timeprecision", "timeunit", "tran", "tranif0", "tranif1", "tri", "tri0", "tri1", "triand",
    "trior", "trireg", "type", "typedef", "union", "unique", "unique0", "unsigned", "until",
    "until_with", "untyped", "use", "uwire", "var", "vectored", "virtual", "void", "wait",
    "wait_order", "wand", "weak", "weak0", "weak1", "while", "wildcard", "wire", "with", "within",
    "wor", "xnor", "xor",};

// The module's own names: Verilator warns that a port or the memory hides
// the module of the same name.
constexpr std::string_view VERILOG_OWN[] = {
    "addr", "clk", "data", "rom",};

constexpr reserved_group VHDL_GROUPS[] = {
    {"a reserved word of VHDL-93 or VHDL-2008", true, false, VHDL_WORDS},
    {"a name every VHDL design sees (package standard, the libraries std and work)", true, false,
     VHDL_STANDARD}};
constexpr reserved_group VERILOG_GROUPS[] = {
    {"a keyword of Verilog-2005 or SystemVerilog-2012", false, false, VERILOG_KEYWORDS},
    {"a port or the memory of the table's module", false, false, VERILOG_OWN}};

} // namespace

extern const reserved_names VHDL_RESERVED{VHDL_GROUPS};
extern const reserved_names VERILOG_RESERVED{VERILOG_GROUPS};
