/*
 * Moves MonitorSettings between the registry key file and the conf.cnfg byte layout, and reads the
 * feed strings. ReadSettingsFromRegistry walks a fixed table of six settings in order and writes a
 * default back for each missing or mistyped value. On the first failure it gives defaults to the
 * rest. Device paths are read after the table, with no write-back. WriteSettingsToRegistry stores
 * everything in one SetValues call. StripSessionFolder is applied both when reading and when
 * writing the path.
 */
#include "monitor/core/settings/settings_store.h"

#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/registry_file.h"
#include "platform/text_translation.h"
#include "platform/write_all.h"

namespace monitor::settings {
namespace {

constexpr const char* kReadFailedText = QUORREL_TR_NOOP(
    "Resources", "Не удалось прочесть настройки из реестра \n \t\t\t\t\t\tвыставлены настройки по умолчанию");

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx); a five-letter name made of
// two-byte characters, ten bytes in all, counts as 5.
size_t CountCharacters(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// A stored number of another type is read as text the way a 4-byte buffer
// holds it: the little-endian bytes up to the first zero.
std::string DwordAsText(uint32_t v) {
  // A value of 0 gives an empty string, and 0x00000031 gives the single byte 0x31; bytes after the
  // first zero are ignored.
  std::string out;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((v >> (8 * i)) & 0xFF);
    if (c == '\0') break;
    out += c;
  }
  return out;
}

// Little-endian two's complement: -1 appends four 0xFF bytes, and 9600 appends 0x80 0x25 0x00
// 0x00.
void AppendInt32(std::string& out, int value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// One setting of the registry: a number, or the path when number is null.
struct Setting {
  const char* name;
  // Pointer to the int member that this entry fills; null marks the path entry, which is handled
  // as text.
  int MonitorSettings::*number;
  int fallback;
};

std::string DevicePathName(size_t index) { return "DevicePath" + std::to_string(index + 1); }

}  // namespace

std::string RegistryPath() { return platform::RegistryFilePath(kProgramName); }

void ReadSettingsFromRegistry(MonitorSettings& s, platform::UserPrompts& prompts) {
  // Kept in conf.cnfg order. fail depends on this order, because it resets every entry from next
  // onward.
  const Setting order[] = {
      {"BaudRate", &MonitorSettings::baudRate, kDefaultBaudRate},
      {"PortNumber", &MonitorSettings::portNumber, kDefaultPortNumber},
      {"TimeBetweenSaving", &MonitorSettings::timeBetweenSaving, kDefaultTimeBetweenSaving},
      {"SavingPath", nullptr, 0},
      {"MinT", &MonitorSettings::minT, kDefaultMinT},
      {"MaxT", &MonitorSettings::maxT, kDefaultMaxT}};
  size_t next = 0;  // the first setting not read yet

  // Every setting not read yet takes its default; those read keep their values.
  const auto fail = [&] {
    // Starts at next, so the entry whose write-back just failed is reset too; devicePaths are left
    // as they are.
    for (; next < std::size(order); ++next) {
      if (order[next].number)
        s.*order[next].number = order[next].fallback;
      else
        s.savingPath.clear();
    }
    prompts.ShowMessage(platform::TranslateResource(kReadFailedText),
                        platform::TranslateResource(kWarningCaption), platform::MessageIcon::Warning);
  };

  std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(RegistryPath(), kRegistryKeyName);
  // next is still 0 here, so all six settings take their defaults and the warning is shown.
  if (!key) return fail();

  for (; next < std::size(order); ++next) {
    const Setting& setting = order[next];
    const auto value = key->Query(setting.name);
    if (setting.number) {
      if (value && value->type == platform::RegistryType::Dword) {
        // The DWORD is reinterpreted as signed, so a stored 0xFFFFFFFF reads as -1.
        s.*setting.number = static_cast<int>(value->dword);
        if (setting.number == &MonitorSettings::timeBetweenSaving)
          s.timeBetweenSaving = UsableSaveInterval(s.timeBetweenSaving);
      } else {
        s.*setting.number = setting.fallback;
        // If writing the default back fails, this setting and every later one take their defaults.
        if (!key->SetDword(setting.name, static_cast<uint32_t>(setting.fallback))) return fail();
      }
      continue;
    }
    std::string text;
    if (value) {
      // A DWORD stored under the path's name is read as its bytes through DwordAsText.
      text = value->type == platform::RegistryType::String ? value->text : DwordAsText(value->dword);
    }
    // Any stored type reads as text; a path longer than the reader's limit does not read at all.
    if (!value || CountCharacters(text) > kMaxSavingPath) {
      text.clear();
      if (!key->SetString(setting.name, text)) return fail();
    }
    s.savingPath = StripSessionFolder(text);
  }
  for (size_t i = 0; i < s.devicePaths.size(); ++i) {
    const auto value = key->Query(DevicePathName(i));
    s.devicePaths[i] = value && value->type == platform::RegistryType::String ? value->text : "";
  }
}

void WriteSettingsToRegistry(const MonitorSettings& s) {
  std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(RegistryPath(), kRegistryKeyName);
  if (!key) return;
  // Values are sent as unsigned 32-bit, so -1 is stored as 0xFFFFFFFF and reads back as -1.
  const auto dword = [](int v) {
    return platform::RegistryValue{platform::RegistryType::Dword, static_cast<uint32_t>(v), ""};
  };
  // One replacement of the file: a failure leaves the values stored before.
  key->SetValues({{"BaudRate", dword(s.baudRate)},
                  {"PortNumber", dword(s.portNumber)},
                  {"TimeBetweenSaving", dword(s.timeBetweenSaving)},
                  {"SavingPath", {platform::RegistryType::String, 0, StripSessionFolder(s.savingPath)}},
                  {"MinT", dword(s.minT)},
                  {"MaxT", dword(s.maxT)},
                  {DevicePathName(0), {platform::RegistryType::String, 0, s.devicePaths[0]}},
                  {DevicePathName(1), {platform::RegistryType::String, 0, s.devicePaths[1]}}});
}

std::string SettingsFileBytes(const MonitorSettings& s) {
  std::string out;
  out.reserve(24 + s.savingPath.size());
  AppendInt32(out, s.baudRate);
  AppendInt32(out, s.portNumber);
  AppendInt32(out, s.timeBetweenSaving);
  // This is the byte length, not the character count. The path goes into the file as held, not
  // stripped the way the registry copy is.
  AppendInt32(out, static_cast<int>(s.savingPath.size()));
  out += s.savingPath;
  AppendInt32(out, s.minT);
  AppendInt32(out, s.maxT);
  return out;
}

bool WriteSettingsFile(const MonitorSettings& s, const std::string& startDir) {
  return platform::WriteNewFile(startDir + "/" + kSettingsFileName, SettingsFileBytes(s));
}

StoredFeed ReadFeedSettings() {
  StoredFeed stored;
  std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(RegistryPath(), kRegistryKeyName);
  if (!key) return stored;
  // A value of any other type counts as empty.
  const auto text = [&](const char* name) {
    const auto value = key->Query(name);
    return value && value->type == platform::RegistryType::String ? value->text : std::string();
  };
  stored.url = text("MqttUrl");
  stored.caFile = text("MqttCa");
  stored.credentialsFile = text("MqttCredentials");
  return stored;
}

std::string StripSessionFolder(std::string path) {
  if (path.empty() || path == "/") return path;
  if (path.back() == '\\' || path.back() == '/') path.pop_back();
  const size_t n = path.size();
  // Only the last eight characters decide: "/data/123456B7" gives "/data/", while "/data/12345B7",
  // with five digits, stays whole.
  if (n >= 8) {
    const char* name = path.data() + n - 8;
    bool session = IsLatinLetter(name[6]) && IsDigit(name[7]);
    for (int i = 0; i < 6 && session; ++i) session = IsDigit(name[i]);
    if (session) path.resize(n - 8);
  }
  return path;
}

std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace monitor::settings
