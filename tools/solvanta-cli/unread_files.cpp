/*
 * Finds the four-digit numbered data files in a folder that lie above a given number and names
 * them as compact ranges of data file names.
 */
#include "tools/solvanta-cli/unread_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "logformat/logformat.h"

namespace solvanta_cli {

std::vector<int> NumberedFilesAbove(const std::string& folder, int last) {
  std::vector<int> numbers;
  std::error_code ec;
  // An error opening or stepping the listing ends the loop, returning what was found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename();
    // Only names of exactly four digits pass, so stoi cannot throw and gives 0 to 9999.
    if (name.size() != 4 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    const int number = std::stoi(name);
    if (number > last) numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string NameRanges(const std::vector<int>& numbers) {
  std::string out;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += logformat::DataFileName(numbers[i]);
    if (j > i) {
      // Appended in two steps: GCC 12 takes "-" + a temporary for an
      // overlapping copy at -O3 (-Wrestrict) and fails the Release build.
      out += '-';
      out += logformat::DataFileName(numbers[j]);
    }
    i = j + 1;
  }
  return out;
}

}  // namespace solvanta_cli
