// SPDX-License-Identifier: MIT
#include "help.hpp"

#include "options.hpp"
#include "syntax.hpp"
#include "table.hpp"

// Prints the usage text and the version text to whatever stream the caller passes. The help is one
// format string joined from adjacent literals, followed by a list built from the table of
// syntaxes, so a syntax added to that table shows up here by itself. The limits are filled in by
// position: the name twice, then the count's maximum, the two bit limits, the line maximum and its
// default, so a new conversion needs its argument at the same place. Defaults such as 256, 56 and
// 8 are plain text and must be edited by hand when they change.
void write_help(std::FILE *out, const char *name) {
  std::fprintf(out,
               "usage: %s [maxsine [count [offset]]]\n"
               "       %s [options] [--] [maxsine [count [offset]]]\n"
               "\n"
               "Writes a table of count entries (default 256), entry i being\n"
               "  maxsine * sin(i / count * 6.28318) + offset\n"
               "(defaults 56 and 0) rounded to a whole number, as assembler source.\n"
               "Numbers alone are read as 16-bit numbers, as the tool always read them\n"
               "(65592 is 56); after an option or --, as written: maxsine and offset up\n"
               "to 4294967295 either side of 0, count up to %d (-- 65592 is 65592).\n"
               "\n"
               "Options, only before the numbers:\n"
               "  --syntax NAME   write for the assembler NAME (below)\n"
               "  --label NAME    the table's label instead of sine\n"
               "  --words         16-bit entries instead of bytes\n"
               "  --bits N        entries of N bits, %d to %d (default 8; --words is 16)\n"
               "  --two-pi        a turn of 2 pi itself: each entry the true value, rounded\n"
               "  --half-step     entry i taken at i + 1/2, as quarter-wave ROMs have it\n"
               "  --hex           values in hexadecimal, as the syntax's assembler writes them\n"
               "  --per-line N    values on a line, 1 to %d (default %d)\n"
               "  --start I       the first entry written is entry I (default 0)\n"
               "  --entries K     write K entries (default count), within two turns\n"
               "  --comment       a first line saying the tool, its version and the call\n"
               "  --output FILE   write the table to FILE, which is replaced only once the\n"
               "                  whole table is written (- is standard output)\n"
               "  --header        with c or avr-c: the header that declares the table\n"
               "  --include FILE  with c or avr-c: the table includes the header FILE instead\n"
               "                  of declaring itself, so that the compiler checks the pair\n"
               "  --plot          draw the table instead: an SVG picture of the entries as\n"
               "                  steps, the directive's range shaded, entries outside it\n"
               "                  marked and the call as caption (no --per-line, --comment\n"
               "                  or --header)\n"
               "  -h, --help      print this help (--help=syntaxes: what each syntax takes,\n"
               "                  as tab-separated lines for programs)\n"
               "  -V, --version   print the version\n"
               "  --              end the options: what follows is read as numbers\n"
               "\n"
               "Memory images (the syntaxes binary, ihex, srec, mem, mif and coe):\n"
               "  --origin ADDRESS  where an ihex or srec image starts, in decimal or after\n"
               "                    0x (default 0)\n"
               "  --big-endian      words high byte first in binary, ihex and srec (default\n"
               "                    low byte first)\n"
               "  --size BYTES      a binary, ihex or srec image BYTES long from its origin, in\n"
               "                    decimal or after 0x: the table, then --fill up to the end\n"
               "  --fill BYTE       what follows the table with --size (default 0xFF, as an\n"
               "                    erased EPROM holds)\n"
               "\n"
               "Syntaxes:\n",
               name, name, static_cast<int>(COUNT_MAX), BITS_MIN, BITS_MAX, PER_LINE_MAX,
               VALUES_PER_LINE);
  // The names are string views, which need not end in a null, so each goes with its length as the
  // precision, cast because printf takes an int there. The name is padded to 8 characters and the
  // suffix to 5: "ihex" gets four spaces, the suffix column starts after 2 + 8 + 2 = 12 characters
  // and the reader after 19. A longer name is not cut but pushes its own line's later columns to
  // the right.
  for (const syntax &s : all_syntaxes())
    std::fprintf(out, "  %-8.*s  %-5.*s  %.*s\n", static_cast<int>(s.name.size()), s.name.data(),
                 static_cast<int>(s.file_suffix.size()), s.file_suffix.data(),
                 static_cast<int>(s.reader.size()), s.reader.data());
}

// The name and version first, then the copyright and the licence.
void write_version(std::FILE *out) {
  // The tool's name is fixed text here, unlike in write_help, so the first line stays the same
  // whatever name the program was started under. The version goes in as an argument, not as part
  // of the format, so a percent sign in it would print as it stands.
  std::fprintf(out,
               "sinetab %s\n"
               "Copyright 2026 The sinetab developers\n"
               "License: MIT <https://opensource.org/licenses/MIT>\n",
               SINETAB_VERSION);
}
