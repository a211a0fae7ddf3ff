#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/user_prompts.h"

namespace testing_support {

// Records every message and question; answers questions from a queue
// (Yes when the queue is empty, unless told otherwise). File dialogs are
// recorded apart and answered from a queue of paths ("": cancelled).
class ScriptedPrompts final : public platform::UserPrompts {
 public:
  struct Shown {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
    bool question;
  };

  void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) override {
    const Shown shown{text, caption, icon, false};
    {
      std::lock_guard<std::mutex> g(mutex_);
      shown_.push_back(shown);
    }
    if (whileShown) whileShown(shown);
  }
  bool AskYesNo(const std::string& text, const std::string& caption, platform::MessageIcon icon) override {
    bool a = defaultAnswer_;
    const Shown shown{text, caption, icon, true};
    {
      std::lock_guard<std::mutex> g(mutex_);
      shown_.push_back(shown);
      if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
      }
    }
    if (whileShown) whileShown(shown);
    return a;
  }
  std::string AskFilePath(const platform::FileQuestion& question) override {
    std::lock_guard<std::mutex> g(mutex_);
    fileQuestions_.push_back(question);
    if (filePaths_.empty()) return {};
    std::string path = filePaths_.front();
    filePaths_.pop_front();
    return path;
  }
  void QueueFilePath(const std::string& path) {
    std::lock_guard<std::mutex> g(mutex_);
    filePaths_.push_back(path);
  }
  std::vector<platform::FileQuestion> FileQuestions() const {
    std::lock_guard<std::mutex> g(mutex_);
    return fileQuestions_;
  }

  // Runs while a message or question is "open", before it is answered: a
  // test acts there as a user would before pressing a button.
  std::function<void(const Shown&)> whileShown;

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
  std::vector<platform::FileQuestion> fileQuestions_;
  std::deque<std::string> filePaths_;
  bool defaultAnswer_ = true;
};

}  // namespace testing_support
