/*
 * Applies the connection dialog's OK steps to the edited copy of the settings. A refused value is
 * reported through prompts as an error message, and that step leaves the copy untouched.
 */
#include "monitor/core/settings/connection_settings.h"
#include "platform/text_translation.h"

namespace monitor::settings {

bool AcceptSpeedAndPort(MonitorSettings& s, const std::string& baudText, bool com2Checked,
                        platform::UserPrompts& prompts) {
  const std::optional<int> speed = SpeedFromText(baudText);
  if (!speed) {
    prompts.ShowMessage(platform::TranslateResource(kBadSpeedText),
                        platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
    return false;
  }
  s.baudRate = *speed;
  // An unchecked COM2 box means port 1; the port is set only after the speed has been accepted.
  s.portNumber = com2Checked ? 2 : 1;
  return true;
}

bool AcceptInterval(MonitorSettings& s, int typed, platform::UserPrompts& prompts) {
  if (!IsSaveInterval(typed)) {
    prompts.ShowMessage(platform::TranslateResource(kShortIntervalText),
                        platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
    return false;
  }
  s.timeBetweenSaving = typed;
  return true;
}

}  // namespace monitor::settings
