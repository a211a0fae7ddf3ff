/*
 * Tests how the monitor's six settings go to and from a registry file and a binary settings file.
 * Each fixture points XDG_CONFIG_HOME at its own temporary folder, so the registry lives at
 * Quorrel/Quorrel.reg inside it. Held stands in for the dialogs: it hands values to
 * ReadSettingsFromRegistry and keeps what comes back. ScriptedPrompts records every message, so a
 * test can check that a read stayed silent or warned exactly once. Damaged, mistyped, oversized or
 * unreadable registry content must end in defaults, and often in defaults written back.
 */
#include "monitor/core/settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/registry_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace monitor {

using platform::RegistryKey;
using platform::RegistryType;
using platform::RegistryValue;
using testing_support::ReadFileBytes;
using testing_support::ScopedEnvVar;
using testing_support::ScriptedPrompts;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// The six settings where the dialogs keep them.
struct Held {
  // Every field starts at -1 or "unset", so a test can tell when Read has overwritten a field.
  int baud = -1, port = -1, interval = -1;
  std::string path = "unset";
  int minT = -1, maxT = -1;
  std::array<std::string, 2> devices{"unset", "unset"};
  // Builds MonitorSettings in the order baud, port, interval, path, minT, maxT, devices, and
  // leaves the last member at its default.
  settings::MonitorSettings Value() const { return {baud, port, interval, path, minT, maxT, devices, {}}; }
  // Copies the held values in, lets ReadSettingsFromRegistry replace them in place, then copies
  // all seven back out, device paths included.
  void Read(platform::UserPrompts& prompts) {
    settings::MonitorSettings s = Value();
    settings::ReadSettingsFromRegistry(s, prompts);
    *this = {s.baudRate, s.portNumber, s.timeBetweenSaving, s.savingPath, s.minT, s.maxT, s.devicePaths};
  }
};

// The exact warning a failed read shows. The tests compare prompt texts against it byte for byte.
const std::string kReadFailed =
    "Не удалось прочесть настройки из реестра \n \t\t\t\t\t\tвыставлены настройки по умолчанию";

// A registry in a temporary folder.
class SettingsStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Members are initialized in declaration order, so dir exists before its path is put into
  // XDG_CONFIG_HOME.
  ScopedEnvVar xdg{"XDG_CONFIG_HOME", dir.path()};
  ScriptedPrompts prompts;

  std::string RegPath() const { return dir.Path("Quorrel/Quorrel.reg"); }
  // Dereferences the opened key without a check, so it is only called once the registry file is
  // known to exist.
  RegistryKey Key() { return *RegistryKey::Open(RegPath(), settings::kRegistryKeyName); }
  void Store(const std::string& lines) {
    std::filesystem::create_directories(dir.Path("Quorrel"));
    // Writes a REGEDIT4 header and the key's section line, so each test only supplies the value
    // lines.
    WriteFileBytes(RegPath(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n" + lines + "\n");
  }
};

// Expected query results: a dword carries empty text, and a string carries the number 0.
RegistryValue Dword(uint32_t v) { return {RegistryType::Dword, v, ""}; }
RegistryValue Text(std::string s) { return {RegistryType::String, 0, std::move(s)}; }

using testing_support::ScopedFileSizeLimit;

}  // namespace

// With no registry file at all, reading gives the defaults, asks nothing, and writes exactly the
// six values in this order, with no device paths.
TEST_F(SettingsStoreTest, FirstRunWritesTheSixDefaultsWithoutAWord) {
  Held held;
  held.Read(prompts);
  EXPECT_TRUE(prompts.All().empty());
  EXPECT_EQ(held.baud, 9600);
  EXPECT_EQ(held.port, 1);
  EXPECT_EQ(held.interval, 300);
  EXPECT_EQ(held.path, "");
  EXPECT_EQ(held.minT, 500);
  EXPECT_EQ(held.maxT, 4500);
  EXPECT_EQ(ReadFileBytes(RegPath()),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n"
            "\"BaudRate\"=dword:00002580\n"
            "\"PortNumber\"=dword:00000001\n"
            "\"TimeBetweenSaving\"=dword:0000012c\n"
            "\"SavingPath\"=\"\"\n"
            "\"MinT\"=dword:000001f4\n"
            "\"MaxT\"=dword:00001194\n\n");
}

// DevicePath2 stored as a dword is the wrong type. It reads as "", and the file stays unchanged,
// which shows nothing is written back for it.
TEST_F(SettingsStoreTest, DeviceChoicesAreKeptBesideTheSixAndOlderKeysStillRead) {
  // A key from before the device choice, and one choice of the wrong type.
  const std::string older =
      "\"BaudRate\"=dword:00004b00\n\"PortNumber\"=dword:00000002\n"
      "\"TimeBetweenSaving\"=dword:0000003c\n\"SavingPath\"=\"/srv/logs\"\n"
      "\"MinT\"=dword:00000064\n\"MaxT\"=dword:000003e8\n\"DevicePath2\"=dword:00000001";
  Store(older);
  const std::string before = ReadFileBytes(RegPath());
  Held held;
  held.Read(prompts);
  EXPECT_TRUE(prompts.All().empty());
  EXPECT_EQ(held.baud, 19200);
  EXPECT_EQ(held.port, 2);
  EXPECT_EQ(held.path, "/srv/logs");
  EXPECT_EQ(held.devices, (std::array<std::string, 2>{"", ""}));
  EXPECT_EQ(ReadFileBytes(RegPath()), before);  // nothing written back for them

  held.devices = {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0", ""};
  settings::WriteSettingsToRegistry(held.Value());
  EXPECT_EQ(Key().Query("DevicePath1"), Text("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"));
  EXPECT_EQ(Key().Query("DevicePath2"), Text(""));
  Held again;
  again.Read(prompts);
  EXPECT_EQ(again.devices, held.devices);
  EXPECT_EQ(again.baud, 19200);
  // The settings file keeps its layout of the six.
  EXPECT_EQ(settings::SettingsFileBytes(again.Value()).size(), 24u + again.path.size());
}

// BaudRate stored as a string and MaxT as garbage fall back to 9600 and 4500. A 260-character path
// becomes "". MinT dword:ffffffce is kept as the signed value -50. Only the replaced values are
// written back.
TEST_F(SettingsStoreTest, MistypedOrOverlongValuesAreReplacedByTheirDefaults) {
  Store(
      "\"BaudRate\"=\"19200\"\n"
      "\"PortNumber\"=dword:00000002\n"
      "\"TimeBetweenSaving\"=dword:0000000a\n"
      "\"SavingPath\"=\"" +
      std::string(260, 'a') +
      "\"\n"
      "\"MinT\"=dword:ffffffce\n"
      "\"MaxT\"=garbage\n");
  Held held;
  held.Read(prompts);
  EXPECT_TRUE(prompts.All().empty());
  EXPECT_EQ(held.baud, 9600);
  EXPECT_EQ(held.port, 2);
  EXPECT_EQ(held.interval, 10);
  EXPECT_EQ(held.path, "");
  EXPECT_EQ(held.minT, -50);
  EXPECT_EQ(held.maxT, 4500);
  RegistryKey key = Key();
  EXPECT_EQ(key.Query("BaudRate"), Dword(9600));
  EXPECT_EQ(key.Query("PortNumber"), Dword(2));
  EXPECT_EQ(key.Query("SavingPath"), Text(""));
  EXPECT_EQ(key.Query("MaxT"), Dword(4500));
}

TEST_F(SettingsStoreTest, SaveIntervalBelowOneSecondReadsAsOne) {
  // Zero and both values that read as negative as a signed int are all raised to one second.
  for (const char* stored : {"00000000", "ffffffff", "80000000"}) {
    Store(std::string("\"TimeBetweenSaving\"=dword:") + stored + "\n");
    Held held;
    held.Read(prompts);
    EXPECT_EQ(held.interval, 1) << stored;
  }
  EXPECT_TRUE(prompts.All().empty());
}

// 259 characters is accepted, while the previous test shows 260 is replaced, so the limit is below
// 260 characters.
TEST_F(SettingsStoreTest, PathsWithinTheLimitReadBackAsText) {
  struct Case {
    std::string stored;
    std::string expected;
  } cases[] = {
      {"\"" + std::string(259, 'a') + "\"", std::string(259, 'a')},
      // The limit counts characters, not the bytes of their UTF-8 form.
      {"\"/" + std::string(100, 'x') + std::string(79, ' ') + "\xd0\xb9" + "\"",
       "/" + std::string(100, 'x') + std::string(79, ' ') + "\xd0\xb9"},
      {"\"" + std::string(200, ' ') + "\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0" + "\"",
       std::string(200, ' ') + "\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0"},
      // A number stored there reads as the text of its bytes.
      {"dword:00006463", "cd"},
  };
  // Each case rewrites the whole registry file with SavingPath as its only value.
  for (const Case& c : cases) {
    Store("\"SavingPath\"=" + c.stored + "\n");
    Held held;
    held.Read(prompts);
    EXPECT_EQ(held.path, c.expected) << c.stored;
  }
  EXPECT_TRUE(prompts.All().empty());
}

TEST_F(SettingsStoreTest, SessionFolderStaysOutOfTheRegistry) {
  // With or without a trailing separator, the session folder name is dropped before the path is
  // stored.
  for (const std::string path : {"/data/logs/061214A0", "/data/logs/061214A0/"}) {
    // Leaves the device paths at "unset".
    Held held{19200, 2, 60, path, -50, 1200};
    settings::WriteSettingsToRegistry(held.Value());
    RegistryKey key = Key();
    EXPECT_EQ(key.Query("SavingPath"), Text("/data/logs/"));
    EXPECT_EQ(key.Query("BaudRate"), Dword(19200));
    EXPECT_EQ(key.Query("MinT"), Dword(static_cast<uint32_t>(-50)));

    Held back;
    back.Read(prompts);
    // The stored "/data/logs/" reads back without its trailing separator, as StripSessionFolder
    // gives for that input.
    EXPECT_EQ(back.path, "/data/logs");
    EXPECT_EQ(back.baud, 19200);
    EXPECT_EQ(back.port, 2);
    EXPECT_EQ(back.interval, 60);
    EXPECT_EQ(back.minT, -50);
    EXPECT_EQ(back.maxT, 1200);
  }
  EXPECT_TRUE(prompts.All().empty());
}

// A session name here is eight characters whose seventh is a letter, as in "061214A0" or
// "061214z9". It is cut from the end even without a separator before it. Without one, a single
// trailing separator is cut instead, but never the only character of "/" or "//".
TEST(StripSessionFolder, RemovesOnlyASessionNameAtTheEnd) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {R"(D:\logs\061214A0)", R"(D:\logs\)"},
      {R"(D:\logs\061214A0\)", R"(D:\logs\)"},
      {"/data/logs/061214z9", "/data/logs/"},
      {"/data/logs/061214A0/", "/data/logs/"},
      {"/data/logs/", "/data/logs"},
      {R"(D:\logs\)", R"(D:\logs)"},
      {"/data/logs/12345678", "/data/logs/12345678"},  // seventh character not a letter
      {"/data/0612a5", "/data/0612a5"},                // shorter than a session name
      {"/data/06121\xd0\xb9"
       "1",
       "/data/06121\xd0\xb9"
       "1"},
      {"/data/x061214A0", "/data/x"},  // the name need not follow a separator
      {"061214A0", ""},
      {"/061214A0", "/"},
      {"/", "/"},  // the root stays usable
      {"//", "/"},
  };
  // Each case is checked on its own, and the input is printed on failure.
  for (const auto& [in, out] : cases) EXPECT_EQ(settings::StripSessionFolder(in), out) << in;
}

TEST_F(SettingsStoreTest, ReadFailureWarnsAndGivesTheRestTheirDefaults) {
  // The key cannot even be created: every setting takes its default.
  {
    // Points XDG_CONFIG_HOME at a regular file, so no Quorrel folder can be made beneath it.
    WriteFileBytes(dir.Path("file"), "");
    ScopedEnvVar unusable("XDG_CONFIG_HOME", dir.Path("file"));
    Held held;
    held.Read(prompts);
    EXPECT_EQ(held.baud, 9600);
    EXPECT_EQ(held.path, "");
    EXPECT_EQ(held.maxT, 4500);
    ASSERT_EQ(prompts.All().size(), 1u);
    EXPECT_EQ(prompts.All()[0].text, kReadFailed);
    EXPECT_EQ(prompts.All()[0].caption, "Предупреждение");
    EXPECT_EQ(prompts.All()[0].icon, platform::MessageIcon::Warning);
    // Writing to the same unusable place adds no second message.
    settings::WriteSettingsToRegistry(held.Value());  // silent
    EXPECT_EQ(prompts.All().size(), 1u);
  }
  prompts.Clear();

  // A default cannot be written back: what was read stays, the rest, stored
  // or not, takes its default.
  Store("\"BaudRate\"=dword:00004b00\n\"MinT\"=dword:00000064\n");
  Held held;
  {
    // Allows the file to grow by only 8 bytes, so writing back the missing defaults fails.
    // BaudRate, read before the failure, keeps 19200, while MinT, stored as 100, still ends up
    // 500.
    ScopedFileSizeLimit limit(static_cast<rlim_t>(ReadFileBytes(RegPath()).size() + 8));
    held.Read(prompts);
  }
  EXPECT_EQ(held.baud, 19200);
  EXPECT_EQ(held.port, 1);
  EXPECT_EQ(held.interval, 300);
  EXPECT_EQ(held.path, "");
  EXPECT_EQ(held.minT, 500);
  EXPECT_EQ(held.maxT, 4500);
  ASSERT_EQ(prompts.Texts(), std::vector<std::string>{kReadFailed});
}

TEST_F(SettingsStoreTest, SettingsFileByteForByte) {
  // Leaves the device paths at "unset".
  Held held{19200, 2, 300, "/data/logs/061214A0", -50, 4500};
  ASSERT_TRUE(settings::WriteSettingsFile(held.Value(), dir.path()));
  // Little-endian 32-bit baud, port and interval, then the path length (0x13 = 19 for
  // "/data/logs/061214A0"), the path itself, then minT (-50) and maxT. Unlike the registry, the
  // full session path is kept.
  const std::string expected = std::string("\x00\x4b\x00\x00", 4) + std::string("\x02\x00\x00\x00", 4) +
                               std::string("\x2c\x01\x00\x00", 4) + std::string("\x13\x00\x00\x00", 4) +
                               "/data/logs/061214A0" + std::string("\xce\xff\xff\xff", 4) +
                               std::string("\x94\x11\x00\x00", 4);
  // The file is always named conf.cnfg inside the given folder.
  EXPECT_EQ(ReadFileBytes(dir.Path("conf.cnfg")), expected);

  // Each write replaces the whole file.
  held.path = "";
  ASSERT_TRUE(settings::WriteSettingsFile(held.Value(), dir.path()));
  EXPECT_EQ(ReadFileBytes(dir.Path("conf.cnfg")).size(), 24u);

  // A folder that does not exist makes the write report failure.
  EXPECT_FALSE(settings::WriteSettingsFile(held.Value(), dir.Path("missing")));

  // A link planted in the start folder is not followed: its target keeps its bytes.
  WriteFileBytes(dir.Path("precious"), "keep me");
  std::filesystem::remove(dir.Path("conf.cnfg"));
  std::filesystem::create_symlink(dir.Path("precious"), dir.Path("conf.cnfg"));
  // With conf.cnfg a symbolic link, the write fails rather than writing through it.
  EXPECT_FALSE(settings::WriteSettingsFile(held.Value(), dir.path()));
  EXPECT_EQ(ReadFileBytes(dir.Path("precious")), "keep me");
}

// A registry file that is no regular file neither blocks nor fills the
// memory: it cannot be read, which is the warning and the defaults.
TEST_F(SettingsStoreTest, RegistryFileThatIsNoRegularFileWarnsAtOnce) {
  // Each case makes a different non-regular file at the registry path. Reading either could block
  // or never end.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(RegPath().c_str(), 0600), 0); }},
      {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", RegPath()); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    // Clears the previous case's file, so mkfifo and create_symlink find the name free.
    std::filesystem::remove_all(dir.Path("Quorrel"));
    std::filesystem::create_directories(dir.Path("Quorrel"));
    make();
    prompts.Clear();
    Held held;
    held.Read(prompts);
    EXPECT_EQ(held.baud, 9600);
    EXPECT_EQ(held.interval, 300);
    EXPECT_EQ(held.path, "");
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{kReadFailed});
    settings::WriteSettingsToRegistry(held.Value());  // silent, and does not hang either
  }
}

// Over a megabyte the file is damaged: the defaults, written back in place of it.
TEST_F(SettingsStoreTest, OversizedRegistryFileReadsAsDamaged) {
  std::string lines = "\"BaudRate\"=dword:00004b00\n";
  // Adds filler values until the file passes 1 MiB (1 << 20 bytes), the size above which it counts
  // as damaged.
  while (lines.size() <= (1u << 20))
    lines += "\"Filler" + std::to_string(lines.size()) + "\"=dword:00000001\n";
  Store(lines);
  Held held;
  held.Read(prompts);
  EXPECT_EQ(held.baud, 9600);
  EXPECT_EQ(held.maxT, 4500);
  EXPECT_TRUE(prompts.All().empty());
  // The damaged file is replaced by a small one holding the defaults, without any message.
  EXPECT_LT(ReadFileBytes(RegPath()).size(), 1000u);
  EXPECT_EQ(Key().Query("BaudRate"), Dword(9600));
}

}  // namespace monitor
