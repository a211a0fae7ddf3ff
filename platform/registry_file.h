#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A registry key of typed values (32-bit numbers and strings) kept as a text
// file in the REGEDIT4 layout:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SOFTWARE\Quorrel]
//   "BaudRate"=dword:00002580
//   "SavingPath"="/home/a/logs"
//
// UTF-8, with backslash and double quote escaped in names and strings. A value
// keeps the type it was stored with; a line that does not parse reads as a
// missing value. Every change replaces the whole file atomically (a temporary
// file renamed over it), so a reader never sees half a file.
namespace platform {

enum class RegistryType { Dword, String };

struct RegistryValue {
  RegistryType type = RegistryType::String;
  uint32_t dword = 0;
  std::string text;

  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// The file of a program's key: ${XDG_CONFIG_HOME:-$HOME/.config}/<program>/<program>.reg
// (XDG_CONFIG_HOME counts only when it is an absolute path).
std::string RegistryFilePath(const std::string& program);

class RegistryKey {
 public:
  // Opens the key kept in the file at path, creating the file and its folder
  // when missing. keyName is the bracketed header, e.g.
  // "HKEY_CURRENT_USER\SOFTWARE\Quorrel". nullopt when the file can neither be
  // read nor created, or is not a regular file. A file over 1 MB is damaged:
  // it reads as holding no values, with a warning on standard error.
  static std::optional<RegistryKey> Open(const std::string& path, const std::string& keyName);

  // The value as last read or written through this key; nullopt when missing.
  std::optional<RegistryValue> Query(const std::string& name) const;

  // Store one value. The file is read again first, so values written by
  // another program in the meantime survive. False when the file could not be
  // replaced, or the string holds a line break or a zero byte, which the
  // layout cannot carry; the stored values are then unchanged.
  bool SetDword(const std::string& name, uint32_t value);
  bool SetString(const std::string& name, const std::string& value);

  using Values = std::vector<std::pair<std::string, RegistryValue>>;
  // Stores several values with one replacement of the file: all or none.
  bool SetValues(const Values& values);

  // The file's text for a set of values, and the values of a file's text; a
  // line that does not parse, and lines under another key, are left out.
  static std::string Format(const std::string& keyName, const Values& values);
  static Values Parse(const std::string& keyName, const std::string& text);

 private:
  RegistryKey(std::string path, std::string keyName, Values values)
      : path_(std::move(path)), keyName_(std::move(keyName)), values_(std::move(values)) {}

  std::string path_;
  std::string keyName_;
  Values values_;
};

}  // namespace platform
