/*
 * Reads a program's command line against its ProgramInfo. Help and version requests are looked for
 * first and answered at once on stdout with exit code 0, without parsing the rest. Otherwise Parse
 * walks the arguments: the program's own options, given only with two dashes, are stored by name,
 * and Qt's options, with one dash or two, are only checked for their values. At most one
 * positional argument is kept. A parse error goes to stderr together with the help text and gives
 * kExitUsage.
 */
#include "platform/cmdline/command_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// The options the application object of a windowed program takes out of
// the command line itself, as Qt documents them. Qt reads them with one
// dash or two; those marked inline also as -name=VALUE.
struct QtOption {
  const char* name;
  const char* valueName;  // null: a switch
  // When true, -name=VALUE is accepted as well; otherwise the value must be the next argument.
  bool inlineValue;
  const char* help;
};
constexpr QtOption kQtOptions[] = {
    {"platform", "NAME[:OPTIONS]", false, "the platform plug-in: xcb, wayland, offscreen, ..."},
    {"platformpluginpath", "PATH", false, "where to look for platform plug-ins"},
    {"platformtheme", "NAME", false, "the platform theme"},
    {"plugin", "NAME", false, "an extra plug-in to load"},
    {"qmljsdebugger", "PORT", true, "the QML debugger's port (-qmljsdebugger=port:1234)"},
    {"qwindowgeometry", "GEOMETRY", false, "the first window's geometry, as WxH+X+Y"},
    {"geometry", "GEOMETRY", false, "the same, on X11"},
    {"qwindowicon", "FILE", false, "the windows' icon"},
    {"icon", "FILE", false, "the same, on X11"},
    {"qwindowtitle", "TITLE", false, "the first window's title"},
    {"title", "TITLE", false, "the same, on X11"},
    {"display", "DISPLAY", false, "the X display, such as :0"},
    {"name", "NAME", false, "the application's name for the X resources"},
    {"session", "ID", false, "restore a session of the session manager"},
    {"reverse", nullptr, false, "lay the windows out right to left"},
    {"style", "STYLE", true, "the widget style: Fusion, Windows, ..."},
    {"stylesheet", "FILE", true, "a style sheet for the widgets"},
    {"widgetcount", nullptr, false, "tell how many widgets were left at the end"},
};

const QtOption* FindQtOption(const QString& name) {
  for (const QtOption& o : kQtOptions) {
    if (name == QLatin1String(o.name)) return &o;
  }
  return nullptr;
}

const CommandLineOption* FindOption(const ProgramInfo& info, const QString& name) {
  for (const CommandLineOption& o : info.options) {
    if (name == QString::fromUtf8(o.name)) return &o;
  }
  return nullptr;
}

// Encoded in the local 8-bit encoding and flushed at once, so the text is out before the program
// goes on.
void Print(FILE* to, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
  std::fflush(to);
}

// Lines of "  left   help", the helps in one column.
QString Table(const std::vector<std::pair<QString, QString>>& rows) {
  // The widest left part sets the column: with the lefts "-h, --help" (10) and "--port N" (8), the
  // second is padded to 10 before the two-space gap.
  qsizetype width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  QString text;
  for (const auto& [left, help] : rows) {
    text +=
        QStringLiteral("  ") + left.leftJustified(width) + QStringLiteral("  ") + help + QLatin1Char('\n');
  }
  return text;
}

enum class Ask { None, Help, HelpAll, Version };

Ask AskedFor(const QStringList& arguments) {
  Ask ask = Ask::None;
  // Skips the program name and stops at "--". --help-all outranks the plain help, and help
  // outranks version, which is only taken while nothing else was asked: "-v -h" and "-h -v" both
  // give Help.
  for (const QString& a : arguments.mid(1)) {
    if (a == QLatin1String("--")) break;
    if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
      if (ask == Ask::None) ask = Ask::Version;
    } else if (a == QLatin1String("--help-all")) {
      ask = Ask::HelpAll;
    } else if (a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("-?")) {
      if (ask != Ask::HelpAll) ask = Ask::Help;
    }
  }
  return ask;
}

// The arguments' meaning; the reason when they make no sense.
QString Parse(const QStringList& arguments, const ProgramInfo& info, CommandLine& line) {
  // After "--" every argument is positional, even one that starts with a dash.
  bool onlyPositional = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    // Takes the next argument as the value by moving i past it, so the loop does not read it
    // again; false at the end of the list.
    const auto valueAfter = [&](QString& value) {
      if (i + 1 >= arguments.size()) return false;
      value = arguments[++i];
      return true;
    };
    // A lone "-" counts as positional. Only one positional argument is allowed, and only when
    // ProgramInfo names one; a second gives the unexpected-argument error.
    if (onlyPositional || a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) {
      if (!info.positional || !line.positional.isEmpty()) {
        return QStringLiteral("unexpected argument \"%1\"").arg(a);
      }
      line.positional << a;
      continue;
    }
    if (a == QLatin1String("--")) {
      onlyPositional = true;
      continue;
    }
    const bool twoDashes = a.startsWith(QLatin1String("--"));
    const QString body = a.mid(twoDashes ? 2 : 1);
    // The name and the inline value split at the first '=': "--port=5=6" gives the name port and
    // the value 5=6.
    const qsizetype eq = body.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? body : body.left(eq);
    const std::optional<QString> inlineValue =
        eq < 0 ? std::nullopt : std::optional<QString>(body.mid(eq + 1));

    if (twoDashes) {
      if (const CommandLineOption* o = FindOption(info, name)) {
        QString value;
        if (o->valueName == nullptr) {
          if (inlineValue) return QStringLiteral("--%1 takes no value").arg(name);
        } else if (inlineValue) {
          value = *inlineValue;
        } else if (!valueAfter(value)) {
          return QStringLiteral("--%1 needs a value (%2)").arg(name, QString::fromUtf8(o->valueName));
        }
        // A switch is stored with an empty value; when an option repeats, the map keeps the last
        // one.
        line.options[name.toStdString()] = value;
        continue;
      }
    }
    // One-dash forms of the program's options, and names it lacks, fall through to Qt's table when
    // the program takes Qt's options.
    if (info.qtOptions) {
      if (const QtOption* o = FindQtOption(name)) {
        // Qt's options are only checked here and their values skipped; nothing of them is stored
        // in line.
        QString value;
        if (o->valueName == nullptr) {
          if (inlineValue)
            return QStringLiteral("%1 takes no value").arg(a.left(a.indexOf(QLatin1Char('='))));
        } else if (inlineValue && !o->inlineValue) {
          return QStringLiteral("%1 takes its value as the next argument")
              .arg(a.left(a.indexOf(QLatin1Char('='))));
        } else if (!inlineValue && !valueAfter(value)) {
          return QStringLiteral("%1 needs a value (%2)").arg(a, QString::fromUtf8(o->valueName));
        }
        continue;
      }
    }
    // Answered before the parse; here only when nothing asked for them.
    static const QStringList kAsks = {QStringLiteral("-h"), QStringLiteral("--help"),
                                      QStringLiteral("-?"), QStringLiteral("--help-all"),
                                      QStringLiteral("-v"), QStringLiteral("--version")};
    if (!kAsks.contains(a)) return QStringLiteral("unknown option \"%1\"").arg(a);
  }
  return {};
}

}  // namespace

// Rows come in a fixed order: help, then --help-all only when Qt's options are taken, then
// version, then the program's options in their declared order. Arguments and Qt's options follow
// in sections of their own.
QString HelpText(const ProgramInfo& info, bool withQtOptions) {
  const QString name = QString::fromUtf8(info.name);
  QString text = QStringLiteral("Usage: %1 [options]").arg(name);
  if (info.positional) text += QStringLiteral(" [%1]").arg(QString::fromUtf8(info.positional));
  text += QLatin1Char('\n') + QString::fromUtf8(info.description) + QStringLiteral("\n\nOptions:\n");
  std::vector<std::pair<QString, QString>> rows = {
      {QStringLiteral("-h, --help"), QStringLiteral("Shows this help.")}};
  if (info.qtOptions) {
    rows.push_back(
        {QStringLiteral("--help-all"), QStringLiteral("Shows this help and the options Qt takes.")});
  }
  rows.push_back({QStringLiteral("-v, --version"), QStringLiteral("Shows the version.")});
  for (const CommandLineOption& o : info.options) {
    QString left = QStringLiteral("--") + QString::fromUtf8(o.name);
    if (o.valueName) left += QLatin1Char(' ') + QString::fromUtf8(o.valueName);
    rows.push_back({left, QString::fromUtf8(o.help)});
  }
  text += Table(rows);
  if (info.positional) {
    text += QStringLiteral("\nArguments:\n") +
            Table({{QString::fromUtf8(info.positional),
                    QString::fromUtf8(info.positionalHelp ? info.positionalHelp : "")}});
  }
  if (withQtOptions && info.qtOptions) {
    std::vector<std::pair<QString, QString>> qt;
    for (const QtOption& o : kQtOptions) {
      QString left = QStringLiteral("-") + QString::fromUtf8(o.name);
      // Inline Qt options show their value after '=', the others after a space, as each must be
      // typed.
      if (o.valueName) left += QLatin1String(o.inlineValue ? "=" : " ") + QString::fromUtf8(o.valueName);
      qt.push_back({left, QString::fromUtf8(o.help)});
    }
    text +=
        QStringLiteral("\nQt's options (one dash or two), taken by the window system's layer:\n") + Table(qt);
  }
  return text;
}

CommandLine ReadCommandLine(const QStringList& arguments, const ProgramInfo& info) {
  CommandLine line;
  // Answered before any parse, so "--bogus -h" prints the help and gives 0 instead of reporting
  // the unknown option.
  switch (AskedFor(arguments)) {
    case Ask::Help:
    case Ask::HelpAll:
      Print(stdout, HelpText(info, AskedFor(arguments) == Ask::HelpAll));
      line.exitCode = 0;
      return line;
    case Ask::Version:
      Print(stdout,
            QStringLiteral("%1 %2\n").arg(QString::fromUtf8(info.name), QString::fromUtf8(info.version)));
      line.exitCode = 0;
      return line;
    case Ask::None:
      break;
  }
  // On success exitCode keeps the value CommandLine starts with, and the parsed options and
  // positional argument are returned.
  const QString error = Parse(arguments, info, line);
  if (!error.isEmpty()) {
    Print(stderr, QStringLiteral("%1: %2\n").arg(QString::fromUtf8(info.name), error) + HelpText(info));
    line.exitCode = kExitUsage;
  }
  return line;
}

CommandLine ReadCommandLine(int argc, char** argv, const ProgramInfo& info) {
  QStringList arguments;
  // Arguments are decoded from the local 8-bit encoding, argv[0] included, which the scans skip.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return ReadCommandLine(arguments, info);
}

std::optional<int> AnswerHelpOrVersion(const QStringList& arguments, const ProgramInfo& info) {
  // Prints nothing and gives nullopt when no help or version was asked; otherwise it gives
  // ReadCommandLine's exit code, which is 0 then.
  if (AskedFor(arguments) == Ask::None) return std::nullopt;
  return ReadCommandLine(arguments, info).exitCode;
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const ProgramInfo& info) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return AnswerHelpOrVersion(arguments, info);
}

std::optional<int> CheckArguments(const QStringList& arguments, const ProgramInfo& info) {
  // Only errors count here: a help or version argument passes silently, and what was parsed is
  // discarded.
  CommandLine line;
  const QString error = Parse(arguments, info, line);
  if (error.isEmpty()) return std::nullopt;
  Print(stderr, QStringLiteral("%1: %2\n").arg(QString::fromUtf8(info.name), error) + HelpText(info));
  return kExitUsage;
}

}  // namespace platform
