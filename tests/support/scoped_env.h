#pragma once
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

// Sets the time zone for the scope of a test (TZ and tzset), then puts it back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Switches the process's numeric locale (where a decimal comma would show),
// then back to "C". ok() tells whether the locale exists on this machine.
class ScopedNumericLocale {
 public:
  explicit ScopedNumericLocale(const char* name) : ok_(std::setlocale(LC_ALL, name) != nullptr) {}
  ~ScopedNumericLocale() { std::setlocale(LC_ALL, "C"); }
  bool ok() const { return ok_; }
  ScopedNumericLocale(const ScopedNumericLocale&) = delete;
  ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

 private:
  bool ok_;
};

}  // namespace testing_support
