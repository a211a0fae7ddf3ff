#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/user_prompts.h"

namespace testing_support {

// Records every message and question; answers questions from a queue
// (Yes when the queue is empty, unless told otherwise).
class ScriptedPrompts final : public platform::UserPrompts {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
    bool question;
  };

  void ShowMessage(const std::string& text, const std::string& caption,
                   platform::MessageIcon icon) override {
    std::lock_guard<std::mutex> g(mutex_);
    shown_.push_back({text, caption, icon, false});
  }
  bool AskYesNo(const std::string& text, const std::string& caption,
                platform::MessageIcon icon) override {
    std::lock_guard<std::mutex> g(mutex_);
    shown_.push_back({text, caption, icon, true});
    if (answers_.empty()) return defaultAnswer_;
    const bool a = answers_.front();
    answers_.pop_front();
    return a;
  }

  void QueueAnswer(bool yes) {
    std::lock_guard<std::mutex> g(mutex_);
    answers_.push_back(yes);
  }
  void SetDefaultAnswer(bool yes) { defaultAnswer_ = yes; }
  std::vector<Shown> All() const {
    std::lock_guard<std::mutex> g(mutex_);
    return shown_;
  }
  std::vector<std::string> Texts() const {
    std::lock_guard<std::mutex> g(mutex_);
    std::vector<std::string> out;
    for (const auto& s : shown_) out.push_back(s.text);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> g(mutex_);
    shown_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
  std::deque<bool> answers_;
  bool defaultAnswer_ = true;
};

}  // namespace testing_support
