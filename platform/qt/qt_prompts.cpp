#include "platform/qt/qt_prompts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpacerItem>

namespace platform {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Warning:
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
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

std::unique_ptr<QMessageBox> QtPrompts::MakeBox(const std::string& text, const std::string& caption,
                                                MessageIcon icon, QMessageBox::StandardButtons buttons,
                                                QWidget* owner) {
  auto box = std::make_unique<QMessageBox>(ToQt(icon), Caption(caption), QString::fromStdString(text),
                                           buttons, owner);
  // The window manager cuts a caption wider than the box; a box with a short
  // text is widened to show its caption whole.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    grid->addItem(new QSpacerItem(CaptionRoom(box->windowTitle()), 0, QSizePolicy::Minimum), grid->rowCount(),
                  0, 1, grid->columnCount());
  }
  return box;
}

int QtPrompts::CaptionRoom(const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);  // window titles are usually bold
  // Besides the text: the window menu icon and three title buttons.
  return QFontMetrics(font).horizontalAdvance(caption) + 4 * QFontMetrics(font).height() + 16;
}

void QtPrompts::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  MakeBox(text, caption, icon, QMessageBox::Ok, Owner())->exec();
}

bool QtPrompts::AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon) {
  return MakeBox(text, caption, icon, QMessageBox::Yes | QMessageBox::No, Owner())->exec() ==
         QMessageBox::Yes;
}

bool QtPrompts::AskYesNoDefaultNo(const std::string& text, const std::string& caption, MessageIcon icon) {
  const std::unique_ptr<QMessageBox> box =
      MakeBox(text, caption, icon, QMessageBox::Yes | QMessageBox::No, Owner());
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  return box->exec() == QMessageBox::Yes;
}

bool QtPrompts::AskRetryCancel(const std::string& text, const std::string& caption, MessageIcon icon) {
  return MakeBox(text, caption, icon, QMessageBox::Retry | QMessageBox::Cancel, Owner())->exec() ==
         QMessageBox::Retry;
}

std::string QtPrompts::AskFilePath(const FileQuestion& question) {
  const bool save = question.kind == FileQuestion::Kind::Save;
  QFileDialog dialog(Owner(), QString::fromStdString(question.caption));
  dialog.setObjectName(QString::fromStdString(question.dialogName));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (question.kind == FileQuestion::Kind::Folder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
  } else {
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromStdString(question.filter));
  }
  if (!question.directory.empty()) dialog.setDirectory(QFile::decodeName(question.directory.c_str()));
  if (!question.defaultSuffix.empty()) {
    const QString suffix = QString::fromStdString(question.defaultSuffix);
    dialog.setDefaultSuffix(suffix);
    // A name typed without an extension takes the one of the chosen filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffix](const QString& filter) {
                       static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
                       const QRegularExpressionMatch match = pattern.match(filter);
                       dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : suffix);
                     });
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? std::string() : QFile::encodeName(files.front()).toStdString();
}

}  // namespace platform
