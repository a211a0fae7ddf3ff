#pragma once
#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

// Number reading and writing in the C locale's notation, whatever locale the
// process runs under: files and formats always use a full stop. Every number
// the programs write or read as text goes through these (or std::to_chars and
// std::from_chars), so no program sets LC_NUMERIC back to "C" after Qt takes
// the locale from the environment; Qt's own number texts ignore it as well.
namespace platform {

// printf into a std::string, in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// atof: leading white space skipped, longest numeric prefix, 0 when none.
double Atof(std::string_view text);

// atoi: leading white space, an optional sign, then digits; 0 when none.
// Values beyond the 32-bit range saturate.
int Atoi(std::string_view text);

// The C "%d" scan: like Atoi, but reports when no integer is there at all
// (empty text, or a letter first).
std::optional<int> ScanInt(std::string_view text);

}  // namespace platform
