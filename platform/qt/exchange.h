#pragma once
#include <QLineEdit>

#include "platform/user_prompts.h"

namespace platform {

// Dialog data exchange for an integer field, as the "%d" scan reads it. On
// failure shows the enter-an-integer prompt, focuses the field with its text
// selected, leaves value alone and returns false.
bool ExchangeInt(QLineEdit* field, int& value, bool toMembers, UserPrompts& prompts,
                 const std::string& caption);

// Text fields: UTF-8 members.
void ExchangeText(QLineEdit* field, std::string& value, bool toMembers);

}  // namespace platform
