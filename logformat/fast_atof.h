#pragma once
#include <string_view>

namespace logformat {

// atof in the C locale over a piece of text that need not be terminated: the
// text ends at the end of the view. Leading white space is skipped, the
// longest numeric prefix is taken, 0 when there is none. The plain
// "[-]digits[.digits]" form is converted directly (with the same, correctly
// rounded result); anything else goes through strtod.
double FastAtof(std::string_view text);

}  // namespace logformat
