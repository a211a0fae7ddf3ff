#pragma once
#include "platform/system_time.h"

// One time-stamped temperature, the same record in both programs: the local
// date-time of the reading and the temperature in degrees Celsius.
struct Reading {
  platform::SystemTime time;
  double temperature = 0.0;

  friend bool operator==(const Reading&, const Reading&) = default;
};
