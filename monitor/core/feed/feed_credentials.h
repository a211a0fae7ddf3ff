#pragma once
#include <optional>
#include <string>

namespace monitor::feed {

struct Credentials {
  std::string user;
  std::string password;
};

// Reads a credentials file: the user name on the first line, the password on
// the second (line ends LF or CR LF). Refused, with the reason in error, when
// it is not a regular file, when its group or other users may read it (the
// password would not be secret), or when it has no user name.
std::optional<Credentials> ReadCredentials(const std::string& path, std::string& error);

}  // namespace monitor::feed
