#pragma once
#include <string>

// Marks a fixed text for the translation files without translating it
// where it is defined; Translate() with the same context turns it into the
// user's language where it is shown.
#ifndef QUORREL_TR_NOOP
#define QUORREL_TR_NOOP(context, text) text
#endif

namespace platform {

// Returns the text for the user's language (UTF-8). The windowed programs
// install Qt's translation here at start-up; without it (the command-line
// programs, whose output is data, and the core tests) the text comes back
// as written.
std::string Translate(const char* context, const char* text);

// The same for a printf format: a translation whose conversions differ from
// the text's (in number, order or kind) is not used, so a mistake in a
// translation file cannot make the formatting read the wrong arguments.
std::string TranslateFormat(const char* context, const char* format);

// A format's conversions as written ("%.1f", "%lld"), "%%" left out.
std::string FormatConversions(const std::string& format);

// The context of the texts in the programs' resource headers (their dialog
// tables, messages and captions), marked QUORREL_TR_NOOP("Resources", ...).
inline constexpr const char* kResourceContext = "Resources";
inline std::string TranslateResource(const char* text) { return Translate(kResourceContext, text); }

using TranslateFunction = std::string (*)(const char* context, const char* text);

// Sets the function Translate() asks; nullptr returns to the texts as written.
void SetTranslateFunction(TranslateFunction function);

}  // namespace platform
