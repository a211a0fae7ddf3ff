/*
 * Computes the simulated furnace temperature and its raw pyrometer value. Curve folds time into
 * one repeating cycle of wait, exponential heating, a hold with a sine wobble, and exponential
 * cooling. NextRaw adds Gaussian noise and occasional spikes from the seeded generator, keeps the
 * state of a spike between calls, and converts the result with ToRaw.
 */
#include "tools/pyrosim/profile.h"

#include <cmath>

namespace pyrosim {
namespace {

constexpr double kWaitEnd = 60.0;
constexpr double kHeatEnd = 300.0;
constexpr double kHoldEnd = 600.0;
constexpr double kHeatTau = 60.0;
constexpr double kCoolTau = 70.0;
constexpr double kSpikeChance = 0.003;  // per sample
constexpr double kNoise = 1.5;          // standard deviation, degrees

}  // namespace

double FurnaceProfile::Curve(double t) {
  t = std::fmod(std::max(t, 0.0), kCycle);
  const double span = kHigh - kLow;
  if (t < kWaitEnd) return kLow;
  if (t < kHeatEnd) {
    // Normalised so that heating ends exactly at the hold temperature.
    const double full = 1 - std::exp(-(kHeatEnd - kWaitEnd) / kHeatTau);
    return kLow + span * (1 - std::exp(-(t - kWaitEnd) / kHeatTau)) / full;
  }
  if (t < kHoldEnd) return kHigh + 3.0 * std::sin(2 * M_PI * (t - kHeatEnd) / 45.0);
  // floor is the exponential's value at the cycle's end; subtracting it and scaling by 1 - floor
  // makes cooling end exactly at kLow, so the next cycle's wait starts without a jump.
  const double floor = std::exp(-(kCycle - kHoldEnd) / kCoolTau);
  return kLow + span * (std::exp(-(t - kHoldEnd) / kCoolTau) - floor) / (1 - floor);
}

unsigned FurnaceProfile::ToRaw(double celsius) {
  // 1450.0 °C gives 14500 + 2732 = 17232.
  const double raw = std::round(celsius * 10.0) + 2732.0;
  // Written as !(raw > 0) so that a NaN also yields 0.
  if (!(raw > 0)) return 0;
  if (raw > 65535) return 65535;
  return static_cast<unsigned>(raw);
}

unsigned FurnaceProfile::NextRaw(double t) {
  std::normal_distribution<double> noise(0.0, kNoise);
  double celsius = Curve(t) + noise(random_);
  // A new spike can start only when none is running; it lasts 1 to 3 samples, and each of them
  // adds the same height of 80 to 250 degrees.
  if (spikeLeft_ == 0 && std::uniform_real_distribution<double>(0, 1)(random_) < kSpikeChance) {
    spikeLeft_ = std::uniform_int_distribution<int>(1, 3)(random_);
    spikeHeight_ = std::uniform_real_distribution<double>(80, 250)(random_);
  }
  if (spikeLeft_ > 0) {
    --spikeLeft_;
    celsius += spikeHeight_;
  }
  return ToRaw(celsius);
}

}  // namespace pyrosim
