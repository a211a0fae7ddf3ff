// The live feed end to end: quorrel-record recording the simulated
// pyrometer and sending to a real broker (Debian's mosquitto) that a test
// subscriber listens to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "monitor/core/feed/feed_payload.h"
#include "monitor/core/feed/mqtt_feed.h"
#include "platform/c_numbers.h"
#include "tests/monitor/feed/mqtt_broker.h"
#include "tests/monitor/station/station_world.h"
#include "tests/monitor/ui/log_check.h"
#include "tests/support/pyrosim_process.h"

namespace testing_support {
namespace {

using namespace std::chrono_literals;
using Messages = std::vector<Subscriber::Message>;

const std::string kTopic = "plant/furnace1";

// A reading's message read back: local time in milliseconds and the temperature.
struct FedReading {
  int64_t ms = 0;
  double temperature = 0;
};

std::optional<FedReading> ParsePayload(const std::string& payload) {
  // {"time":"2026-12-17T04:50:57.250+01:00","temperature":618.3}
  const std::string head = "{\"time\":\"";
  const std::string middle = "\",\"temperature\":";
  if (!payload.starts_with(head) || payload.size() < head.size() + 29 + middle.size() + 2 ||
      payload.compare(head.size() + 29, middle.size(), middle) != 0 || !payload.ends_with("}")) {
    return std::nullopt;
  }
  const std::string t = payload.substr(head.size(), 29);
  int y, mo, d, h, mi, s, ms, oh, om;
  char sign;
  if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c%2d:%2d", &y, &mo, &d, &h, &mi, &s, &ms, &sign,
                  &oh, &om) != 10) {
    return std::nullopt;
  }
  const std::optional<int64_t> local = LocalMilliseconds(platform::MakeSystemTime(y, mo, d, h, mi, s, ms));
  if (!local) return std::nullopt;
  const std::string number = payload.substr(head.size() + 29 + middle.size());
  return FedReading{*local, platform::Atof(number.substr(0, number.size() - 1))};
}

std::vector<FedReading> ReadingsOf(const Messages& messages) {
  std::vector<FedReading> out;
  for (const auto& m : messages) {
    if (m.topic != kTopic) continue;
    const std::optional<FedReading> r = ParsePayload(m.payload);
    EXPECT_TRUE(r) << "a message in another form: " << m.payload;
    if (r) out.push_back(*r);
  }
  return out;
}

std::vector<std::string> StatusesOf(const Messages& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) {
    if (m.topic == kTopic + "/status") out.push_back(m.payload);
  }
  return out;
}

bool LastStatusIs(const Messages& messages, const std::string& status) {
  const std::vector<std::string> statuses = StatusesOf(messages);
  return !statuses.empty() && statuses.back() == status;
}

// Every reading in the log folder arrived exactly once, in order, and
// nothing else did.
void ExpectReceivedAsRecorded(const std::vector<LoggedReading>& recorded,
                              const std::vector<FedReading>& received) {
  ASSERT_FALSE(recorded.empty());
  for (size_t i = 0; i < std::min(received.size(), recorded.size()); ++i) {
    if (std::abs(received[i].ms - recorded[i].ms) > 1 ||
        std::abs(received[i].temperature - platform::Atof(recorded[i].temperature)) > 0.051) {
      std::string around;
      for (size_t k = i > 3 ? i - 3 : 0; k < i + 4 && k < received.size() && k < recorded.size(); ++k) {
        around += "\n  " + std::to_string(k) + ": received " + std::to_string(received[k].ms) + " " +
                  std::to_string(received[k].temperature) + ", recorded " + std::to_string(recorded[k].ms) +
                  " " + recorded[k].temperature;
      }
      ADD_FAILURE() << "reading " << i << " differs" << around;
      break;
    }
  }
  ASSERT_EQ(received.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) {
    ASSERT_LE(std::abs(received[i].ms - recorded[i].ms), 1) << "reading " << i;
    ASSERT_NEAR(received[i].temperature, platform::Atof(recorded[i].temperature), 0.051) << "reading " << i;
  }
}

// User and system time of a process so far, from /proc.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The broker stopped for ten seconds in the middle of a recording: the
// recorder goes on, and every reading recorded reaches the subscriber once
// and in order when the broker is back. SIGKILL leaves "offline" behind.
TEST(MqttFeed, EveryReadingOnceAndInOrderAcrossABrokerRestart) {
  TempDir dir;
  MqttBroker broker(dir.path());
  Subscriber subscriber(broker.Port(), kTopic);
  ASSERT_TRUE(subscriber.WaitSubscribed(20000));
  const StationWorld world(dir.Path("world"));
  PyrosimProcess sim({"--rate", "10"});
  const std::string url = "mqtt://127.0.0.1:" + std::to_string(broker.Port()) + "/" + kTopic;
  auto recorder =
      world.Run({"--device", sim.Device(), "--interval", "1", "--folder", world.Log(), "--mqtt", url});
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "recording"); }, 30000))
      << recorder->Output();
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return ReadingsOf(m).size() >= 10; }, 30000));
  // Readings go out once a second: stopped between two of those, no message
  // is on its way either side, which QoS 1 would deliver twice after the
  // restart (the broker resends what the subscriber had not acknowledged).
  std::this_thread::sleep_for(300ms);
  broker.Stop();
  const double cpuBefore = CpuSeconds(recorder->Pid());
  std::this_thread::sleep_for(10s);
  // Waiting for the broker costs next to nothing: no thread spins meanwhile.
  EXPECT_LT(CpuSeconds(recorder->Pid()) - cpuBefore, 1.5);
  // Nothing held up meanwhile: the saves went on.
  EXPECT_TRUE(recorder->WaitForOutput("cannot reach the broker", 1000)) << recorder->Output();
  const size_t filesWhileDown = DataFileNames(world.Log()).size();
  broker.Start();
  // Connected a second time.
  const auto reconnected = [&] {
    const std::string output = recorder->Output();
    const size_t first = output.find("feed: connected to");
    return first != std::string::npos && output.find("feed: connected to", first + 1) != std::string::npos;
  };
  for (int i = 0; i < 300 && !reconnected(); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(reconnected()) << recorder->Output();
  std::this_thread::sleep_for(3s);
  EXPECT_GE(DataFileNames(world.Log()).size(), filesWhileDown + 2);

  recorder->Signal(SIGTERM);
  const int status = recorder->Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << recorder->Output();
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "stopped"); }, 20000))
      << recorder->Output();
  ExpectReceivedAsRecorded(LoadWithViewer(world.Log()), ReadingsOf(subscriber.Messages()));

  // Killed without a word: the broker gives its last will.
  auto killed =
      world.Run({"--device", sim.Device(), "--interval", "1", "--folder", world.Log(), "--mqtt", url});
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "recording"); }, 30000))
      << killed->Output();
  killed->Signal(SIGKILL);
  killed->Wait(20000);
  EXPECT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "offline"); }, 20000))
      << ::testing::PrintToString(StatusesOf(subscriber.Messages()));
  sim.Stop();
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

// TLS with a CA of the test's own and the broker's user name and password
// from a file only its owner may read.
TEST(MqttFeed, TlsWithTestCaAndCredentialsFile) {
  TempDir dir;
  const std::string d = dir.path();
  // A CA and a server certificate for 127.0.0.1 and localhost, made now.
  ASSERT_EQ(
      Shell("cd " + d +
            " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj '/CN=Quorrel test CA' -keyout ca.key -out ca.crt 2>/dev/null"
            " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=localhost' "
            "-keyout server.key -out server.csr 2>/dev/null"
            " && printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\\n' > server.ext"
            " && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 "
            "-extfile server.ext -out server.crt 2>/dev/null"
            " && mosquitto_passwd -c -b passwd station1 's3cr3t pass' 2>/dev/null"
            " && chmod 644 server.key passwd"),
      0);
  MqttBroker broker(d, "cafile " + d + "/ca.crt\ncertfile " + d + "/server.crt\nkeyfile " + d +
                           "/server.key\nallow_anonymous false\npassword_file " + d + "/passwd\n");
  const Subscriber::Tls tls{d + "/ca.crt", "station1", "s3cr3t pass"};
  Subscriber subscriber(broker.Port(), kTopic, &tls);
  ASSERT_TRUE(subscriber.WaitSubscribed(20000)) << broker.Log();

  const StationWorld world(dir.Path("world"));
  const std::string credentials = d + "/credentials";
  WriteFileBytes(credentials, "station1\ns3cr3t pass\n");
  PyrosimProcess sim({"--rate", "10"});
  const std::string url = "mqtts://127.0.0.1:" + std::to_string(broker.Port()) + "/" + kTopic;
  const std::vector<std::string> args = {
      "--device", sim.Device(), "--interval", "1",           "--folder",           world.Log(),
      "--mqtt",   url,          "--mqtt-ca",  d + "/ca.crt", "--mqtt-credentials", credentials};

  // Readable by others: refused before anything starts.
  ::chmod(credentials.c_str(), 0644);
  auto refused = world.Run(args);
  const int refusedStatus = refused->Wait(30000);
  EXPECT_TRUE(WIFEXITED(refusedStatus) && WEXITSTATUS(refusedStatus) == 1) << refused->Output();
  EXPECT_NE(refused->Output().find("chmod 600"), std::string::npos) << refused->Output();
  EXPECT_FALSE(std::filesystem::exists(world.Log()));

  ::chmod(credentials.c_str(), 0600);
  auto recorder = world.Run(args);
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return ReadingsOf(m).size() >= 20; }, 30000))
      << recorder->Output() << broker.Log();
  recorder->Signal(SIGTERM);
  const int status = recorder->Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << recorder->Output();
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "stopped"); }, 20000));
  sim.Stop();
  EXPECT_EQ(StatusesOf(subscriber.Messages()).front(), "recording");
  ExpectReceivedAsRecorded(LoadWithViewer(world.Log()), ReadingsOf(subscriber.Messages()));
}

// The monitor takes the feed from its settings file ("MqttUrl" beside the
// others): Quorrel --start records and sends, and SIGTERM leaves "stopped".
TEST(MqttFeed, TheMonitorSendsWhatItsSettingsName) {
  TempDir dir;
  MqttBroker broker(dir.path());
  Subscriber subscriber(broker.Port(), kTopic);
  ASSERT_TRUE(subscriber.WaitSubscribed(20000));
  const StationWorld world(dir.Path("world"));
  std::filesystem::create_directories(world.root + "/config/Quorrel");
  std::filesystem::create_directories(world.Log());
  PyrosimProcess sim({"--rate", "10"});
  WriteFileBytes(world.root + "/config/Quorrel/Quorrel.reg",
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n\"TimeBetweenSaving\"=dword:00000001\n"
                 "\"SavingPath\"=\"" +
                     world.Log() + "\"\n\"DevicePath1\"=\"" + sim.Device() +
                     "\"\n\"MqttUrl\"=\"mqtt://127.0.0.1:" + std::to_string(broker.Port()) + "/" + kTopic +
                     "\"\n\n");
  std::vector<std::pair<std::string, std::string>> env = world.Environment();
  for (auto& [name, value] : env) {
    if (name == "QT_QPA_PLATFORM") value = "offscreen";
  }
  ChildProcess monitor({QUORREL_PATH, "--start"}, world.root, env, world.root + "/output");
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return ReadingsOf(m).size() >= 20; }, 30000))
      << monitor.Output();
  EXPECT_EQ(StatusesOf(subscriber.Messages()).back(), "recording");
  monitor.Signal(SIGTERM);
  const int status = monitor.Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "stopped"); }, 20000));
  sim.Stop();
  ExpectReceivedAsRecorded(LoadWithViewer(world.Log()), ReadingsOf(subscriber.Messages()));
}

// A high limit in the monitor's settings crossed by the pyrometer: the
// retained status says so, the limits file holds it, stderr records it.
TEST(MqttFeed, TheMonitorPublishesACrossedLimitAsItsStatus) {
  TempDir dir;
  MqttBroker broker(dir.path());
  Subscriber subscriber(broker.Port(), kTopic);
  ASSERT_TRUE(subscriber.WaitSubscribed(20000));
  const StationWorld world(dir.Path("world"));
  std::filesystem::create_directories(world.root + "/config/Quorrel");
  std::filesystem::create_directories(world.Log());
  PyrosimProcess sim({"--rate", "10", "--constant", "12732"});  // 1000.0 °C
  WriteFileBytes(world.root + "/config/Quorrel/Quorrel.reg",
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n\"SavingPath\"=\"" + world.Log() +
                     "\"\n\"DevicePath1\"=\"" + sim.Device() +
                     "\"\n\"AlarmHigh\"=\"990\"\n\"MqttUrl\"=\"mqtt://127.0.0.1:" +
                     std::to_string(broker.Port()) + "/" + kTopic + "\"\n\n");
  std::vector<std::pair<std::string, std::string>> env = world.Environment();
  for (auto& [name, value] : env) {
    if (name == "QT_QPA_PLATFORM") value = "offscreen";
  }
  ChildProcess monitor({QUORREL_PATH, "--start"}, world.root, env, world.root + "/output");
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "alarm high"); }, 30000))
      << monitor.Output();
  EXPECT_EQ(ReadFileBytes(world.Log() + "/limits"), "high 990\n");
  monitor.Signal(SIGTERM);
  const int status = monitor.Wait(30000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "stopped"); }, 20000));
  sim.Stop();
  EXPECT_NE(monitor.Output().find("alarm: temperature 1000.0 °C above the high limit 990 °C"),
            std::string::npos)
      << monitor.Output();
}

// The feed in this process, for the thread sanitizer: readings published
// while the broker is away wait in the queue; past its bound the oldest go,
// and the rest arrive in order once the broker is there.
TEST(MqttFeed, QueueBoundWhileTheBrokerIsAway) {
  TempDir dir;
  MqttBroker broker(dir.path());
  Subscriber subscriber(broker.Port(), kTopic);
  ASSERT_TRUE(subscriber.WaitSubscribed(20000));
  broker.Stop();

  monitor::feed::MqttFeed::Config config;
  config.address = {false, "127.0.0.1", broker.Port(), kTopic};
  config.capacity = 10;
  auto sender = std::make_unique<monitor::feed::MqttFeed>(config);
  sender->SetStatus(monitor::feed::kStatusRecording);
  for (int i = 0; i < 25; ++i) {
    Reading r;
    r.time = platform::MakeSystemTime(2026, 12, 17, 4, 50, i, 0);
    r.temperature = 600.0 + i;
    sender->Publish(r, 1797479400 + i);
  }
  EXPECT_EQ(sender->Queued(), 10u);
  broker.Start();
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return ReadingsOf(m).size() >= 10; }, 30000));
  sender->SetStatus(monitor::feed::kStatusStopped);
  sender->Finish(std::chrono::seconds(10));
  ASSERT_TRUE(subscriber.WaitFor([](const Messages& m) { return LastStatusIs(m, "stopped"); }, 20000));
  const std::vector<FedReading> received = ReadingsOf(subscriber.Messages());
  ASSERT_EQ(received.size(), 10u);
  for (size_t i = 0; i < received.size(); ++i)
    EXPECT_EQ(received[i].temperature, 615.0 + static_cast<double>(i));
}

}  // namespace
}  // namespace testing_support
