#include "platform/qt/qt_prompts.h"

#include <QApplication>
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

// Qt's X11 layer shows the program's name in place of an empty caption; a
// blank one shows as empty.
QString Caption(const std::string& caption) {
  return caption.empty() ? QStringLiteral(" ") : QString::fromStdString(caption);
}

}  // namespace

QWidget* QtPrompts::Owner() const {
  // A message belongs to the dialog that is running modally when it is shown
  // (the settings dialog, a folder dialog, the scale dialog): owned by the
  // main window instead, it would push that dialog behind the main window.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return owner_.data();
}

void QtPrompts::ShowMessage(const std::string& text, const std::string& caption,
                            MessageIcon icon) {
  QMessageBox box(ToQt(icon), Caption(caption), QString::fromStdString(text),
                  QMessageBox::Ok, Owner());
  box.exec();
}

bool QtPrompts::AskYesNo(const std::string& text, const std::string& caption,
                         MessageIcon icon) {
  QMessageBox box(ToQt(icon), Caption(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, Owner());
  return box.exec() == QMessageBox::Yes;
}

}  // namespace platform
