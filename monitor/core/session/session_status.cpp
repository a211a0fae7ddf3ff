#include "monitor/core/session/session_status.h"

#include "platform/c_numbers.h"

namespace monitor {

namespace {

std::string ClockTime(const platform::SystemTime& t) {
  return platform::FormatC("%02u:%02u:%02u", unsigned{t.wHour}, unsigned{t.wMinute}, unsigned{t.wSecond});
}

std::string Duration(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  return platform::FormatC("%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                           static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

}  // namespace

std::string DeviceLineText(DeviceWatch::State state, const std::string& device,
                           const std::optional<platform::SystemTime>& last) {
  if (state != DeviceWatch::State::NotAnswering && state != DeviceWatch::State::Stopped) return {};
  std::string text = state == DeviceWatch::State::NotAnswering ? "Пирометр не отвечает (" + device + ")"
                                                               : std::string("Запись остановлена");
  text += last ? "; последнее показание в " + ClockTime(*last) : std::string("; показаний не было");
  return text;
}

std::string SessionLineText(const SessionFigures& f) {
  if (f.folder.empty()) return {};
  std::string text = "Папка: " + f.folder;
  if (f.recording) text += "; идёт запись " + Duration(f.elapsedSeconds);
  text += platform::FormatC("; сохранено показаний: %llu", static_cast<unsigned long long>(f.readingsSaved));
  if (f.lastSave) {
    text += "; последнее сохранение в " + ClockTime(*f.lastSave);
    text += f.lastSaveOk
                ? std::string(": успешно")
                : ": ошибка" + (f.lastSaveError.empty() ? std::string() : " (" + f.lastSaveError + ")");
  }
  return text;
}

}  // namespace monitor
