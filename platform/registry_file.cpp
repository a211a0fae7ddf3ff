/*
 * Keeps one registry key in a REGEDIT4 text file: a header, the key in brackets, then one line per
 * value with a quoted name and either a dword in hex or a quoted string. Open reads and parses the
 * file, creating it with an empty key when it is missing; values_ holds the pairs in file order.
 * Each Set call rereads the file, so values written there since Open are kept. It then applies the
 * changes and renames a temporary file over the old one. Format writes only this key, so other
 * sections in the file are dropped on the next write.
 */
#include "platform/registry_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "platform/dir_listing.h"
#include "platform/regular_file.h"
#include "platform/unique_fd.h"
#include "platform/write_all.h"

namespace platform {
namespace {

// Parse never checks this line; it is only written.
constexpr const char* kHeader = "REGEDIT4";

enum class ReadResult { Ok, Missing, Failed, Damaged };

// A settings file never comes near this; a larger one is damaged, and reading
// it whole would only cost time and memory.
constexpr size_t kMaxFileBytes = 1 << 20;

// Only a regular file is read: a FIFO would block and a device never end.
// Damaged: larger than a settings file can be; out is then empty.
ReadResult ReadWholeFile(const std::string& path, std::string& out) {
  // file.cut marks a file longer than kMaxFileBytes.
  FileStart file = ReadFileStart(AT_FDCWD, path, kMaxFileBytes);
  out.clear();
  switch (file.status) {
    case FileStart::Status::Missing:
      return ReadResult::Missing;
    case FileStart::Status::Failed:
      return ReadResult::Failed;
    case FileStart::Status::Read:
      break;
  }
  if (file.cut) return ReadResult::Damaged;
  out = std::move(file.bytes);
  return ReadResult::Ok;
}

// Writes a temporary file next to path and renames it over path.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
  // mkstemp replaces the six X's with a unique name and creates the file. The file sits in the
  // same folder, so rename stays on one file system.
  std::string temp = path + ".XXXXXX";
  UniqueFd fd(::mkstemp(temp.data()));
  if (!fd.Valid()) return false;
  // fsync before rename puts the new bytes on disk before they take over the name.
  bool ok = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
  // Close runs even after a failed write, and a failed close also fails the replace.
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  // On any failure the temporary file is removed and path keeps its old contents.
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // E.g. a"b\c becomes "a\"b\\c".
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// Reads a quoted, escaped string starting at pos (at the opening quote);
// pos ends after the closing quote. False when it is not one.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (pos + 1 >= line.size() || (line[pos + 1] != '\\' && line[pos + 1] != '"')) return false;
      out += line[++pos];
    } else {
      out += c;
    }
  }
  return false;
}

bool ParseHex(const std::string& digits, uint32_t& value) {
  // At most eight digits keep the value within 32 bits. There is no prefix and no sign; e.g.
  // "0000002a" gives 42.
  if (digits.empty() || digits.size() > 8) return false;
  value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return true;
}

bool ParseValueLine(const std::string& line, std::string& name, RegistryValue& value) {
  size_t pos = 0;
  if (!Unquote(line, pos, name) || pos >= line.size() || line[pos] != '=') return false;
  ++pos;
  static constexpr std::string_view kDword = "dword:";
  if (line.compare(pos, kDword.size(), kDword) == 0) {
    value.type = RegistryType::Dword;
    value.text.clear();
    // The rest of the line must be hex digits only; any trailing text fails.
    return ParseHex(line.substr(pos + kDword.size()), value.dword);
  }
  value.type = RegistryType::String;
  value.dword = 0;
  // A string value must end the line right after its closing quote.
  return Unquote(line, pos, value.text) && pos == line.size();
}

std::string TrimLineEnd(std::string line) {
  // Strips the \r of CRLF endings and trailing blanks.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.pop_back();
  }
  return line;
}

using Values = RegistryKey::Values;

// Replaces the value of that name, or adds it at the end.
void Put(Values& values, const std::string& name, const RegistryValue& value) {
  const auto it = std::find_if(values.begin(), values.end(), [&](const auto& e) { return e.first == name; });
  if (it != values.end())
    it->second = value;
  else
    values.emplace_back(name, value);
}

}  // namespace

std::string RegistryFilePath(const std::string& program) {
  std::string base;
  // XDG_CONFIG_HOME is used only when it is absolute. Otherwise, e.g. for "foo", the path is
  // <home>/.config/foo/foo.reg.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    base = HomeFolder() + "/.config";
  }
  return base + "/" + program + "/" + program + ".reg";
}

std::string RegistryKey::Format(const std::string& keyName, const Values& values) {
  std::string out = std::string(kHeader) + "\n\n[" + keyName + "]\n";
  for (const auto& [name, value] : values) {
    out += Quote(name) + "=";
    if (value.type == RegistryType::Dword) {
      char hex[16];
      // Eight lowercase hex digits, zero-padded: 42 becomes dword:0000002a.
      std::snprintf(hex, sizeof hex, "dword:%08x", static_cast<unsigned>(value.dword));
      out += hex;
    } else {
      out += Quote(value.text);
    }
    out += '\n';
  }
  out += '\n';
  return out;
}

RegistryKey::Values RegistryKey::Parse(const std::string& keyName, const std::string& text) {
  Values values;
  std::unordered_map<std::string, size_t> index;  // name -> position in values
  const std::string header = "[" + keyName + "]";
  bool inKey = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = TrimLineEnd(text.substr(start, end - start));
    start = end + 1;
    // Any bracket line switches sections, and only lines under this exact header count. Values
    // before any header or under other keys are skipped.
    if (line.starts_with('[')) {
      inKey = line == header;
      continue;
    }
    std::string name;
    RegistryValue value;
    // Malformed lines are skipped without notice.
    if (!inKey || !ParseValueLine(line, name, value)) continue;
    // The last line of a name wins, in the place of its first.
    const auto [it, added] = index.try_emplace(name, values.size());
    // E.g. lines a=1, b=2, a=3 give a=3 then b=2.
    if (added)
      values.emplace_back(std::move(name), std::move(value));
    else
      values[it->second].second = std::move(value);
  }
  return values;
}

std::optional<RegistryKey> RegistryKey::Open(const std::string& path, const std::string& keyName) {
  std::string text;
  switch (ReadWholeFile(path, text)) {
    case ReadResult::Ok:
      return RegistryKey(path, keyName, Parse(keyName, text));
    case ReadResult::Damaged:
      // The file is left as it is, but the next Set rewrites it with only the changed values.
      std::fprintf(stderr, "%s: larger than %zu bytes, read as damaged: its values take their defaults\n",
                   path.c_str(), kMaxFileBytes);
      return RegistryKey(path, keyName, {});
    case ReadResult::Failed:
      // An unreadable file gives no key; only a missing one is created.
      return std::nullopt;
    case ReadResult::Missing:
      break;
  }
  std::error_code ec;
  // Missing parent folders are created first; failing that, or failing the write, gives no key.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec || !ReplaceFile(path, Format(keyName, {}))) return std::nullopt;
  return RegistryKey(path, keyName, {});
}

std::optional<RegistryValue> RegistryKey::Query(const std::string& name) const {
  for (const auto& [n, v] : values_) {
    if (n == name) return v;
  }
  return std::nullopt;
}

bool RegistryKey::SetDword(const std::string& name, uint32_t value) {
  return SetValues({{name, RegistryValue{RegistryType::Dword, value, ""}}});
}

bool RegistryKey::SetString(const std::string& name, const std::string& value) {
  return SetValues({{name, RegistryValue{RegistryType::String, 0, value}}});
}

bool RegistryKey::SetValues(const Values& changes) {
  // Built with length 3 so the NUL is included. Any of these would split or end a line in the
  // file, so the change is refused before anything is written.
  const std::string lineBreaks("\r\n\0", 3);
  for (const auto& [name, value] : changes) {
    if (name.find_first_of(lineBreaks) != std::string::npos ||
        value.text.find_first_of(lineBreaks) != std::string::npos) {
      return false;
    }
  }
  Values values = values_;
  std::string text;
  // When the file cannot be read, the last known values are the base.
  if (ReadWholeFile(path_, text) == ReadResult::Ok) values = Parse(keyName_, text);
  for (const auto& [name, value] : changes) Put(values, name, value);
  if (!ReplaceFile(path_, Format(keyName_, values))) return false;
  // values_ changes only after the file has been replaced.
  values_ = std::move(values);
  return true;
}

}  // namespace platform
