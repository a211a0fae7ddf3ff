/*
 * Handles the command line in two stages. AnswerHelpOrVersion scans the raw arguments for a help
 * or version request before any application object exists, prints the answer to stdout and gives
 * 0. CheckArguments and FlagGiven check the arguments left afterwards. Each function builds its
 * own QCommandLineParser through Configure, so all of them describe the same options.
 */
#include "platform/qt/command_line.h"

#include <QCommandLineParser>
#include <cstdio>

namespace platform {
namespace {

void Configure(QCommandLineParser& parser, const ProgramInfo& info) {
  parser.setApplicationDescription(QString::fromUtf8(info.description));
  parser.addHelpOption();
  parser.addVersionOption();
  if (info.flag) {
    parser.addOption(QCommandLineOption(QString::fromUtf8(info.flag),
                                        QString::fromUtf8(info.flagHelp ? info.flagHelp : "")));
  }
  // The third argument is the usage syntax, e.g. "[FOLDER]" for positional "FOLDER", which marks
  // it as optional.
  if (info.positional) {
    parser.addPositionalArgument(QString::fromUtf8(info.positional),
                                 QString::fromUtf8(info.positionalHelp ? info.positionalHelp : ""),
                                 QStringLiteral("[%1]").arg(QString::fromUtf8(info.positional)));
  }
}

// Without an application object the parser names the program "<executable_name>".
QString HelpText(const QCommandLineParser& parser, const ProgramInfo& info) {
  QString text = parser.helpText();
  text.replace(QStringLiteral("<executable_name>"), QString::fromUtf8(info.name));
  return text;
}

void Print(FILE* to, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
  // Flushes so the text is written out before the caller returns its exit code.
  std::fflush(to);
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(const QStringList& arguments, const ProgramInfo& info) {
  static const QStringList kAsks = {QStringLiteral("-h"), QStringLiteral("--help"),
                                    QStringLiteral("-?"), QStringLiteral("--help-all"),
                                    QStringLiteral("-v"), QStringLiteral("--version")};
  bool help = false, version = false;
  // mid(1) skips the program name. "--" ends the scan, so a positional argument such as "-h"
  // placed after it is not taken as a request.
  for (const QString& a : arguments.mid(1)) {
    if (a == QStringLiteral("--")) break;
    // Only exact matches count, so a combined form such as "-hv" is not answered here.
    if (!kAsks.contains(a)) continue;
    (a == QStringLiteral("-v") || a == QStringLiteral("--version") ? version : help) = true;
  }
  if (!help && !version) return std::nullopt;
  QCommandLineParser parser;
  Configure(parser, info);
  // When both are asked for, help wins.
  if (help) {
    Print(stdout, HelpText(parser, info));
  } else {
    Print(stdout,
          QStringLiteral("%1 %2\n").arg(QString::fromUtf8(info.name), QString::fromUtf8(info.version)));
  }
  return 0;
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const ProgramInfo& info) {
  QStringList arguments;
  // Every argv entry, argv[0] included, is decoded in the locale's encoding; the list overload
  // skips the first.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return AnswerHelpOrVersion(arguments, info);
}

std::optional<int> CheckArguments(const QStringList& arguments, const ProgramInfo& info) {
  QCommandLineParser parser;
  Configure(parser, info);
  QString error;
  if (!parser.parse(arguments)) {
    error = parser.errorText();
  } else if (parser.positionalArguments().size() > (info.positional ? 1 : 0)) {
    error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constLast());
  } else {
    return std::nullopt;
  }
  Print(stderr, QStringLiteral("%1: %2\n").arg(QString::fromUtf8(info.name), error) + HelpText(parser, info));
  return kExitUsage;
}

bool FlagGiven(const QStringList& arguments, const ProgramInfo& info) {
  if (!info.flag) return false;
  QCommandLineParser parser;
  Configure(parser, info);
  // A failed parse counts as the flag not given.
  return parser.parse(arguments) && parser.isSet(QString::fromUtf8(info.flag));
}

}  // namespace platform
