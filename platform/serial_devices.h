#pragma once
#include <string>
#include <vector>

namespace platform {

// The serial devices present under devRoot (normally /dev), in the order a
// user looks for them: the adapters' stable links in serial/by-id, by name;
// then ttyUSB* and ttyACM*, by number; then the ttyS* that a port answers
// behind. A link whose device has gone is left out.
std::vector<std::string> ListSerialDevices(const std::string& devRoot = "/dev");

}  // namespace platform
