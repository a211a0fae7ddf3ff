#pragma once
#include <string>
#include "platform/text_translation.h"

namespace platform {

enum class MessageIcon { None, Error, Warning, Exclamation, Information, Question };

// What a file dialog asks: a file to open, a name to save under, or a folder.
struct FileQuestion {
  enum class Kind { Open, Save, Folder };
  Kind kind = Kind::Open;
  std::string caption;
  std::string filter;         // name filters, ";;" between them: "CSV files (*.csv);;All Files (*)"
  std::string defaultSuffix;  // added to a name saved without one
  std::string dialogName;     // the dialog window's object name
  std::string directory;      // where the dialog starts; empty for its own choice
};

// Every message box and question that a rule of behaviour depends on goes
// through this seam: the widget layer shows real boxes, tests record and answer.
// Texts are UTF-8.
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // A message with an OK button.
  virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
  // A question with Yes and No buttons; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
  // A question with Yes and No buttons where Enter and Esc both answer No:
  // for a Yes that changes what the user made. Prompts without a default
  // button ask it as any Yes or No question.
  virtual bool AskYesNoDefaultNo(const std::string& text, const std::string& caption, MessageIcon icon) {
    return AskYesNo(text, caption, icon);
  }
  // A question with Retry and Cancel buttons; true for Retry. Prompts
  // without such buttons ask it as Yes or No.
  virtual bool AskRetryCancel(const std::string& text, const std::string& caption, MessageIcon icon) {
    return AskYesNo(text, caption, icon);
  }
  // A file dialog: the path chosen, as the file system spells it; "" when
  // the user cancels. Prompts without file dialogs answer "".
  virtual std::string AskFilePath(const FileQuestion& question) {
    (void)question;
    return {};
  }
};

// Shows nothing and answers No: for callers that report in their own way.
class SilentPrompts final : public UserPrompts {
 public:
  void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
  bool AskYesNo(const std::string&, const std::string&, MessageIcon) override { return false; }
};

// The prompt shown when an integer field does not hold an integer.
inline constexpr const char* kEnterIntegerText =
    QUORREL_TR_NOOP("platform::Exchange", "Введите целое число.");

}  // namespace platform
