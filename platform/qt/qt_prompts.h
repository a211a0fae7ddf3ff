#pragma once
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/user_prompts.h"

namespace platform {

// Real message boxes, owned by the dialog running modally, else by the
// owner given. An empty caption stays empty, as the programs ask.
class QtPrompts final : public UserPrompts {
 public:
  explicit QtPrompts(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskYesNoDefaultNo(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskRetryCancel(const std::string& text, const std::string& caption, MessageIcon icon) override;
  std::string AskFilePath(const FileQuestion& question) override;

  // The box these prompts show, not yet shown.
  static std::unique_ptr<QMessageBox> MakeBox(const std::string& text, const std::string& caption,
                                              MessageIcon icon, QMessageBox::StandardButtons buttons,
                                              QWidget* owner);
  // The width a box needs to show its caption whole in the title bar.
  static int CaptionRoom(const QString& caption);

 private:
  QWidget* Owner() const;

  QPointer<QWidget> owner_;
};

}  // namespace platform
