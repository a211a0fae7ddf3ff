#include "monitor/core/feed/feed_address.h"

namespace monitor::feed {

std::optional<FeedAddress> ParseFeedAddress(const std::string& url, std::string& error) {
  FeedAddress address;
  std::string rest;
  if (url.starts_with("mqtt://")) {
    rest = url.substr(7);
    address.port = 1883;
  } else if (url.starts_with("mqtts://")) {
    rest = url.substr(8);
    address.tls = true;
    address.port = 8883;
  } else {
    error = "the feed's address must start with mqtt:// or mqtts://";
    return std::nullopt;
  }
  const size_t slash = rest.find('/');
  std::string hostPort = rest.substr(0, slash);
  address.topic = slash == std::string::npos ? "" : rest.substr(slash + 1);
  if (address.topic.empty()) {
    error = "the feed's address names no topic (mqtt://HOST[:PORT]/TOPIC)";
    return std::nullopt;
  }
  if (address.topic.find_first_of("+#") != std::string::npos) {
    error = "the feed's topic must not hold + or #";
    return std::nullopt;
  }
  // A bracketed IPv6 address keeps its colons.
  size_t colon = std::string::npos;
  if (hostPort.starts_with('[')) {
    const size_t close = hostPort.find(']');
    if (close == std::string::npos) {
      error = "the feed's host has no closing ]";
      return std::nullopt;
    }
    // For [::1]:1884 the host is ::1, and colon points at the character after ].
    address.host = hostPort.substr(1, close - 1);
    if (close + 1 < hostPort.size()) {
      if (hostPort[close + 1] != ':') {
        error = "the feed's host is followed by something other than a port";
        return std::nullopt;
      }
      colon = close + 1;
    }
  } else {
    // Without brackets the last colon splits host and port: h:1884 gives host h, and with no colon
    // substr keeps the whole text as host.
    colon = hostPort.rfind(':');
    address.host = hostPort.substr(0, colon);
  }
  if (address.host.empty()) {
    error = "the feed's address names no host";
    return std::nullopt;
  }
  if (colon != std::string::npos) {
    const std::string port = hostPort.substr(colon + 1);
    int value = 0;
    // At most five digits keeps value well inside int. A non-digit still feeds the sum but clears
    // digits, so that port is refused.
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port) {
      digits = digits && c >= '0' && c <= '9';
      value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > 65535) {
      error = "the feed's port must be a number from 1 to 65535";
      return std::nullopt;
    }
    address.port = value;
  }
  return address;
}

}  // namespace monitor::feed
