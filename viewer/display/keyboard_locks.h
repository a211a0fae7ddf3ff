#pragma once

// The state of the keyboard's lock keys, as the kernel's keyboard LEDs show
// it (/sys/class/leds/*::capslock and the like). Where no LED is readable
// every key reads as off.
struct LockKeys {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  friend bool operator==(const LockKeys&, const LockKeys&) = default;
};

LockKeys ReadLockKeys();
