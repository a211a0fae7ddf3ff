#pragma once
#include <QProgressDialog>

#include "platform/user_prompts.h"
#include "viewer/core/data/log_loader.h"

// A progress window for a load that takes a while: it appears once a load
// looks like taking more than about half a second, has no cancel button, and
// is driven from the loader's callback in the same thread.
//
// The load's messages go through Prompts(): each one closes the window first
// and for good, so no message is ever covered by it or shown behind it.
class LoadProgressDialog {
 public:
  LoadProgressDialog(QWidget* parent, platform::UserPrompts& prompts);
  viewer::LoadProgressCallback Callback();
  platform::UserPrompts& Prompts() { return closing_; }
  void Close();

 private:
  class ClosingPrompts final : public platform::UserPrompts {
   public:
    ClosingPrompts(LoadProgressDialog& owner, platform::UserPrompts& inner) : owner_(owner), inner_(inner) {}
    void ShowMessage(const std::string& text, const std::string& caption,
                     platform::MessageIcon icon) override;
    bool AskYesNo(const std::string& text, const std::string& caption, platform::MessageIcon icon) override;

   private:
    LoadProgressDialog& owner_;
    platform::UserPrompts& inner_;
  };

  QProgressDialog dialog_;
  ClosingPrompts closing_;
  bool closed_ = false;
};
