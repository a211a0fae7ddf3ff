#include "viewer/display/keyboard_locks.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool Lit(const std::filesystem::path& led) {
  std::ifstream in(led / "brightness");
  int value = 0;
  return (in >> value) && value > 0;
}

}  // namespace

LockKeys ReadLockKeys() {
  LockKeys keys;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/sys/class/leds", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EndsWith(name, "::capslock")) keys.caps = keys.caps || Lit(it->path());
    else if (EndsWith(name, "::numlock")) keys.num = keys.num || Lit(it->path());
    else if (EndsWith(name, "::scrolllock")) keys.scroll = keys.scroll || Lit(it->path());
  }
  return keys;
}
