#pragma once
#include <optional>
#include <string>

namespace monitor::feed {

// Where the live feed goes: mqtt://HOST[:PORT]/TOPIC, or mqtts:// for TLS.
struct FeedAddress {
  bool tls = false;
  std::string host;
  int port = 0;  // 1883, or 8883 with TLS, unless given
  std::string topic;
};

// Nothing, with the reason in error, for another scheme, an empty host or
// topic, a port outside 1..65535, or a topic with the wildcards + or #.
std::optional<FeedAddress> ParseFeedAddress(const std::string& url, std::string& error);

}  // namespace monitor::feed
