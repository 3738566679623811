// SPDX-License-Identifier: MIT
// Memory images from the outside: small images spelled out by hand from the
// definition, raw bytes that stay raw (no CR, on Windows too), text forms
// with the platform's line ends, and the options an image refuses. That the
// images read back as the table, their readers show (tests/images.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli_expect.hpp"
#include "run_program.hpp"
#include "scratch.hpp"
#include "table_text.hpp"

namespace {

// 127 4 128 is 128, 255, 128, 1: 127 sin(0) + 128; the crest; just past the
// half turn, where the sine is a little above 0; the trough. In hex 80, FF,
// 80, 01. The checksums are summed by hand: Intel HEX's brings the bytes'
// sum to 0 modulo 256, an S-record's is the ones' complement of it.
TEST(Images, SmallImagesAsTheFormsSpellThem) {
  struct image_case {
    std::vector<std::string> args;
    std::string out; // text, with "\n" for the platform's line end
  };
  const image_case cases[] = {
      {{"--syntax", "mem", "127", "4", "128"}, "80\nFF\n80\n01\n"},
      {{"--syntax", "mem", "--words", "--", "-1", "4", "0"}, "0000\nFFFF\n0000\n0001\n"},
      {{"--syntax", "ihex", "127", "4", "128"}, ":0400000080FF8001FC\n:00000001FF\n"},
      // At 0x1FFFE two bytes fill block 1; the next two open block 2.
      {{"--syntax", "ihex", "--origin", "0x1FFFE", "127", "4", "128"},
       ":020000040001F9\n:02FFFE0080FF82\n:020000040002F8\n:0200000080017D\n:00000001FF\n"},
      {{"--syntax", "srec", "127", "4", "128"},
       "S00A000073696E657461620F\nS107000080FF8001F8\nS5030001FB\nS9030000FC\n"},
      // 127 2 128 is 128 twice (the half turn lies just short of pi). Words
      // low byte first, then high byte first; a highest address above
      // 0xFFFF takes S2 and S8, one of 0xFFFF still S1 and S9.
      {{"--syntax", "srec", "--words", "--origin", "65535", "127", "2", "128"},
       "S00A000073696E657461620F\nS20800FFFF80008000F9\nS5030001FB\nS804000000FB\n"},
      {{"--syntax", "srec", "--words", "--big-endian", "--origin=0xFFFC", "127", "2", "128"},
       "S00A000073696E657461620F\nS107FFFC00800080FD\nS5030001FB\nS9030000FC\n"},
      {{"--syntax", "mif", "--start", "1", "--entries", "2", "127", "4", "128"},
       "WIDTH=8;\nDEPTH=2;\n\nADDRESS_RADIX=HEX;\nDATA_RADIX=HEX;\n\nCONTENT BEGIN\n"
       "\t0000 : FF;\n\t0001 : 80;\nEND;\n"},
      {{"--syntax", "mif", "--words", "--entries", "2", "--", "-1", "4", "0"},
       "WIDTH=16;\nDEPTH=2;\n\nADDRESS_RADIX=HEX;\nDATA_RADIX=HEX;\n\nCONTENT BEGIN\n"
       "\t0000 : 0000;\n\t0001 : FFFF;\nEND;\n"},
      {{"--syntax", "coe", "127", "4", "128"},
       "memory_initialization_radix=16;\nmemory_initialization_vector=\n80,\nFF,\n80,\n01;\n"},
      {{"--syntax", "coe", "--comment", "5", "1", "-3"},
       "; sinetab " SINETAB_VERSION " --syntax coe 5 1 -3\nmemory_initialization_radix=16;\n"
       "memory_initialization_vector=\nFD;\n"},
      {{"--comment", "--syntax", "mem", "5", "1", "-3"},
       "// sinetab " SINETAB_VERSION " --syntax mem 5 1 -3\nFD\n"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, text_lines(c.out));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// --size: the image is that long from its origin, the bytes after the table
// --fill (0xFF, an erased EPROM's, by default). 127 4 128 is 80 FF 80 01, as
// above; 1 8 is 0, 1, 1, 1, 0, -1, -1, -1. Checksums summed by hand: the
// first Intel HEX record sums 0x10 + 80 FF 80 01 + 12 times 5A to 0x648,
// the second 4 + 0x10 + 4 times 5A to 0x17C.
TEST(Images, AnImageOfAGivenSize) {
  struct sized {
    std::vector<std::string> args;
    std::string out; // bytes for binary, else text with "\n" for the platform's line end
  };
  const sized cases[] = {
      {{"--syntax", "binary", "--size", "6", "127", "4", "128"}, "\x80\xFF\x80\x01\xFF\xFF"},
      {{"--syntax", "binary", "--size", "0x6", "--fill", "0", "127", "4", "128"},
       std::string("\x80\xFF\x80\x01\0\0", 6)},
      // No room left: the table alone, and no fill.
      {{"--syntax", "binary", "--size", "4", "--fill", "0x00", "127", "4", "128"},
       "\x80\xFF\x80\x01"},
      {{"--syntax", "binary", "--words", "--big-endian", "--size", "9", "--fill", "0XaB", "127",
        "2", "128"},
       std::string("\0\x80\0\x80\xAB\xAB\xAB\xAB\xAB", 9)},
      {{"--syntax", "ihex", "--size", "20", "--fill", "0x5A", "127", "4", "128"},
       ":1000000080FF80015A5A5A5A5A5A5A5A5A5A5A5AB8\n:040010005A5A5A5A84\n:00000001FF\n"},
      // Up to the last address there is.
      {{"--syntax", "ihex", "--origin", "0xFFFFFFF0", "--size", "16", "1", "8"},
       ":02000004FFFFFC\n:10FFF0000001010100FFFFFFFFFFFFFFFFFFFFFF09\n:00000001FF\n"},
      {{"--syntax", "srec", "--size", "20", "--fill", "170", "127", "4", "128"},
       "S00A000073696E657461620F\nS113000080FF8001AAAAAAAAAAAAAAAAAAAAAAAAF4\n"
       "S1070010AAAAAAAA40\nS5030002FA\nS9030000FC\n"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, c.args[1] == "binary" ? c.out : text_lines(c.out));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// '%' opens a comment of many lines in a MIF, even inside "--": a file's name
// is the one text of a call's own that can hold one.
TEST(Images, AMifCommentHoldsNoPercent) {
  const scratch_dir dir;
  const std::string file = dir / "t%.mif";
  const run_result r =
      run_sinetab({"--comment", "--syntax", "mif", "--output", file, "--", "5", "1", "-3"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string written = read_file(file);
  const std::string first = written.substr(0, written.find('\n'));
  EXPECT_EQ(first.rfind("-- sinetab " SINETAB_VERSION " --syntax mif --output ", 0), 0U) << first;
  EXPECT_NE(first.find("t?.mif"), std::string::npos) << first;
  EXPECT_EQ(first.find('%'), std::string::npos) << first;
  EXPECT_EQ(written.substr(first.size() + 1),
            text_lines("WIDTH=8;\nDEPTH=1;\n\nADDRESS_RADIX=HEX;\nDATA_RADIX=HEX;\n\n"
                       "CONTENT BEGIN\n\t0000 : FD;\nEND;\n"));
}

// The values of the default table of args, modulo 256, as bytes.
std::string bytes_of_table(const std::vector<std::string> &args) {
  std::string bytes;
  for (const auto &v : values_of(run_sinetab(args).out))
    bytes += static_cast<char>(static_cast<unsigned char>(std::stoi(v) & 0xFF));
  return bytes;
}

// A binary image is bytes: no byte is added or changed, LF (10), CR (13)
// and Ctrl-Z (26) among them, to standard output and to a file alike.
TEST(Images, BinaryIsBytes) {
  // 5 1 10 is the one value 10, a line feed.
  EXPECT_EQ(run_sinetab({"--syntax", "binary", "5", "1", "10"}).out, "\n");
  EXPECT_EQ(run_sinetab({"--syntax", "binary", "--words", "--big-endian", "5", "1", "2573"}).out,
            "\n\r"); // 0x0A0D
  // 127 256 128 holds 10, 13 and 26 near its trough, where it changes slowly.
  const std::string table = bytes_of_table({"127", "256", "128"});
  ASSERT_EQ(table.size(), 256U);
  for (const char c : {'\n', '\r', '\x1a'})
    EXPECT_NE(table.find(c), std::string::npos) << static_cast<int>(c);
  const run_result r = run_sinetab({"--syntax", "binary", "127", "256", "128"});
  EXPECT_EQ(r.out, table);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);

  const scratch_dir dir;
  const run_result to_file =
      run_sinetab({"--syntax", "binary", "--output", dir / "sine.bin", "127", "256", "128"});
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(read_file(dir / "sine.bin"), table);
  // A text form written to a file has the platform's line ends, as a table does.
  ASSERT_EQ(
      run_sinetab({"--syntax", "mem", "--output", dir / "sine.mem", "127", "4", "128"}).status, 0);
  EXPECT_EQ(read_file(dir / "sine.mem"), text_lines("80\nFF\n80\n01\n"));
}

TEST(Images, RefuseWhatTheyHaveNoUseFor) {
  struct refusal {
    std::vector<std::string> args;
    std::string problem;
  };
  const std::string origin_takes =
      "--origin takes an address from 0 to 0xFFFFFFFF, in decimal or after 0x, not '";
  std::vector<refusal> cases_of_values;
  const refusal cases[] = {
      {{"--syntax", "binary", "--label", "wave"}, "--label: binary has no label"},
      {{"--label", "2pi", "--syntax", "coe"}, "--label: coe has no label"},
      {{"--syntax", "mem", "--per-line", "4"}, "--per-line: mem lays out its values itself"},
      {{"--syntax", "mem", "--hex"}, "--hex: mem writes its values in its own form"},
      {{"--hex", "--syntax", "binary"}, "--hex: binary writes its values in its own form"},
      {{"--syntax", "ihex", "--comment"}, "--comment: ihex has no comments"},
      {{"--syntax", "srec", "--comment"}, "--comment: srec has no comments"},
      {{"--syntax", "binary", "--comment"}, "--comment: binary has no comments"},
      {{"--syntax", "mif", "--origin", "16"},
       "--origin: mif has no addresses to place; only ihex and srec do"},
      {{"--origin", "0"}, "--origin: default has no addresses to place; only ihex and srec do"},
      {{"--syntax", "mem", "--words", "--big-endian"},
       "--big-endian: mem has no byte order to choose; only binary, ihex and srec do"},
      {{"--syntax", "nasm", "--words", "--big-endian"},
       "--big-endian: nasm has no byte order to choose; only binary, ihex and srec do"},
      {{"--syntax", "binary", "--big-endian"},
       "--big-endian needs --words: a byte has no byte order"},
      {{"--syntax", "ihex", "--origin", "0x100000000"}, origin_takes + "0x100000000'"},
      {{"--syntax", "ihex", "--origin", "4294967296"}, origin_takes + "4294967296'"},
      {{"--syntax", "ihex", "--origin", "-1"}, origin_takes + "-1'"},
      {{"--syntax", "ihex", "--origin", "0x"}, origin_takes + "0x'"},
      {{"--syntax", "ihex", "--origin="}, origin_takes + "'"},
      {{"--syntax", "ihex", "--origin", "12a"}, origin_takes + "12a'"},
      {{"--syntax", "ihex", "--origin", "0x1g"}, origin_takes + "0x1g'"},
      {{"--syntax", "srec", "--origin", "0x 1"}, origin_takes + "0x 1'"},
      {{"--syntax", "ihex", "--header"}, "--header: ihex writes no header; only the C syntaxes do"},
      {{"--header", "--syntax", "binary", "--words"},
       "--header: binary writes no header; only the C syntaxes do"},
      {{"--syntax", "mem", "--header", "127", "4", "128"},
       "--header: mem writes no header; only the C syntaxes do"},
      {{"--syntax", "binary", "56", "-3"}, "--syntax binary needs a count above 0, not -3"},
      {{"--syntax", "binary", "--fill", "0"},
       "--fill needs --size: without it the image ends with the table"},
      {{"--syntax", "mem", "--size", "256"},
       "--size: mem has no length to fill; only binary, ihex and srec do"},
      {{"--size", "256"}, "--size: default has no length to fill; only binary, ihex and srec do"},
      {{"--syntax", "c", "--size", "256"},
       "--size: c has no length to fill; only binary, ihex and srec do"},
      // One byte short, in bytes and in words.
      {{"--syntax", "binary", "--size", "7", "127", "8", "128"},
       "--size 7: the table is 8 bytes, longer than the image"},
      {{"--syntax", "srec", "--words", "--size", "0xF", "127", "8", "0"},
       "--size 15: the table is 16 bytes, longer than the image"},
      {{"--syntax", "ihex", "--origin", "0xFFFFFFF0", "--size", "17", "1", "8"},
       "--size: the image from 0xFFFFFFF0 to 0x100000000 passes the last address of ihex, "
       "0xFFFFFFFF"},
      {{"--syntax", "srec", "--origin", "1", "--size", "0x100000000", "1", "8"},
       "--size: the image from 0x1 to 0x100000000 passes the last address of srec, 0xFFFFFFFF"},
      {{"--syntax", "mif", "1", "-1"}, "--syntax mif needs a count above 0, not -1"},
  };
  const std::string size_takes =
      "--size takes a length from 1 to 0x100000000 bytes, in decimal or after 0x, not '";
  const std::string fill_takes =
      "--fill takes a byte from 0 to 0xFF, in decimal or after 0x, not '";
  for (const char *bad : {"0", "0x0", "0x100000001", "4294967297", "-1", "12a", "0x", ""})
    // cppcheck-suppress useStlAlgorithm ; a table of cases reads better as a loop
    cases_of_values.push_back({{"--syntax", "binary", "--size", bad}, size_takes + bad + "'"});
  for (const char *bad : {"256", "0x100", "-1", "0x", "ff", ""})
    // cppcheck-suppress useStlAlgorithm ; a table of cases reads better as a loop
    cases_of_values.push_back(
        {{"--syntax", "binary", "--size", "8", "--fill", bad}, fill_takes + bad + "'"});
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
  for (const auto &c : cases_of_values) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
  // The last address there is, and the addresses written in any case.
  for (const auto &origin : {"0xFFFFFF00", "0XFFFFFF00", "4294967040", "0xffFFff00"}) {
    const run_result r = run_sinetab({"--syntax", "ihex", "--origin", origin, "127", "256", "128"});
    EXPECT_EQ(r.status, 0) << origin << r.err;
    EXPECT_EQ(r.out.rfind(text_lines(":02000004FFFFFC\n:10FF0000"), 0), 0U) << origin;
  }
}

// An image whose last byte would lie past 0xFFFFFFFF is refused in one
// line, as values that do not fit are, naming the highest origin that
// fits: 2^32 less the image's bytes. One byte at 0xFFFFFFFF itself fits.
TEST(Images, RefuseAnImagePastTheLastAddress) {
  struct refusal {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string passes = "--origin: the image from ";
  const refusal cases[] = {
      // 256 bytes, or 128 words, from 0xFFFFFF01: 0xFFFFFF00 is the highest origin.
      {{"--syntax", "ihex", "--origin", "0xFFFFFF01", "127", "256", "128"},
       passes + "0xFFFFFF01 to 0x100000000 passes the last address of ihex, 0xFFFFFFFF; an origin "
                "of 0xFFFFFF00 fits"},
      {{"--syntax", "srec", "--words", "--origin", "0xffffff01", "127", "128", "128"},
       passes + "0xFFFFFF01 to 0x100000000 passes the last address of srec, 0xFFFFFFFF; an origin "
                "of 0xFFFFFF00 fits"},
      // One byte more than the last address holds.
      {{"--syntax", "ihex", "--origin", "0xFFFFFFFF", "100", "2"},
       passes + "0xFFFFFFFF to 0x100000000 passes the last address of ihex, 0xFFFFFFFF; an origin "
                "of 0xFFFFFFFE fits"},
      // A 24-bit value is three bytes.
      {{"--syntax", "srec", "--bits", "24", "--origin", "4294967294", "100", "1"},
       passes + "0xFFFFFFFE to 0x100000000 passes the last address of srec, 0xFFFFFFFF; an origin "
                "of 0xFFFFFFFD fits"},
      // 200 values of 12 bits take two bytes each: 400 bytes fit from 0xFFFFFE70.
      {{"--syntax", "srec", "--origin", "0xFFFFFF00", "--bits", "12", "--", "-2000", "200", "0"},
       passes + "0xFFFFFF00 to 0x10000008F passes the last address of srec, 0xFFFFFFFF; an origin "
                "of 0xFFFFFE70 fits"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(message(c.message)));
    EXPECT_EQ(r.status, 1);
  }
  // 100 1 is the one value 0. Intel HEX: the upper address FFFF, then one
  // byte at FFFF, whose checksum brings 01 + FF + FF + 00 + 00 to 0 modulo
  // 256. S3 (a 32-bit address): 6 bytes counted, the checksum the ones'
  // complement of 06 + FF + FF + FF + FF + 00 (0x402), then S7.
  expect_tables({
      {{"--syntax", "ihex", "--origin", "0xFFFFFFFF", "100", "1"},
       ":02000004FFFFFC\n:01FFFF000001\n:00000001FF\n"},
      {{"--syntax", "srec", "--origin", "4294967295", "100", "1"},
       "S00A000073696E657461620F\nS306FFFFFFFF00FD\nS5030001FB\nS70500000000FA\n"},
  });
}

// Values that do not fit, at an origin that leaves no room for a wider
// image: a width is offered only where the image would fit. 127 200 129
// runs 2..256, whose 200 bytes from 0xFFFFFF00 fit where 400 would not;
// 200 200 runs -200..200, which only words hold.
TEST(Images, OfferNoWidthPastTheLastAddress) {
  struct refusal {
    std::vector<std::string> args;
    std::string message;
  };
  const refusal cases[] = {
      {{"--syntax", "ihex", "--origin", "0xFFFFFF00", "127", "200", "129"},
       "the values run from 2 to 256, which the bytes of ihex do not hold; an offset of 128 fits"},
      {{"--syntax", "ihex", "--origin", "0xFFFFFF00", "200", "200"},
       "the values run from -200 to 200, which the bytes of ihex do not hold (bytes keep values "
       "at most 255 apart)"},
      {{"--syntax", "srec", "--words", "--origin", "0xFFFFFF00", "--", "-32768", "100", "-32768"},
       "the values run from -65536 to 0, which the words of srec do not hold (words keep values "
       "at most 65535 apart)"},
      // 100 words take 200 bytes; a 17-bit value takes 3, 300 in all.
      {{"--syntax", "srec", "--words", "--origin", "0xFFFFFE00", "--", "-32768", "100", "-32768"},
       "the values run from -65536 to 0, which the words of srec do not hold (words keep values "
       "at most 65535 apart); --bits 17 fits"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(message(c.message)));
    EXPECT_EQ(r.status, 1);
  }
}

// An image holds a value modulo 256 (65536), as an assembler's low-byte
// operator does; values further apart than the width holds, or above its
// highest, are refused as an assembler syntax refuses them. 200 256 100
// runs from -100 to 300; 127 8 129 from 2 to 256 (127 8 128 runs 1..255);
// 100 8 -29 from -129 to 71, which fits; -32768 4 -32768 is -32768,
// -65536, -32768, -0.
TEST(Images, RefuseValuesTheWidthCannotHold) {
  struct refusal {
    std::vector<std::string> args;
    std::string message;
  };
  const refusal cases[] = {
      {{"--syntax", "binary", "200", "256", "100"},
       "the values run from -100 to 300, which the bytes of binary do not hold (bytes keep values "
       "at most 255 apart); --words fits"},
      {{"--syntax", "coe", "127", "8", "129"},
       "the values run from 2 to 256, which the bytes of coe do not hold; an offset of 128 fits, "
       "and so does --words"},
      {{"--syntax", "mem", "--words", "--", "-32768", "4", "-32768"},
       "the values run from -65536 to 0, which the words of mem do not hold (words keep values at "
       "most 65535 apart); --bits 17 fits"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(message(c.message)));
    EXPECT_EQ(r.status, 1);
  }
  // 100 8 -29 begins -29, 42 (100 sin(pi / 4) - 29); its entry 6, -129, is
  // 0x7F, the low byte an assembler's operator gives; -32768, -65536,
  // -32768 lie no more than 32768 apart.
  EXPECT_EQ(run_sinetab({"--syntax", "mem", "--entries", "2", "100", "8", "-29"}).out,
            text_lines("E3\n2A\n"));
  EXPECT_EQ(
      run_sinetab({"--syntax", "mem", "--start", "6", "--entries", "1", "100", "8", "-29"}).out,
      text_lines("7F\n"));
  EXPECT_EQ(
      run_sinetab({"--syntax", "mem", "--words", "--entries", "3", "--", "-32768", "4", "-32768"})
          .out,
      text_lines("8000\n0000\n8000\n"));
}

// The range an image is checked against is that of the entries written,
// wherever the span starts (the model's values): 255 256 0 runs -255..255,
// its second turn's first half -0..255; 127 256 129 runs 2..256, its entries
// 100..199 2..210 (but entries 0..99 reach 256), its entries 60..67
// 255..256 (entries 0..7 only 129..151); -200 256 -100 runs -300..100, its
// entries 32..95 -300..-241, no more than 59 apart, though 0 is 300 away.
TEST(Images, TheRangeIsTheSpans) {
  const std::vector<std::vector<std::string>> fitting = {
      {"--start", "256", "--entries", "129", "255", "256", "0"},
      {"--start", "100", "--entries", "100", "127", "256", "129"},
      {"--start", "32", "--entries", "64", "--", "-200", "256", "-100"},
  };
  for (const auto &span : fitting) {
    SCOPED_TRACE(call_of(span));
    std::string expected;
    for (const auto &v : values_of(run_sinetab(span).out)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(std::stoi(v) & 0xFF));
      expected += std::string(hex) + "\n";
    }
    std::vector<std::string> args{"--syntax", "mem"};
    args.insert(args.end(), span.begin(), span.end());
    const run_result r = run_sinetab(args);
    EXPECT_EQ(r.out, text_lines(expected));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  // 255..256, refused; 127 256 128 runs 1..255, so one less fits.
  const run_result r =
      run_sinetab({"--syntax", "binary", "--start", "60", "--entries", "8", "127", "256", "129"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, text_lines(message("the values run from 255 to 256, which the bytes of binary "
                                      "do not hold; an offset of 128 fits, and so does --words")));
  EXPECT_EQ(r.status, 1);
}

} // namespace
