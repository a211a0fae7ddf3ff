#pragma once
#include <string>

namespace display {

// The plot in words for a screen reader: the status text the view writes
// (the log's start, then cursor A's time and temperature after the two tabs
// that right-align them in the pane) and the two cursors' difference, one
// part a line. Empty parts are left out.
std::string PlotDescription(const std::string& statusText, const std::string& cursorPairText);

}  // namespace display
