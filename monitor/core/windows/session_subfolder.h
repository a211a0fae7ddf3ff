#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/system_time.h"

namespace monitor {

// Names for a new recording session's subfolder: the date as YYMMDD, a letter
// A to Z and a digit 0 to 9, the next pair after the highest one already used
// in the folder that day (260 names a day).

// The name shown when all 260 names of the day are taken.
inline constexpr const char* kNoSubfolderLeft = "******";
// The name shown when the folder could not be searched.
inline constexpr const char* kSubfolderSearchFailed = "ERROR";

struct SubfolderProposal {
  std::string name;
  // The "into a subfolder" box is enabled again, or cleared and disabled.
  bool boxEnabled = true;
};

// "%02d%02d%02d" of year modulo 100, month and day.
std::string SessionDatePrefix(const platform::SystemTime& date);

// The proposal for a folder whose entries (files and folders) are `names`;
// nullopt when the folder could not be searched.
SubfolderProposal ProposeSubfolder(const std::optional<std::vector<std::string>>& names,
                                   const platform::SystemTime& date);

// Names of the entries of dir that start with prefix; nullopt when dir cannot be read.
std::optional<std::vector<std::string>> EntriesStartingWith(const std::string& dir,
                                                            const std::string& prefix);

}  // namespace monitor
