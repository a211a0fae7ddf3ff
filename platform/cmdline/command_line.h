#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <span>
#include <string>

// The command line of a program: --help, --help-all and --version, the
// program's own options, an optional positional argument, and, for a
// windowed program, Qt's own options (-platform, -style, ...), which the
// application object takes later. QtCore only and no application object, so
// that the whole command line is checked before a window system is needed.
namespace platform {

// Exit code of a usage error (BSD sysexits EX_USAGE).
inline constexpr int kExitUsage = 64;

// One option of a program besides --help, --help-all and --version, given
// as --name, --name VALUE or --name=VALUE.
struct CommandLineOption {
  const char* name;       // without the dashes: "start"
  const char* valueName;  // "PATH" when it takes a value; null for a switch
  const char* help;       // its text in --help
};

struct ProgramInfo {
  const char* name;                      // the program file's name
  const char* version;                   // shown by --version after the name
  const char* description;               // the first lines of --help
  const char* positional = nullptr;      // e.g. "FOLDER"; null when none is taken
  const char* positionalHelp = nullptr;  // its line in --help
  std::span<const CommandLineOption> options = {};
  bool qtOptions = true;  // a windowed program: Qt's own options pass the check
};

// What a checked command line asks for.
struct CommandLine {
  // Set when the program ends now with this code: --help or --version
  // answered on stdout (0), or a usage error told on stderr with the usage
  // (kExitUsage).
  std::optional<int> exitCode;
  QStringList positional;
  // The program's options given, by name: the value (the last one given),
  // empty for a switch.
  std::map<std::string, QString> options;

  bool Has(const std::string& name) const { return options.count(name) != 0; }
};

// Checks and reads the command line before the application object exists.
// --help, --help-all and --version anywhere before "--" are answered first;
// after "--" every argument is positional.
CommandLine ReadCommandLine(const QStringList& arguments, const ProgramInfo& info);
CommandLine ReadCommandLine(int argc, char** argv, const ProgramInfo& info);

// The text of --help (and with Qt's options, of --help-all).
QString HelpText(const ProgramInfo& info, bool withQtOptions = false);

// Answers --help or --version (-h, -v) on stdout and gives the exit code 0;
// nullopt when neither was asked for.
std::optional<int> AnswerHelpOrVersion(const QStringList& arguments, const ProgramInfo& info);
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const ProgramInfo& info);

// Checks the arguments left after the application object took Qt's own: an
// unknown option or more positional arguments than the program takes is
// told on stderr with the usage, and gives kExitUsage; nullopt when good.
std::optional<int> CheckArguments(const QStringList& arguments, const ProgramInfo& info);

}  // namespace platform
