#pragma once
#include <cstdint>
#include <random>

namespace pyrosim {

// A furnace run seen by a pyrometer, repeated every cycle: a short wait at
// the low temperature, heating, a hold with a slow wobble, cooling. Each
// sample adds measurement noise and, now and then, a short spike.
class FurnaceProfile {
 public:
  static constexpr double kLow = 620.0;    // degrees Celsius
  static constexpr double kHigh = 1450.0;  // degrees Celsius
  static constexpr double kCycle = 900.0;  // seconds

  explicit FurnaceProfile(uint64_t seed) : random_(seed) {}

  // The smooth curve at t seconds from the start.
  static double Curve(double t);
  // The next sample at t seconds: curve, noise and spikes, as a raw value.
  unsigned NextRaw(double t);
  // Raw value of a temperature: round(10 * celsius) + 2732, within 0 to 65535.
  static unsigned ToRaw(double celsius);

 private:
  std::mt19937_64 random_;
  int spikeLeft_ = 0;
  double spikeHeight_ = 0;
};

}  // namespace pyrosim
