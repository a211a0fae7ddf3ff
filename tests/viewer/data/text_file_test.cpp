/*
 * Tests the text readers the log loader relies on. TextLineReader splits lines from an open
 * descriptor the way a text-mode getline would, with a 1023-character line limit and a NUL that
 * cuts a line short. InputFile and CanOpenForReading accept only regular files, following
 * symlinks. ReadTextFile reads a whole file, turning CRLF into LF.
 */
#include "viewer/core/data/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

struct Lines {
  std::vector<std::string> lines;
  bool failed = false;  // ended in the fail state rather than at a plain end
};

// Every line the reader gives while it stays good, as the loader reads them.
Lines ReadAll(const std::string& path) {
  // The file is declared before the reader, so it is destroyed after it and its descriptor stays
  // open for every Next.
  viewer::InputFile file(path);
  EXPECT_TRUE(file.is_open()) << path;
  viewer::TextLineReader reader;
  reader.Reset(file.fd());
  Lines out;
  // The line returned by the call that ends the reading is kept too. That is why a file ending in
  // a line feed yields a final "", while a file without one ends on its last text.
  do {
    out.lines.emplace_back(reader.Next());
  } while (reader.good());
  // A further read never gives anything.
  EXPECT_EQ(reader.Next(), "");
  EXPECT_FALSE(reader.good());
  return out;
}

TEST(TextLineReader, LinesAsATextModeGetlineGivesThem) {
  const std::string l1023(1023, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // "nul ends the text" drops the rest of its line ("cd") but reads the next line. A
  // 1024-character line, or 1023 characters followed by a lone CR (which stays part of the line),
  // yields its first 1023 characters and then ends the whole file.
  const Case cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b", ""}},
      {"no final line feed", "a\r\nb", {"a", "b"}},
      {"empty file", "", {""}},
      {"lf only", "a\nb\n", {"a", "b", ""}},
      {"lone and doubled cr", "a\r\r\nb\rc\r\nd\r", {"a\r", "b\rc", "d\r"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"nul ends the text", std::string("ab\0cd\r\nef", 9), {"ab", "ef"}},
      {"1023 then line feed", l1023 + "\r\nz", {l1023, "z"}},
      {"1023 at the end", l1023, {l1023}},
      {"1024 stops the file", l1023 + "b\r\nz\r\n", {l1023}},
      {"1023 then lone cr stops the file", l1023 + "\r", {l1023}},
      {"huge line", std::string(3 << 20, 'q') + "\r\nz", {std::string(1023, 'q')}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFileBytes(dir.Path("f"), c.bytes);
    EXPECT_EQ(ReadAll(dir.Path("f")).lines, c.lines) << c.name;
  }
}

// Lines that straddle the reader's block boundaries come out whole.
TEST(TextLineReader, LinesAcrossBlockBoundariesStayWhole) {
  std::string bytes;
  std::vector<std::string> expected;
  // About 2.5 MiB of lines, each at most about 1003 characters (digits plus up to 999 x's), so all
  // stay under the limit. Every third line ends in LF and the rest in CRLF.
  for (int i = 0; bytes.size() < (5u << 20) / 2; ++i) {
    std::string line = std::to_string(i) + std::string(static_cast<size_t>(i % 1000), 'x');
    bytes += line + ((i % 3 == 0) ? "\n" : "\r\n");
    expected.push_back(line);
  }
  // The bytes end with a line ending, so the reader gives one more, empty line.
  expected.push_back("");
  TempDir dir;
  WriteFileBytes(dir.Path("f"), bytes);
  const Lines got = ReadAll(dir.Path("f"));
  ASSERT_EQ(got.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(got.lines[i], expected[i]) << i;
}

// The symlink to a regular file is accepted. The FIFO must be refused without blocking, and an
// empty path is refused.
TEST(InputFile, OnlyRegularFilesOpen) {
  TempDir dir;
  WriteFileBytes(dir.Path("file"), "x");
  std::filesystem::create_directory(dir.Path("folder"));
  ASSERT_EQ(mkfifo(dir.Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.Path("file"), dir.Path("link"));
  EXPECT_TRUE(viewer::CanOpenForReading(dir.Path("file")));
  EXPECT_TRUE(viewer::CanOpenForReading(dir.Path("link")));
  EXPECT_FALSE(viewer::CanOpenForReading(dir.Path("folder")));
  EXPECT_FALSE(viewer::CanOpenForReading(dir.Path("pipe")));  // and does not wait
  EXPECT_FALSE(viewer::CanOpenForReading(dir.Path("missing")));
  EXPECT_FALSE(viewer::CanOpenForReading(""));
}

TEST(ReadTextFile, CrLfBecomesLfAndNothingElseChanges) {
  TempDir dir;
  // The 12 bytes become 10: only the two CR LF pairs shrink. The lone CRs and the NUL pass through
  // unchanged.
  WriteFileBytes(dir.Path("f"), std::string("a\r\r\nb\r\n\rc\0d\r", 12));
  std::string text;
  ASSERT_TRUE(viewer::ReadTextFile(dir.Path("f"), text));
  EXPECT_EQ(text, std::string("a\r\nb\n\rc\0d\r", 10));
  // A failed read leaves the output empty rather than holding the previous text.
  EXPECT_FALSE(viewer::ReadTextFile(dir.Path("missing"), text));
  EXPECT_EQ(text, "");
}

}  // namespace
