#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The log folder's "notes" file: remarks entered during a run, one per line,
// appended as they are entered. UTF-8, each line
//   YYYY-MM-DDTHH:MM:SS.mmm+HH:MM <TAB> text <LF>
// with the local date-time and its offset from UTC at that instant, so the
// line names one moment whatever the reader's time zone. Readers accept CR LF,
// "Z" for a zero offset and times without milliseconds.
namespace logformat {

inline constexpr const char* kNotesFileName = "notes";

struct Note {
  int64_t calendarMs = 0;  // milliseconds since 1970-01-01 00:00:00 UTC
  std::string text;

  friend bool operator==(const Note&, const Note&) = default;
};

// A note's text as one line: tabs, line ends and other control characters
// become spaces, blanks at both ends are dropped.
std::string NoteText(std::string_view text);

// The line for a note entered at calendarMs, ended by LF; empty when the local
// time cannot be broken down (outside 1970 to 3000).
std::string NoteLine(int64_t calendarMs, std::string_view text);

// One line back (without or with its line end); nullopt when the time is not
// an ISO 8601 date-time with an offset followed by a tab.
std::optional<Note> ParseNoteLine(std::string_view line);

struct NotesRead {
  std::vector<Note> notes;  // in time order; notes of the same moment in file order
  int unreadLines = 0;      // lines that are neither a note nor blank
};

// The whole file's content.
NotesRead ParseNotes(std::string_view content);

}  // namespace logformat
