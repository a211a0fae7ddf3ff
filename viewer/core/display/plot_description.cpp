#include "viewer/core/display/plot_description.h"

#include <string_view>

namespace display {

std::string PlotDescription(const std::string& statusText, const std::string& cursorPairText) {
  std::string out;
  auto add = [&out](std::string_view part) {
    if (part.empty()) return;
    if (!out.empty()) out += '\n';
    out += part;
  };
  // The tabs only place the parts in the pane; a reader hears them as lines.
  std::string_view rest = statusText;
  for (size_t tab = rest.find('\t'); tab != std::string_view::npos; tab = rest.find('\t')) {
    add(rest.substr(0, tab));
    rest.remove_prefix(tab + 1);
  }
  add(rest);
  add(cursorPairText);
  return out;
}

}  // namespace display
