/*
 * Gives the recorder's fixed answers to prompts, each written as one session record line made by
 * OneLine. AskRetryCancel counts in retries_, sleeping a second before each Retry; after
 * kLastSaveRetries it resets the count, runs the rescue action if one is set and answers Cancel.
 */
#include "monitor/core/station/station_prompts.h"

#include <chrono>
#include <thread>

#include "monitor/resources/resource_ids.h"
#include "platform/session_record.h"

namespace monitor::station {

std::string OneLine(const std::string& text, const std::string& caption) {
  // The program's name as a caption says nothing the line does not.
  std::string line = caption.empty() || caption == kProgramName ? text : caption + ": " + text;
  // Each run of CR and LF becomes one "; ": "a\r\n\r\nb" gives "a; b".
  for (size_t at = 0; (at = line.find_first_of("\r\n", at)) != std::string::npos;) {
    const size_t end = line.find_first_not_of("\r\n", at);
    line.replace(at, (end == std::string::npos ? line.size() : end) - at, "; ");
    at += 2;
  }
  return line;
}

void StationPrompts::ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon) {
  platform::RecordEvent(kProgramName, OneLine(text, caption));
}

bool StationPrompts::AskYesNo(const std::string& text, const std::string& caption, platform::MessageIcon) {
  platform::RecordEvent(kProgramName, OneLine(text, caption) + " — answered Yes");
  return true;
}

bool StationPrompts::AskRetryCancel(const std::string& text, const std::string& caption,
                                    platform::MessageIcon) {
  if (retries_ < kLastSaveRetries) {
    ++retries_;
    platform::RecordEvent(kProgramName, OneLine(text, caption) + " — trying again");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return true;
  }
  // Reset before the rescue, so a later failed save gets its two retries again.
  retries_ = 0;
  if (rescue_) rescue_();
  return false;
}

}  // namespace monitor::station
