// SPDX-License-Identifier: MIT
// --hex from the outside. The values are those of the definition's own
// examples (see cli_test.cpp and options_test.cpp): 127 8 128 is
// 128,218,255,218,128,38,1,38; 1 12 is 0,0,1,1,1,1,0,-0,-1,-1,-1,-1;
// 100 8 -100 is -100,-29,-0,-29,-100,-171,-200,-171; 200 4 100 is
// 100,300,100,-100. Their residues are worked out by hand here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_expect.hpp"
#include "run_program.hpp"

namespace {

TEST(HexCalls, WritesTheResiduesInTheSyntaxsNotation) {
  expect_tables({
      // The default syntax: Motorola's $, two digits a byte, four a word.
      {{"--hex", "127", "8", "128"}, "sine\tfcb\t$80,$DA,$FF,$DA,$80,$26,$01,$26\n"},
      {{"--hex", "--words", "--", "200", "4", "100"}, "sine\tfdb\t$0064,$012C,$0064,$FF9C\n"},
      // -1 is $FF; 64tass writes them all with .byte, where decimal takes .char.
      {{"--syntax", "64tass", "--hex", "--per-line", "6", "1", "12"},
       "sine\t.byte\t$00,$00,$01,$01,$01,$01\n\t.byte\t$00,$00,$FF,$FF,$FF,$FF\n"},
      // No operator: -100 is $9C, -171 $55, -200 $38.
      {{"--syntax", "ca65", "--hex", "100", "8", "-100"},
       "sine:\t.byte\t$9C,$E3,$00,$E3,$9C,$55,$38,$55\n"},
      // A '0' before a letter digit, none before a figure.
      {{"--syntax", "z80", "--hex", "127", "8", "128"},
       "sine:\tdb\t80h,0DAh,0FFh,0DAh,80h,26h,01h,26h\n"},
      {{"--syntax", "z80", "--hex", "--words", "200", "4", "100"},
       "sine:\tdw\t0064h,012Ch,0064h,0FF9Ch\n"},
      {{"--syntax", "sdas", "--hex", "--words", "200", "4", "100"},
       "sine:\t.dw\t0x0064,0x012C,0x0064,0xFF9C\n"},
      {{"--syntax", "dasm", "--hex", "--start", "6", "--entries", "2", "127", "8", "128"},
       "sine\n\tdc.b\t$01,$26\n"},
      {{"--syntax", "gas", "--hex", "56", "-3"}, "sine:\n"},
      {{"--comment", "--hex", "--syntax", "nasm", "1", "1"},
       "; sinetab " SINETAB_VERSION " --hex --syntax nasm 1 1\nsine:\tdb\t0x00\n"},
  });
}

// Residues tell apart values at most a byte's (or a word's) top apart, none
// of them above it: the default syntax, which checks nothing in decimal,
// refuses too. 127 8 200 is 127 8 128 moved up by 72, so 73..327; an offset
// of 128 brings it to 1..255.
TEST(HexCalls, RefusesWhatNoResiduesHold) {
  struct refused_call {
    std::vector<std::string> args;
    std::string problem;
  };
  const refused_call cases[] = {
      {{"--hex", "200", "4", "100"},
       "the values run from -100 to 300, which no byte directive of default holds (bytes keep "
       "values at most 255 apart); --words fits"},
      {{"--hex", "--syntax", "ca65", "127", "8", "200"},
       "the values run from 73 to 327, which no byte directive of ca65 holds; an offset of 128 "
       "fits, and so does --words"},
      // -32768 4 -32768 is -32768,-65536,-32768,-0.
      {{"--hex", "--words", "--", "-32768", "4", "-32768"},
       "the values run from -65536 to 0, which no word directive of default holds (words keep "
       "values at most 65535 apart); --bits 17 fits"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(message(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
  const run_result valued = run_sinetab({"--hex=yes"});
  EXPECT_EQ(valued.err.rfind(text_lines(message("--hex takes no value")), 0), 0U);
  EXPECT_EQ(valued.status, 1);
}

} // namespace
