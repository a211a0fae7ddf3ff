/*
 * Copies values between line edits and members: toMembers true reads the field into the member,
 * false writes the member into the field. Only the integer read can fail, and a failure prompts
 * the user.
 */
#include "platform/qt/exchange.h"

#include "platform/c_numbers.h"
#include "platform/text_translation.h"

namespace platform {

bool ExchangeInt(QLineEdit* field, int& value, bool toMembers, UserPrompts& prompts,
                 const std::string& caption) {
  if (!toMembers) {
    field->setText(QString::number(value));
    return true;
  }
  // Only the first 63 characters are scanned.
  const std::optional<int> parsed = ScanInt(field->text().left(63).toStdString());
  if (!parsed) {
    prompts.ShowMessage(Translate("platform::Exchange", kEnterIntegerText), caption,
                        MessageIcon::Exclamation);
    field->setFocus();
    field->selectAll();
    return false;
  }
  value = *parsed;
  return true;
}

void ExchangeText(QLineEdit* field, std::string& value, bool toMembers) {
  if (toMembers) {
    value = field->text().toStdString();
  } else {
    field->setText(QString::fromStdString(value));
  }
}

}  // namespace platform
