#pragma once
#include <exception>
#include <string>

#include "platform/user_prompts.h"

namespace platform {

// Runs a handler; an exception that leaves it goes to report(text) as its
// text, and the result is false. Qt slots must never let an exception escape.
template <typename Handler, typename Report>
bool RunGuarded(Handler&& handler, Report&& report) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    report(e.what());
  } catch (const char* text) {
    report(text);
  } catch (...) {
    report("An unexpected error occurred.");
  }
  return false;
}

// Runs a command handler; an exception that leaves it is shown in one error
// box captioned with the program's name, and the program goes on.
template <typename Handler>
void RunCommand(UserPrompts& prompts, const std::string& programName, Handler&& handler) {
  RunGuarded(handler, [&](const char* text) { prompts.ShowMessage(text, programName, MessageIcon::Error); });
}

}  // namespace platform
