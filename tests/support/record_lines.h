#pragma once
// The session record's lines ("YYYY-MM-DD HH:MM:SS Quorrel: <text>"), checked
// without std::regex, which GCC 12 warns about under the address sanitizer.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The texts after the time stamp and program name, one per line of the
// record; a line of any other form gives "?" followed by the whole line.
inline std::vector<std::string> RecordTexts(std::string_view record) {
  constexpr std::string_view kStamp = "9999-99-99 99:99:99 Quorrel: ";
  std::vector<std::string> texts;
  while (!record.empty()) {
    const size_t end = record.find('\n');
    const std::string_view line = record.substr(0, end);
    record = end == std::string_view::npos ? std::string_view{} : record.substr(end + 1);
    bool stamped = line.size() >= kStamp.size();
    for (size_t i = 0; stamped && i < kStamp.size(); ++i) {
      stamped =
          kStamp[i] == '9' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == kStamp[i];
    }
    texts.push_back(stamped ? std::string(line.substr(kStamp.size())) : "?" + std::string(line));
  }
  return texts;
}

}  // namespace testing_support
