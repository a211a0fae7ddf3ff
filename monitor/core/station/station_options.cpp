/*
 * Turns the recorder's arguments into a CommandLine. Help, version, a stray positional argument
 * and --note are settled first, each returning before any recording option is read. Otherwise
 * every option is copied into StationOptions, where an absent or empty value leaves the stored
 * setting in force; the alarm limits differ, keeping an empty value to switch the limit off. The
 * numbers are checked last, and a bad one gives a usage error that carries the help text.
 */
#include "monitor/core/station/station_options.h"

#include <QCommandLineParser>

#include "platform/serial_port.h"

namespace monitor::station {
namespace {

constexpr const char* kDescription =
    "Records the temperature an optical pyrometer sends on a serial port into a log folder, "
    "as the monitor Quorrel does, without a window: for a station that runs unattended. An option "
    "not given takes the monitor's stored setting. SIGTERM, SIGINT and SIGHUP make the last save "
    "and end the program. Each event of the session goes to standard error as one line.";

// Absent and given-empty both give nullopt, so an empty value in an options file falls back to the
// stored setting.
std::optional<std::string> Text(const QCommandLineParser& parser, const QString& name) {
  if (!parser.isSet(name)) return std::nullopt;
  const QString value = parser.value(name);
  if (value.isEmpty()) return std::nullopt;  // an empty value in a unit's options file
  return value.toStdString();
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version."));
  parser.addOptions({
      help,
      version,
      {QStringLiteral("device"), QStringLiteral("The serial device of the pyrometer."),
       QStringLiteral("PATH")},
      {QStringLiteral("speed"), QStringLiteral("The line speed in bit/s."), QStringLiteral("N")},
      {QStringLiteral("interval"), QStringLiteral("Seconds between saves (at least 1)."),
       QStringLiteral("S")},
      {QStringLiteral("folder"), QStringLiteral("The log folder; made when missing."), QStringLiteral("DIR")},
      {QStringLiteral("comment"), QStringLiteral("The folder's comment (dirinfo)."), QStringLiteral("TEXT")},
      {QStringLiteral("mqtt"),
       QStringLiteral(
           "Send each reading to an MQTT broker: mqtt://HOST[:PORT]/TOPIC, or mqtts://... for TLS."),
       QStringLiteral("URL")},
      {QStringLiteral("mqtt-ca"),
       QStringLiteral("TLS: the CA certificates to trust instead of the system's."), QStringLiteral("FILE")},
      {QStringLiteral("mqtt-credentials"),
       QStringLiteral("The broker's user name (first line) and password (second line); readable by its owner "
                      "only."),
       QStringLiteral("FILE")},
      {QStringLiteral("high-limit"),
       QStringLiteral(
           "Alarm when the temperature stays above this many °C for 2 s (a notice on stderr and the "
           "feed's status; nothing is driven). Empty: none."),
       QStringLiteral("C")},
      {QStringLiteral("low-limit"), QStringLiteral("Alarm when it stays below this many °C for 2 s."),
       QStringLiteral("C")},
      {QStringLiteral("note"),
       QStringLiteral("Add TEXT as a note, stamped now, to the recording of the quorrel-record that runs "
                      "(through $XDG_RUNTIME_DIR/quorrel-record.socket), and end."),
       QStringLiteral("TEXT")},
  });

  CommandLine result;
  // Sets result's outcome and text and returns a copy of result. Example: "quorrel-record:
  // --interval: a whole number of seconds, at least 1", then the usage, with "<executable_name>"
  // replaced by the recorder's name.
  const auto usageError = [&](const QString& reason) {
    result.outcome = CommandLine::Outcome::UsageError;
    QString usage = parser.helpText();
    usage.replace(QStringLiteral("<executable_name>"), QString::fromLatin1(kRecorderName));
    result.text =
        QStringLiteral("%1: %2\n%3").arg(QString::fromLatin1(kRecorderName), reason, usage).toStdString();
    return result;
  };
  // Unknown options and options missing their value end here with the parser's own reason.
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  // Help is checked before version and before positional arguments, so "-h stray" still prints
  // help.
  if (parser.isSet(help)) {
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QString::fromLatin1(kRecorderName));
    return {CommandLine::Outcome::Help, {}, text.toStdString()};
  }
  if (parser.isSet(version)) {
    return {CommandLine::Outcome::Version, {}, std::string(kRecorderName) + " " + QUORREL_VERSION + "\n"};
  }
  // Only the first stray argument is named.
  if (!parser.positionalArguments().isEmpty()) {
    return usageError(
        QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));
  }

  // --note ends parsing here; any recording options given with it are not read.
  if (parser.isSet(QStringLiteral("note"))) {
    return {CommandLine::Outcome::Note, {}, parser.value(QStringLiteral("note")).toStdString()};
  }

  StationOptions& o = result.options;
  // Given empty, a limit is switched off; not given, the stored one holds.
  const auto limit = [&](const char* name) -> std::optional<std::string> {
    if (!parser.isSet(QString::fromLatin1(name))) return std::nullopt;
    return parser.value(QString::fromLatin1(name)).toStdString();
  };
  o.highLimit = limit("high-limit");
  o.lowLimit = limit("low-limit");
  o.device = Text(parser, QStringLiteral("device"));
  o.folder = Text(parser, QStringLiteral("folder"));
  // Absent or empty both give an empty comment.
  o.comment = Text(parser, QStringLiteral("comment")).value_or("");
  o.mqttUrl = Text(parser, QStringLiteral("mqtt"));
  o.mqttCa = Text(parser, QStringLiteral("mqtt-ca"));
  o.mqttCredentials = Text(parser, QStringLiteral("mqtt-credentials"));
  // Absent or empty is no error and leaves out unset; "abc" fails toInt, "0" for the interval
  // fails valid, and either returns false.
  const auto number = [&](const char* name, std::optional<int>& out, auto valid) {
    const std::optional<std::string> text = Text(parser, QString::fromLatin1(name));
    if (!text) return true;
    bool ok = false;
    const int value = QString::fromStdString(*text).toInt(&ok);
    if (!ok || !valid(value)) return false;
    out = value;
    return true;
  };
  // platform::IsLineSpeed decides which speeds pass.
  if (!number("speed", o.speed, [](int v) { return platform::IsLineSpeed(v); })) {
    return usageError(QStringLiteral("--speed: not a line speed the serial port takes"));
  }
  if (!number("interval", o.interval, [](int v) { return v >= 1; })) {
    return usageError(QStringLiteral("--interval: a whole number of seconds, at least 1"));
  }
  // Reaching here leaves outcome at its default, Run.
  return result;
}

}  // namespace monitor::station
