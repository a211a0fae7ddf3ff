#pragma once

namespace platform {

// Qt's own texts (the Yes, No and OK of message boxes) in the user's
// language, from the Qt translations installed for the system locale.
// Call after the application object exists; missing translations leave the
// English texts.
void InstallQtTranslations();

}  // namespace platform
