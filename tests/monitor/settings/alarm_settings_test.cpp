// The alarm limits among the settings: what a typed or stored limit reads
// as, which pairs are refused, and the values beside the six in the key.
#include "monitor/core/settings/alarm_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "monitor/core/settings/settings_store.h"
#include "platform/registry_file.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/temp_dir.h"

namespace monitor {

namespace {

TEST(AlarmSettings, LimitTextsAndPairs) {
  struct Text {
    const char* typed;
    bool ok;
    std::optional<double> limit;
  };
  const Text texts[] = {
      {"", true, std::nullopt}, {"  \t", true, std::nullopt}, {"1200", true, 1200.0},
      {" 950.5 ", true, 950.5}, {"950,5", true, 950.5},       {"-20", true, -20.0},
      {"12OO", false, {}},      {"1e3", true, 1000.0},        {"inf", false, {}},
      {"nan", false, {}},       {"1200 °C", false, {}},       {"0x10", false, {}},
  };
  for (const Text& t : texts) {
    std::optional<double> limit = 7.0;
    EXPECT_EQ(settings::ParseLimitText(t.typed, limit), t.ok) << t.typed;
    if (t.ok) {
      EXPECT_EQ(limit, t.limit) << t.typed;
    }
  }
  EXPECT_EQ(settings::LimitText(1234.5), "1234.5");
  EXPECT_EQ(settings::LimitText(std::nullopt), "");

  EXPECT_EQ(settings::CheckAlarmLimits({1000.0, 500.0}), "");
  EXPECT_EQ(settings::CheckAlarmLimits({std::nullopt, 500.0}), "");
  EXPECT_NE(settings::CheckAlarmLimits({500.0, 500.0}), "");  // no room between them
  EXPECT_NE(settings::CheckAlarmLimits({400.0, 500.0}), "");
  EXPECT_NE(settings::CheckAlarmLimits({-300.0, std::nullopt}), "");  // below absolute zero
}

TEST(AlarmSettings, StoredBesideTheSixAndReadBack) {
  testing_support::TempDir dir;
  testing_support::ScopedEnvVar xdg("XDG_CONFIG_HOME", dir.Path("config").c_str());
  EXPECT_FALSE(settings::ReadAlarmSettings().Any());  // nothing stored: no limits
  ASSERT_TRUE(settings::WriteAlarmSettings({1250.5, std::nullopt}));
  EXPECT_EQ(settings::ReadAlarmSettings(), (logformat::AlarmLimits{1250.5, std::nullopt}));
  auto key = platform::RegistryKey::Open(settings::RegistryPath(), settings::kRegistryKeyName);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->Query("AlarmHigh")->text, "1250.5");
  EXPECT_EQ(key->Query("AlarmLow")->text, "");
  // A pair edited by hand into one that cannot work is no limit, not a wrong one.
  ASSERT_TRUE(key->SetString("AlarmLow", "2000"));
  EXPECT_FALSE(settings::ReadAlarmSettings().Any());
  ASSERT_TRUE(key->SetString("AlarmLow", "junk"));
  EXPECT_EQ(settings::ReadAlarmSettings(), (logformat::AlarmLimits{1250.5, std::nullopt}));
}

}  // namespace

}  // namespace monitor
