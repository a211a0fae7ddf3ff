// The feed's pure parts: the message, the address, the credentials file and
// the bounded queue.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "monitor/core/feed/feed_address.h"
#include "monitor/core/feed/feed_credentials.h"
#include "monitor/core/feed/feed_payload.h"
#include "monitor/core/feed/feed_queue.h"
#include "tests/support/temp_dir.h"

namespace testing_support {
namespace {

using platform::MakeSystemTime;

// The payload's offset is the local time minus the given seconds: 04:50:57 against 03:50:57 gives
// +01:00, and 09:20:57 gives +05:30. Milliseconds are padded to three digits, so 5 prints as
// ".005".
TEST(FeedPayload, LocalTimeWithOffsetAndMilliseconds) {
  struct Case {
    platform::SystemTime local;
    platform::CalendarTime seconds;
    double temperature;
    const char* payload;
  };
  // 2026-12-17T03:50:57Z is 1797479457.
  const Case cases[] = {
      {MakeSystemTime(2026, 12, 17, 4, 50, 57, 250), 1797479457, 618.3,
       R"({"time":"2026-12-17T04:50:57.250+01:00","temperature":618.3})"},
      {MakeSystemTime(2026, 12, 16, 22, 50, 57, 5), 1797479457, (2732 - 2732) * 0.1,
       R"({"time":"2026-12-16T22:50:57.005-05:00","temperature":0.0})"},
      {MakeSystemTime(2026, 12, 17, 9, 20, 57, 999), 1797479457, (0 - 2732) * 0.1,
       R"({"time":"2026-12-17T09:20:57.999+05:30","temperature":-273.2})"},
      {MakeSystemTime(2026, 12, 17, 3, 50, 57, 0), 1797479457, (0xFFFF - 2732) * 0.1,
       R"({"time":"2026-12-17T03:50:57.000+00:00","temperature":6280.3})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(monitor::feed::ReadingPayload(c.local, c.seconds, c.temperature), c.payload);
  }
  EXPECT_STREQ(monitor::feed::StatusOf(true, false), "recording");
  // "device lost" outranks any alarm, and "stopped" outranks both, as the alarm cases below show.
  EXPECT_STREQ(monitor::feed::StatusOf(true, true), "device lost");
  EXPECT_STREQ(monitor::feed::StatusOf(false, true), "stopped");
  EXPECT_STREQ(monitor::feed::StatusOf(true, false, monitor::feed::AlarmState::High), "alarm high");
  EXPECT_STREQ(monitor::feed::StatusOf(true, false, monitor::feed::AlarmState::Low), "alarm low");
  EXPECT_STREQ(monitor::feed::StatusOf(true, true, monitor::feed::AlarmState::High), "device lost");
  EXPECT_STREQ(monitor::feed::StatusOf(false, false, monitor::feed::AlarmState::High), "stopped");
}

TEST(FeedAddress, SchemesHostsPortsAndTopics) {
  struct Good {
    const char* url;
    bool tls;
    const char* host;
    int port;
    const char* topic;
  };
  const Good goods[] = {
      {"mqtt://broker/plant/furnace1", false, "broker", 1883, "plant/furnace1"},
      {"mqtts://broker.example:8884/f1", true, "broker.example", 8884, "f1"},
      {"mqtts://10.0.0.5/f1", true, "10.0.0.5", 8883, "f1"},
      {"mqtt://[::1]:1999/f1", false, "::1", 1999, "f1"},
  };
  for (const Good& g : goods) {
    std::string error;
    const auto address = monitor::feed::ParseFeedAddress(g.url, error);
    ASSERT_TRUE(address) << g.url << ": " << error;
    EXPECT_EQ(address->tls, g.tls);
    EXPECT_EQ(address->host, g.host);
    EXPECT_EQ(address->port, g.port);
    EXPECT_EQ(address->topic, g.topic);
  }
  // These are rejected: a wrong scheme, a missing or empty topic, an empty host, port 0, a port
  // above 65535, a port that is not a number, a topic with a # or + wildcard, and an unclosed
  // bracket.
  for (const char* bad :
       {"http://broker/t", "mqtt://broker", "mqtt://broker/", "mqtt:///t", "mqtt://b:0/t", "mqtt://b:65536/t",
        "mqtt://b:x/t", "mqtt://b/plant/#", "mqtt://b/+/t", "mqtt://[::1/t"}) {
    std::string error;
    EXPECT_FALSE(monitor::feed::ParseFeedAddress(bad, error)) << bad;
    // Every rejection must also leave an explanation in error.
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(FeedCredentials, OwnerOnlyFileWithUserAndPassword) {
  TempDir dir;
  const std::string path = dir.Path("credentials");
  // The first line is the user and the second the password. The \r of a CRLF ending is dropped,
  // and the inner space of the password is kept.
  WriteFileBytes(path, "station1\r\ns3cr3t pass\n");
  std::string error;
  ::chmod(path.c_str(), 0640);
  EXPECT_FALSE(monitor::feed::ReadCredentials(path, error));
  EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
  ::chmod(path.c_str(), 0604);
  EXPECT_FALSE(monitor::feed::ReadCredentials(path, error));
  ::chmod(path.c_str(), 0600);
  const auto credentials = monitor::feed::ReadCredentials(path, error);
  ASSERT_TRUE(credentials) << error;
  EXPECT_EQ(credentials->user, "station1");
  EXPECT_EQ(credentials->password, "s3cr3t pass");

  // An empty first line means no user, so the file is refused.
  WriteFileBytes(path, "\nno user\n");
  EXPECT_FALSE(monitor::feed::ReadCredentials(path, error));
  EXPECT_FALSE(monitor::feed::ReadCredentials(dir.Path("missing"), error));
  // A directory in place of the file is refused too.
  EXPECT_FALSE(monitor::feed::ReadCredentials(dir.path(), error));
}

TEST(FeedQueue, KeepsOrderAndDropsTheOldestPastItsBound) {
  monitor::feed::FeedQueue queue(3);
  // With a bound of 3, pushing sequences 1 to 5 drops 1 and 2 and keeps 3, 4 and 5.
  for (int i = 1; i <= 5; ++i) queue.Push({{}, static_cast<double>(i)}, i);
  EXPECT_EQ(queue.Size(), 3u);
  // TakeDropped returns the count since its last call and resets it to zero.
  EXPECT_EQ(queue.TakeDropped(), 2u);
  EXPECT_EQ(queue.TakeDropped(), 0u);
  // The sender looked at the oldest; the producer drops it meanwhile: the
  // sender's removal must not take the next one.
  const auto front = queue.Front();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->reading.temperature, 3.0);
  // Pushing 6 drops 3, the very item the sender holds, so PopFront(3) below matches nothing and 4
  // stays at the front.
  queue.Push({{}, 6.0}, 6);
  queue.PopFront(front->sequence);
  EXPECT_EQ(queue.Front()->reading.temperature, 4.0);
  queue.PopFront(queue.Front()->sequence);
  EXPECT_EQ(queue.Front()->reading.temperature, 5.0);
  // After that, 5 and 6 remain.
  EXPECT_EQ(queue.Size(), 2u);
}

}  // namespace
}  // namespace testing_support
