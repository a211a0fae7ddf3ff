/*
 * Runs the pyrosim program as a child process for a test and checks its log against the readings
 * the code under test produced. PyrosimProcess spawns the program with its standard output on a
 * pipe, takes the device path it prints first, hands out later lines through NextLine, and ends it
 * with Stop or Wait. ReadPyrosimLog parses the log into SentFrame records. SentMilliseconds puts
 * their send times on the same millisecond scale that LocalMilliseconds gives reading stamps, and
 * MatchRunOfLog uses both to find where the readings line up with the frames.
 */
#include "tests/support/pyrosim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/calendar_time.h"

extern char** environ;

namespace testing_support {

std::string PyrosimPath() { return QUORREL_PYROSIM_PATH; }

PyrosimProcess::PyrosimProcess(const std::vector<std::string>& args) {
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 action below gives it only the write
  // end, as its standard output.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> all{QUORREL_PYROSIM_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // The write end was closed above, so once the child exits, read on out_ returns 0 and NextLine
  // stops instead of waiting out its time.
  out_ = pipeFds[0];
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start pyrosim");
  }
  // The device path must arrive within 20 seconds; silence or an empty first line makes the
  // constructor throw.
  device_ = NextLine(20000);
  if (device_.empty()) throw std::runtime_error("pyrosim printed no device");
}

PyrosimProcess::~PyrosimProcess() {
  Stop();
  if (out_ >= 0) ::close(out_);
}

// pending_ keeps any partial line between calls, and bytes are read only when it holds no complete
// line.
std::string PyrosimProcess::NextLine(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (const size_t nl = pending_.find('\n'); nl != std::string::npos) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    // End of file, when the child closed its output, or a read error gives an empty line.
    if (n <= 0) return {};
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

int PyrosimProcess::Stop() {
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  // Wait falls back to SIGKILL if the program has not ended 20 seconds after SIGTERM.
  return Wait(20000);
}

int PyrosimProcess::Wait(int timeoutMs) {
  if (pid_ < 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // pid_ is cleared on both paths, so later Stop or Wait calls, the destructor's included, return
  // -1 without signalling.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<SentFrame> ReadPyrosimLog(const std::string& path) {
  std::vector<SentFrame> frames;
  std::ifstream in(path);
  std::string date, time;
  SentFrame f;
  // Each record is four whitespace-separated fields: date, time, raw value and frame text. Reading
  // stops at end of file or at the first record that does not parse, and a missing file gives no
  // frames.
  while (in >> date >> time >> f.raw >> f.frame) {
    f.time = date + " " + time;
    frames.push_back(f);
  }
  return frames;
}

std::optional<int64_t> LocalMilliseconds(const platform::SystemTime& t) {
  try {
    // ToCalendarTime's seconds are scaled to milliseconds and the millisecond field is added: 10 s
    // and 250 ms give 10250.
    return platform::ToCalendarTime(t) * 1000 + t.wMilliseconds;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::optional<int64_t> SentMilliseconds(const SentFrame& frame) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (std::sscanf(frame.time.c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms) != 7) {
    return std::nullopt;
  }
  return LocalMilliseconds(platform::MakeSystemTime(y, mo, d, h, mi, s, ms));
}

namespace {

// Empty when got[k] matches sent[start + k] for every k.
std::string MismatchAt(const std::vector<Reading>& got, const std::vector<SentFrame>& sent, size_t start,
                       int maxLagMs) {
  for (size_t k = 0; k < got.size(); ++k) {
    const SentFrame& f = sent[start + k];
    const std::optional<int64_t> stamp = LocalMilliseconds(got[k].time);
    const std::optional<int64_t> sentAt = SentMilliseconds(f);
    const std::string where = "reading " + std::to_string(k) + " (frame " + f.frame + " sent " + f.time + ")";
    if (got[k].temperature != TemperatureOfRaw(f.raw)) return where + ": wrong temperature";
    if (!stamp || !sentAt) return where + ": bad time";
    // The stamp is taken after the "#" was sent; allow for clock granularity.
    if (*stamp < *sentAt - 5 || *stamp > *sentAt + maxLagMs) {
      // With sentAt 1000 and maxLagMs 200, stamps from 995 to 1200 pass, while 994 or 1201 give
      // this message with the signed difference.
      return where + ": stamped " + std::to_string(*stamp - *sentAt) + " ms after sending";
    }
  }
  return {};
}

}  // namespace

std::string MatchRunOfLog(const std::vector<Reading>& got, const std::vector<SentFrame>& sent, int maxLagMs,
                          size_t* first) {
  if (got.empty()) return "no readings";
  if (got.size() > sent.size()) return "more readings than frames sent";
  std::string firstProblem;
  // With 3 readings and 5 frames, starts 0, 1 and 2 are tried, and the first start whose whole run
  // matches wins.
  for (size_t start = 0; start + got.size() <= sent.size(); ++start) {
    // Align on the first reading, then demand the whole run.
    if (got[0].temperature != TemperatureOfRaw(sent[start].raw)) continue;
    std::string problem = MismatchAt(got, sent, start, maxLagMs);
    if (problem.empty()) {
      if (first) *first = start;
      return {};
    }
    if (firstProblem.empty()) firstProblem = "aligned at frame " + std::to_string(start) + ", " + problem;
  }
  return firstProblem.empty() ? "the first reading matches no frame sent" : firstProblem;
}

}  // namespace testing_support
