#pragma once

// Keyboard commands and screen reader texts of the viewer's main window.
namespace display {

// + (also = and the keypad's) and - : the time scale one step finer or coarser.
inline constexpr int ID_VIEW_SCALE_FINER = 32797;
inline constexpr int ID_VIEW_SCALE_COARSER = 32798;

// The plot's accessible name; its description is the status text.
inline constexpr const char* kPlotAccessibleName = "График температуры";

}  // namespace display
