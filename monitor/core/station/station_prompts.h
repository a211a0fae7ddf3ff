#pragma once
#include <functional>
#include <string>

#include "platform/user_prompts.h"

namespace monitor::station {

// The recorder's fixed answers to what the monitor would show or ask, each
// told on stderr as one line of the session record:
// - a message: its caption and text;
// - a Yes/No question (create the missing log folder; an earlier recording
//   in it, which Yes moves aside): Yes;
// - Retry/Cancel after a failed last save: Retry, twice, a second apart;
//   then the rescue action runs and the answer is Cancel.
class StationPrompts final : public platform::UserPrompts {
 public:
  static constexpr int kLastSaveRetries = 2;

  explicit StationPrompts(std::function<void()> rescue = {}) : rescue_(std::move(rescue)) {}
  void SetRescue(std::function<void()> rescue) { rescue_ = std::move(rescue); }

  void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption, platform::MessageIcon icon) override;
  bool AskRetryCancel(const std::string& text, const std::string& caption,
                      platform::MessageIcon icon) override;

 private:
  std::function<void()> rescue_;
  int retries_ = 0;
};

// A message as one line: "caption: text", line breaks as "; ".
std::string OneLine(const std::string& text, const std::string& caption);

}  // namespace monitor::station
