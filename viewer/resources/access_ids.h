#pragma once
#include "platform/text_translation.h"

// Keyboard commands and screen reader texts of the viewer's main window.
namespace display {

// + (also = and the keypad's) and - : the time scale one step finer or coarser.
inline constexpr int ID_VIEW_SCALE_FINER = 32797;
inline constexpr int ID_VIEW_SCALE_COARSER = 32798;

// The plot's accessible name; its description is the status text.
inline constexpr const char* kPlotAccessibleName = QUORREL_TR_NOOP("Resources", "График температуры");

}  // namespace display
