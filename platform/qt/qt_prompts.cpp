#include "platform/qt/qt_prompts.h"

#include <QMessageBox>

namespace platform {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning:
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void QtPrompts::ShowMessage(const std::string& text, const std::string& caption,
                            MessageIcon icon) {
  QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, owner_.data());
  box.exec();
}

bool QtPrompts::AskYesNo(const std::string& text, const std::string& caption,
                         MessageIcon icon) {
  QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, owner_.data());
  return box.exec() == QMessageBox::Yes;
}

bool QtPrompts::AskRetryCancel(const std::string& text, const std::string& caption,
                               MessageIcon icon) {
  QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Retry | QMessageBox::Cancel, owner_.data());
  return box.exec() == QMessageBox::Retry;
}

}  // namespace platform
