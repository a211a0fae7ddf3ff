#pragma once
#include <QStringList>
#include <optional>

// The command line of a program: --help and --version, an optional list of
// positional arguments, anything else a usage error. QtCore only, so that
// --help and --version work before (and without) a window system.
namespace platform {

// Exit code of a usage error (BSD sysexits EX_USAGE).
inline constexpr int kExitUsage = 64;

struct ProgramInfo {
  const char* name;                      // the program file's name
  const char* version;                   // shown by --version after the name
  const char* description;               // the first lines of --help
  const char* positional = nullptr;      // e.g. "FOLDER"; null when none is taken
  const char* positionalHelp = nullptr;  // its line in --help
  const char* flag = nullptr;            // an option without a value, e.g. "start"; null when none
  const char* flagHelp = nullptr;        // its line in --help
};

// Answers --help or --version (-h, -v) on stdout and gives the exit code 0;
// nullopt when neither was asked for. Runs before the application object, so
// Qt's own options may still be among the arguments.
std::optional<int> AnswerHelpOrVersion(const QStringList& arguments, const ProgramInfo& info);
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const ProgramInfo& info);

// Checks the arguments left after the application object took Qt's own: an
// unknown option or more positional arguments than the program takes is
// told on stderr with the usage, and gives kExitUsage; nullopt when good.
std::optional<int> CheckArguments(const QStringList& arguments, const ProgramInfo& info);

// Whether the program's flag is among arguments that CheckArguments passed.
bool FlagGiven(const QStringList& arguments, const ProgramInfo& info);

}  // namespace platform
