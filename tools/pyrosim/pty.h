#pragma once
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace pyrosim {

// The master side of a pseudo-terminal pair. The slave side is what a
// reader opens as its serial device; it starts in raw mode, so nothing is
// echoed back and no byte is translated before a reader sets its own mode.
class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal() { Close(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Opens a new pair; on failure returns false and sets error.
  bool Open(std::string& error);
  // Closes the master: a reader on the slave sees a hang-up.
  void Close();
  bool IsOpen() const { return master_.Valid(); }
  const std::string& SlavePath() const { return slavePath_; }

  // Writes all bytes, waiting at most timeoutMs for room when the line is
  // full (nobody reads it). False when not all of them went out.
  bool WriteAll(std::string_view bytes, int timeoutMs);

 private:
  platform::UniqueFd master_;
  std::string slavePath_;
};

// Makes link a symbolic link to target, replacing an earlier link in one
// step. Refuses to replace anything that is not a symbolic link.
bool PointLink(const std::string& link, const std::string& target, std::string& error);
// Removes link if it is a symbolic link to target.
void RemoveLinkTo(const std::string& link, const std::string& target);

}  // namespace pyrosim
