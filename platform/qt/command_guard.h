#pragma once
#include <exception>
#include <string>

#include "platform/user_prompts.h"

namespace platform {

// Runs a command handler; an exception that leaves it is shown in one error
// box captioned with the program's name, and the program goes on. Qt slots
// must never let an exception escape.
template <typename Handler>
void RunCommand(UserPrompts& prompts, const std::string& programName, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    prompts.ShowMessage(e.what(), programName, MessageIcon::Error);
  } catch (const char* text) {
    prompts.ShowMessage(text, programName, MessageIcon::Error);
  } catch (...) {
    prompts.ShowMessage("An unexpected error occurred.", programName, MessageIcon::Error);
  }
}

}  // namespace platform
