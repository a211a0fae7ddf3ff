/*
 * Reads the lock keys from the LEDs under /sys/class/leds; a key is on when any LED whose name
 * ends in its suffix has a brightness above zero.
 */
#include "viewer/display/keyboard_locks.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A missing or unreadable brightness file counts as off.
bool Lit(const std::filesystem::path& led) {
  std::ifstream in(led / "brightness");
  int value = 0;
  return (in >> value) && value > 0;
}

}  // namespace

LockKeys ReadLockKeys() {
  LockKeys keys;
  std::error_code ec;
  // An error while listing ends the scan, keeping what was found so far.
  for (std::filesystem::directory_iterator it("/sys/class/leds", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with("::capslock")) keys.caps = keys.caps || Lit(it->path());
    else if (name.ends_with("::numlock")) keys.num = keys.num || Lit(it->path());
    else if (name.ends_with("::scrolllock")) keys.scroll = keys.scroll || Lit(it->path());
  }
  return keys;
}
