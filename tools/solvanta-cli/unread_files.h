#pragma once
#include <string>
#include <vector>

namespace solvanta_cli {

// The numbers of the numbered data files ("0000" to "9999") in folder above
// last, in ascending order; empty when the folder cannot be listed.
std::vector<int> NumberedFilesAbove(const std::string& folder, int last);

// Numbers in ascending order as data file names, runs joined:
// {4, 5, 6, 9} gives "0004-0006, 0009".
std::string NameRanges(const std::vector<int>& numbers);

}  // namespace solvanta_cli
