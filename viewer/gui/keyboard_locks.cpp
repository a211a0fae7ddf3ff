/*
 * Reads the Caps, Num and Scroll Lock states: ReadLockKeys tries the X server's named indicators
 * first and scans the kernel's LED directory when there is no X display or the server knows none
 * of the three names.
 */
#include "viewer/gui/keyboard_locks.h"

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <X11/XKBlib.h>

namespace {

// A LED counts as lit when its brightness file holds a number above zero; a missing or unreadable
// file reads as off.
bool Lit(const std::filesystem::path& led) {
  std::ifstream in(led / "brightness");
  int value = 0;
  return (in >> value) && value > 0;
}

LockKeys ReadLeds() {
  LockKeys keys;
  std::error_code ec;
  // The error_code overloads end the scan on a missing directory or a failed step instead of
  // throwing. Several LEDs can share a suffix, and a key is on when any of them is lit.
  for (std::filesystem::directory_iterator it("/sys/class/leds", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with("::capslock"))
      keys.caps = keys.caps || Lit(it->path());
    else if (name.ends_with("::numlock"))
      keys.num = keys.num || Lit(it->path());
    else if (name.ends_with("::scrolllock"))
      keys.scroll = keys.scroll || Lit(it->path());
  }
  return keys;
}

// The X server's own indicators, which follow the keyboard of the session
// (remote and virtual ones included); nothing without an X display.
std::optional<LockKeys> ReadX11Indicators() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (display == nullptr) return std::nullopt;
  // Returns whether the server knows the indicator; only then is `on` written, so an unknown name
  // leaves its key off.
  const auto lit = [display](const char* name, bool& on) {
    Bool state = False;
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr)) {
      return false;
    }
    on = state;
    return true;
  };
  LockKeys keys;
  // Bitwise | rather than || so all three lookups run even after one succeeds.
  const bool any = lit("Caps Lock", keys.caps) | lit("Num Lock", keys.num) | lit("Scroll Lock", keys.scroll);
  if (!any) return std::nullopt;
  return keys;
}

}  // namespace

LockKeys ReadLockKeys() {
  if (const std::optional<LockKeys> keys = ReadX11Indicators()) return *keys;
  return ReadLeds();
}
