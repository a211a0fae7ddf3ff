/*
 * Builds the main dialog's two status lines from plain values: DeviceLineText from a watch state,
 * a device path and an optional last-reading stamp, and SessionLineText from a SessionFigures
 * snapshot. Each fixed piece of text goes through platform::Translate under the
 * monitor::SessionStatus context. Nothing is kept between calls, so the caller rebuilds a line
 * whenever its inputs change.
 */
#include "monitor/core/session/session_status.h"

#include "platform/c_numbers.h"
#include "platform/text_translation.h"

namespace monitor {

namespace {

// Formats the time as HH:MM:SS with zero padding; each field is widened to unsigned to match %u.
std::string ClockTime(const platform::SystemTime& t) {
  return platform::FormatC("%02u:%02u:%02u", unsigned{t.wHour}, unsigned{t.wMinute}, unsigned{t.wSecond});
}

std::string Duration(int64_t seconds) {
  // A negative count shows as 0:00:00. 3725 seconds give 1:02:05, and hours keep growing past 24,
  // so 90000 gives 25:00:00.
  if (seconds < 0) seconds = 0;
  return platform::FormatC("%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                           static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

}  // namespace

std::string DeviceLineText(DeviceWatch::State state, const std::string& device,
                           const std::optional<platform::SystemTime>& last) {
  // Only the two failing states produce text; any other state gives an empty line.
  if (state != DeviceWatch::State::NotAnswering && state != DeviceWatch::State::Stopped) return {};
  std::string text =
      state == DeviceWatch::State::NotAnswering
          ? platform::Translate("monitor::SessionStatus", "Пирометр не отвечает (") + device + ")"
          : platform::Translate("monitor::SessionStatus", "Запись остановлена");
  text += last ? platform::Translate("monitor::SessionStatus", "; последнее показание в ") + ClockTime(*last)
               : platform::Translate("monitor::SessionStatus", "; показаний не было");
  return text;
}

std::string SessionLineText(const SessionFigures& f) {
  if (f.folder.empty()) return {};
  std::string text = platform::Translate("monitor::SessionStatus", "Папка: ") + f.folder;
  if (f.recording)
    text += platform::Translate("monitor::SessionStatus", "; идёт запись ") + Duration(f.elapsedSeconds);
  text += platform::Translate("monitor::SessionStatus", "; сохранено показаний: ") +
          std::to_string(static_cast<unsigned long long>(f.readingsSaved));
  if (f.lastSave) {
    text +=
        platform::Translate("monitor::SessionStatus", "; последнее сохранение в ") + ClockTime(*f.lastSave);
    text += f.lastSaveOk ? platform::Translate("monitor::SessionStatus", ": успешно")
                         : platform::Translate("monitor::SessionStatus", ": ошибка") +
                               (f.lastSaveError.empty() ? std::string() : " (" + f.lastSaveError + ")");
  }
  return text;
}

}  // namespace monitor
