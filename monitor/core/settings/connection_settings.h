#pragma once
#include <array>
#include <string>

#include "monitor/resources/resource_ids.h"
#include "platform/user_prompts.h"

// The members of the connection settings dialog, where the settings BaudRate,
// PortNumber and TimeBetweenSaving live for the whole run, and the rules the
// dialog applies to them.
struct ConnectionSettings {
  int m_baudRate = 9600;
  int m_portNumber = 1;
  std::string m_baudText = "9600";
  int m_timeBetweenSaving = 600;
  // The serial device chosen for port 1 and port 2; empty for the default.
  std::array<std::string, 2> m_devicePaths;
  // Texts of the two hidden combo boxes; exchanged, never used.
  std::string m_dataBitsText;
  std::string m_parityText;
};

namespace monitor::settings {

// The speed list offered by combo box 1007, in order. Its first entry lies
// below the accepted range.
inline constexpr std::array<const char*, 13> kBaudRateList = {"300",   "600",   "1200",  "1800",  "2400",
                                                              "4800",  "7200",  "9600",  "14400", "19200",
                                                              "38400", "57600", "115200"};
inline constexpr int kMinBaudRate = 600;
inline constexpr int kMaxBaudRate = 115200;

inline constexpr const char* kBadSpeedText =
    "Скорость передачи должна быть целым числом от 50 до 4000000 (бит/с).";
// The shortest save interval, in seconds: shorter would write a data file for
// every few readings. A smaller stored value is read as this.
inline constexpr int kMinTimeBetweenSaving = 1;
inline constexpr const char* kShortIntervalText =
    "Промежуток между сохранениями данных должен быть не меньше 1 секунды.";

// Corrections made each time the dialog is shown: a port other than 1 or 2
// becomes 1, a speed outside 600..115200 becomes 9600, and the speed text
// follows the speed. The dialog then checks COM2 when m_portNumber is 2.
void PrepareForShowing(ConnectionSettings& s);

// The speed and port steps of OK, after the controls were taken over: the
// speed text loses trailing blanks and tabs and must then be exactly a
// number's "%d" form, of a speed the serial line takes. Otherwise it is
// reported, and neither the speed nor the port choice is taken. Returns
// whether both were taken.
bool AcceptSpeedAndPort(ConnectionSettings& s, bool com2Checked, platform::UserPrompts& prompts);

// The device chosen for a port number; empty for the default and for a port
// number without a choice of its own.
std::string DevicePathFor(const ConnectionSettings& s, int portNumber);

// The interval step of OK: below the shortest interval is reported and not
// taken. Returns whether it was taken.
bool AcceptInterval(ConnectionSettings& s, int typed, platform::UserPrompts& prompts);

}  // namespace monitor::settings
