#pragma once

// The state of the keyboard's lock keys: the X server's keyboard indicators
// where the program runs on X11, else the kernel's keyboard LEDs
// (/sys/class/leds/*::capslock and the like). Where neither is readable
// every key reads as off.
struct LockKeys {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  friend bool operator==(const LockKeys&, const LockKeys&) = default;
};

LockKeys ReadLockKeys();
