/*
 * Tests RegistryKey, which keeps one key's values in a regedit-style text file. Open creates the
 * folders, the file and the key section if they are missing. The setters write the whole file
 * through a temporary file that is renamed into place, and Query reads the values loaded at open.
 * Parse is the text reader on its own, and RegistryFilePath picks the file's location from the
 * environment.
 */
#include "platform/registry_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scoped_env_var.h"
#include "tests/support/temp_dir.h"

using platform::RegistryKey;
using platform::RegistryType;
using platform::RegistryValue;
using testing_support::ReadFileBytes;
using testing_support::ScopedEnvVar;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

constexpr const char* kKey = "HKEY_CURRENT_USER\\SOFTWARE\\Quorrel";

// The field unused by each type is set to zero or empty, so whole values can be compared with ==.
RegistryValue Dword(uint32_t v) { return {RegistryType::Dword, v, ""}; }
// A string value carries a number field of 0.
RegistryValue Text(std::string s) { return {RegistryType::String, 0, std::move(s)}; }

}  // namespace

TEST(RegistryFile, CreatesTheKeyAndWritesTheRegeditLayout) {
  TempDir dir;
  const std::string path = dir.Path("cfg/Quorrel/Quorrel.reg");
  // The folders "cfg/Quorrel" do not exist yet; Open must create them.
  auto key = RegistryKey::Open(path, kKey);
  ASSERT_TRUE(key);
  // A new key gives the header, a blank line, the section line and a closing blank line.
  EXPECT_EQ(ReadFileBytes(path), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n\n");
  EXPECT_FALSE(key->Query("BaudRate"));

  ASSERT_TRUE(key->SetDword("BaudRate", 9600));
  ASSERT_TRUE(key->SetString("SavingPath", R"(C:\logs\"x")"));
  ASSERT_TRUE(key->SetDword("MinT", static_cast<uint32_t>(-50)));
  // The replaced value keeps its first place in the file, so BaudRate stays ahead of SavingPath.
  ASSERT_TRUE(key->SetDword("BaudRate", 19200));  // replaced in place
  // 19200 is written as eight lowercase hex digits, 00004b00. -50 as uint32 is ffffffce. In the
  // string, each backslash and quote gets a backslash.
  EXPECT_EQ(ReadFileBytes(path),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n"
            "\"BaudRate\"=dword:00004b00\n"
            "\"SavingPath\"=\"C:\\\\logs\\\\\\\"x\\\"\"\n"
            "\"MinT\"=dword:ffffffce\n\n");

  auto again = RegistryKey::Open(path, kKey);
  ASSERT_TRUE(again);
  // Reopening reads back the replaced value, not the first one.
  EXPECT_EQ(again->Query("BaudRate"), Dword(19200));
  EXPECT_EQ(again->Query("SavingPath"), Text(R"(C:\logs\"x")"));
  EXPECT_EQ(again->Query("MinT"), Dword(0xffffffce));
  // Only the file itself is left behind: the temporary files were renamed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("cfg/Quorrel")), {}), 1);
}

// Parse accepts CRLF lines and ignores values outside the named key. A line that does not parse is
// skipped, not fatal.
TEST(RegistryFile, LinesThatDoNotParseReadAsMissing) {
  const std::string text =
      "REGEDIT4\r\n\r\n"
      "\"Before\"=dword:00000001\r\n"  // outside any key
      "[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\r\n"
      "\"Good\"=dword:0000002A\r\n"
      "\"Short\"=dword:ff\r\n"
      "\"Text\"=\"\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0 \\\\x\"\r\n"
      "\"NineDigits\"=dword:123456789\r\n"
      "\"NotHex\"=dword:12g4\r\n"
      "\"Open\"=\"no end\r\n"
      "\"BadEscape\"=\"a\\nb\"\r\n"
      "\"Trailing\"=\"a\" junk\r\n"
      "Unquoted=dword:00000001\r\n"
      "\"Hex\"=hex:01,02\r\n"
      "\"Good\"=dword:00000007\r\n"  // the last line of a name wins, in its first place
      "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\r\n"
      "\"Elsewhere\"=dword:00000001\r\n";
  const RegistryKey::Values values = RegistryKey::Parse(kKey, text);
  const RegistryKey::Values expected = {{"Good", Dword(7)},
                                        {"Short", Dword(255)},
                                        {"Text", Text("\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0 \\x")}};
  EXPECT_EQ(values, expected);
}

// Each write starts from the file as it is now, not as it was at Open, so values that another
// handle wrote survive.
TEST(RegistryFile, KeepsWhatAnotherProgramWroteAndRefusesWhatTheLayoutCannotHold) {
  TempDir dir;
  const std::string path = dir.Path("Quorrel.reg");
  auto mine = RegistryKey::Open(path, kKey);
  ASSERT_TRUE(mine);
  auto theirs = RegistryKey::Open(path, kKey);
  // `theirs` writes after `mine` was opened; `mine`'s later write must not drop MaxT.
  ASSERT_TRUE(theirs->SetDword("MaxT", 4500));
  ASSERT_TRUE(mine->SetDword("MinT", 500));
  auto read = RegistryKey::Open(path, kKey);
  EXPECT_EQ(read->Query("MaxT"), Dword(4500));
  EXPECT_EQ(read->Query("MinT"), Dword(500));

  const std::string before = ReadFileBytes(path);
  // Line breaks and NUL bytes cannot be stored in one quoted line, so the setter refuses them and
  // writes nothing.
  EXPECT_FALSE(mine->SetString("SavingPath", "two\nlines"));
  EXPECT_FALSE(mine->SetString("SavingPath", std::string("nul\0byte", 8)));
  // One bad value refuses the whole batch: the valid MinT is not written either.
  EXPECT_FALSE(mine->SetValues({{"MinT", Dword(1)}, {"SavingPath", Text("a\r")}}));  // all or none
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST(RegistryFile, OpenFailsWhenTheKeyCanNeitherBeReadNorCreated) {
  TempDir dir;
  WriteFileBytes(dir.Path("plain-file"), "x");
  // A path component that is a plain file stops the folders from being created.
  EXPECT_FALSE(RegistryKey::Open(dir.Path("plain-file/Quorrel/Quorrel.reg"), kKey));
  std::filesystem::create_directories(dir.Path("Quorrel.reg"));
  // A folder in place of the file can be neither read nor replaced.
  EXPECT_FALSE(RegistryKey::Open(dir.Path("Quorrel.reg"), kKey));
}

TEST(RegistryFile, PathFollowsXdgConfigHome) {
  ScopedEnvVar home("HOME", "/home/someone");
  {
    // An absolute XDG_CONFIG_HOME is used as the config folder.
    ScopedEnvVar xdg("XDG_CONFIG_HOME", "/etc/xdg-test");
    EXPECT_EQ(platform::RegistryFilePath("Quorrel"), "/etc/xdg-test/Quorrel/Quorrel.reg");
  }
  // An empty or relative value is ignored, and the path falls back to HOME/.config.
  for (const char* ignored : {"", "relative/dir"}) {
    ScopedEnvVar xdg("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(platform::RegistryFilePath("Quorrel"), "/home/someone/.config/Quorrel/Quorrel.reg");
  }
  // nullptr unsets the variable, which gives the same fallback.
  ScopedEnvVar xdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(platform::RegistryFilePath("Quorrel"), "/home/someone/.config/Quorrel/Quorrel.reg");
}
