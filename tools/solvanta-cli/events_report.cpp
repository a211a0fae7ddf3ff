/*
 * Turns an EventsReport into either plain text lines or one indented JSON object. Both walk the
 * same order: the log's span and counts, each threshold with its crossings, the steepest heating
 * and cooling windows, the holds when a hold was asked for, then the folder's notes. Every moment
 * is written through When or JsonTime, which pair the ISO time with the seconds elapsed since
 * logStartMs, so the text and JSON outputs count from the same start. The small helpers each
 * append into a fresh string and return it.
 */
#include "tools/solvanta-cli/events_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "viewer/core/export/iso_time.h"
#include "viewer/core/export/text_fields.h"

namespace solvanta_cli {
namespace {

using viewer_export::AppendNumber;
using viewer_export::AppendSeconds;

std::string Iso(int64_t ms) {
  std::string text;
  // A moment that AppendIsoTime rejects still prints, as plain seconds, rather than as nothing.
  if (!viewer_export::AppendIsoTime(text, ms)) AppendSeconds(text, ms);  // outside the breakdown's range
  return text;
}

std::string Number(double value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

std::string Seconds(int64_t ms) {
  std::string text;
  AppendSeconds(text, ms);
  return text;
}

// "2006-03-05T14:11:02.500+01:00 (233.500 s)"
std::string When(const EventsReport& r, int64_t ms) {
  // Elapsed is ms minus logStartMs: with logStartMs 1000 and ms 234500 the bracket shows 233500 ms
  // as seconds.
  return Iso(ms) + " (" + Seconds(ms - r.logStartMs) + " s)";
}

// The temperature went up or down at this crossing.
bool WentUp(const analysis::ThresholdEvents& t, const analysis::Crossing& c) {
  // rising is read against the threshold's side. For an above threshold, rising true is "up". For
  // a below threshold, rising true is "down" and rising false is "up".
  return t.threshold.above == c.rising;
}

std::string RateLine(const EventsReport& r, const char* what, const std::optional<analysis::RateWindow>& w) {
  std::string line = std::string("max ") + what + " over " +
                     Number(static_cast<double>(r.query.rateWindowMs) / 1000.0) + " s: ";
  // When no window was found for this direction, a dash stands in place of the rate and its times.
  if (!w) return line + "-\n";
  return line + Number(w->perMinute) + " °C/min, " + When(r, w->fromMs) + " to " + When(r, w->toMs) + "\n";
}

QJsonValue JsonTime(const EventsReport& r, int64_t ms) {
  // "elapsed" is a double in seconds, so a moment 233500 ms after the start gives 233.5.
  return QJsonObject{{"time", QString::fromStdString(Iso(ms))},
                     {"elapsed", static_cast<double>(ms - r.logStartMs) / 1000.0}};
}

QJsonValue JsonRate(const EventsReport& r, const std::optional<analysis::RateWindow>& w) {
  // A missing window becomes JSON null, so the heating and cooling keys are always present.
  if (!w) return QJsonValue::Null;
  return QJsonObject{
      {"perMinute", w->perMinute}, {"from", JsonTime(r, w->fromMs)}, {"to", JsonTime(r, w->toMs)}};
}

}  // namespace

std::string EventsText(const EventsReport& r) {
  const analysis::LogSummary& s = r.events.summary;
  std::string text = "log: ";
  // lastMs is dereferenced whenever firstMs is set, so the two must be present together.
  if (r.firstMs) {
    text += Iso(*r.firstMs) + " to " + Iso(*r.lastMs);
  } else {
    text += "no reading placed in the calendar";
  }
  text += ", " + std::to_string(r.samples) + " readings, interval " + Seconds(s.interval) + " s, " +
          std::to_string(s.gaps) + (s.gaps == 1 ? " gap\n" : " gaps\n");
  for (const analysis::ThresholdEvents& t : r.events.thresholds) {
    text += std::string(t.threshold.above ? "above " : "below ") + Number(t.threshold.temperature) +
            " °C: " + Seconds(std::llround(t.millisOnSide)) + " s\n";
    for (const analysis::Crossing& c : t.crossings) {
      // "up" is padded to the width of "down" so that the times line up.
      text += std::string(WentUp(t, c) ? "  up   " : "  down ") + When(r, c.ms) +
              (c.afterGap ? ", after a gap\n" : "\n");
    }
  }
  text += RateLine(r, "heating", r.events.rates.heating);
  text += RateLine(r, "cooling", r.events.rates.cooling);
  // The hold section appears only when a hold was queried, and its count line is printed even when
  // no hold was found.
  if (r.query.hold) {
    const analysis::HoldQuery& h = *r.query.hold;
    text += "holds at " + Number(h.target) + " ± " + Number(h.band) + " °C, at least " +
            Number(static_cast<double>(h.minMs) / 1000.0) + " s: " + std::to_string(r.events.holds.size()) +
            "\n";
    for (const analysis::Hold& hold : r.events.holds) {
      text += "  " + When(r, hold.fromMs) + " to " + When(r, hold.toMs) + ", " +
              Seconds(hold.toMs - hold.fromMs) + " s\n";
    }
  }
  // Only for a folder that holds notes: an older folder's report stays as it was.
  if (!r.notes.empty()) text += "notes: " + std::to_string(r.notes.size()) + "\n";
  // Without a placed reading there is no start to count from.
  for (const logformat::Note& note : r.notes) {
    // When needs a placed reading to count elapsed seconds from; without one, a note shows only
    // its ISO time.
    text += "  " + (r.firstMs ? When(r, note.calendarMs) : Iso(note.calendarMs)) + "  " + note.text + "\n";
  }
  return text;
}

std::string EventsJson(const EventsReport& r) {
  const analysis::LogSummary& s = r.events.summary;
  QJsonObject root;
  // null when no reading was placed in the calendar.
  root["first"] = r.firstMs ? JsonTime(r, *r.firstMs) : QJsonValue::Null;
  root["last"] = r.lastMs ? JsonTime(r, *r.lastMs) : QJsonValue::Null;
  root["readings"] = static_cast<qint64>(r.samples);
  root["interval"] = static_cast<double>(s.interval) / 1000.0;
  root["gaps"] = static_cast<qint64>(s.gaps);
  QJsonArray thresholds;
  for (const analysis::ThresholdEvents& t : r.events.thresholds) {
    QJsonArray crossings;
    for (const analysis::Crossing& c : t.crossings) {
      // Each crossing object starts from the time and elapsed fields and adds its direction and
      // gap flag.
      QJsonObject crossing = JsonTime(r, c.ms).toObject();
      crossing["direction"] = WentUp(t, c) ? "up" : "down";
      crossing["afterGap"] = c.afterGap;
      crossings.append(crossing);
    }
    thresholds.append(QJsonObject{{"side", t.threshold.above ? "above" : "below"},
                                  {"temperature", t.threshold.temperature},
                                  {"seconds", t.millisOnSide / 1000.0},
                                  {"crossings", crossings}});
  }
  root["thresholds"] = thresholds;
  root["rateWindow"] = static_cast<double>(r.query.rateWindowMs) / 1000.0;
  root["heating"] = JsonRate(r, r.events.rates.heating);
  root["cooling"] = JsonRate(r, r.events.rates.cooling);
  // Without a hold query, the "hold" key is left out entirely, while "heating" and "cooling" are
  // always written.
  if (r.query.hold) {
    QJsonArray holds;
    for (const analysis::Hold& h : r.events.holds) {
      holds.append(QJsonObject{{"from", JsonTime(r, h.fromMs)},
                               {"to", JsonTime(r, h.toMs)},
                               {"seconds", static_cast<double>(h.toMs - h.fromMs) / 1000.0}});
    }
    root["hold"] = QJsonObject{{"temperature", r.query.hold->target},
                               {"band", r.query.hold->band},
                               {"minSeconds", static_cast<double>(r.query.hold->minMs) / 1000.0},
                               {"holds", holds}};
  }
  // The notes array is always written, even when empty, unlike the text output, which omits the
  // notes section.
  QJsonArray notes;
  for (const logformat::Note& note : r.notes) {
    QJsonObject entry = JsonTime(r, note.calendarMs).toObject();
    // JsonTime still computes an elapsed value from logStartMs; with no placed reading it is
    // replaced by null.
    if (!r.firstMs) entry["elapsed"] = QJsonValue::Null;
    entry["text"] = QString::fromStdString(note.text);
    notes.append(entry);
  }
  root["notes"] = notes;
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace solvanta_cli
