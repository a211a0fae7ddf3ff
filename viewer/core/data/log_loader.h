#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/text_translation.h"
#include "platform/user_prompts.h"
#include "viewer/core/data/solvanta_doc.h"

namespace viewer {

// The message shown when a data file's header line fails its check.
inline constexpr const char* kFormatErrorText = QUORREL_TR_NOOP("viewer::LogLoader", "Неверный формат");
inline constexpr const char* kFormatErrorCaption =
    QUORREL_TR_NOOP("viewer::LogLoader", "Ошибка чтения данных");
// The message shown when a data file does not fit in the memory left; the
// file's name and size follow.
inline constexpr const char* kBytesText = QUORREL_TR_NOOP("viewer::LogLoader", "байт");
inline constexpr const char* kTooLargeText =
    QUORREL_TR_NOOP("viewer::LogLoader", "Файл данных не помещается в памяти, показаны данные до него:");

// How far a load has got. bytesTotal is the size of the numbered files found
// before reading began (an estimate, should they change meanwhile).
struct LoadProgress {
  int filesDone = 0;
  uint64_t bytesDone = 0;
  uint64_t bytesTotal = 0;
};
using LoadProgressCallback = std::function<void(const LoadProgress&)>;

struct LoadResult {
  enum class Outcome {
    NotEntered,   // the folder could not be opened; nothing read
    Complete,     // the scan ran to its end (a missing file, or a header without ".")
    FormatError,  // a header line failed its check; the message has been shown
    OutOfMemory,  // a data file did not fit in memory; the message has been shown
  };
  Outcome outcome = Outcome::NotEntered;
  int filesLoaded = 0;           // data files whose header passed (empty ones not counted)
  std::string failedFile;        // the data file with the bad header, or too large
  uint64_t failedFileBytes = 0;  // the size of the file too large
  // Where the scan stood, for a later read of what the folder gains: the
  // number of the first data file not taken in whole (the one the scan
  // ended at), and the bytes read of the file before it.
  int nextFile = 0;
  uint64_t lastFileBytes = 0;
};

// A data file's header holds a date-time that the calendar conversion
// rejects. what() is the conversion's own text; file() names the data file;
// filesLoaded() counts the files before it, whose readings stay in the document.
class LogCalendarError : public std::invalid_argument {
 public:
  LogCalendarError(std::string file, const std::string& what, int filesLoaded)
      : std::invalid_argument(what), file_(std::move(file)), filesLoaded_(filesLoaded) {}
  const std::string& file() const { return file_; }
  int filesLoaded() const { return filesLoaded_; }

 private:
  std::string file_;
  int filesLoaded_;
};

// Loads the log folder at path `folder` (absolute, or relative to the
// current directory, which the load never changes) into doc: empties the
// series, then reads "0000", "0001", ... until one cannot be opened or has a
// first line with something in it but no ".". An empty file, or one whose
// first line is blank, adds nothing and the scan goes on. The first header
// that passes its check and that the calendar places gives the start time
// and the header text; until one does, the header text is the first line
// with something in it ("0000"'s first line as read when there is none). So
// whenever the series holds a reading, the start can be placed. Each
// non-empty data line gives one reading timed from its own file's header,
// with its calendar time. A header that fails its check shows
// kFormatErrorText through prompts. A file that memory cannot hold ends the
// scan there with kTooLargeText, its name and size; the readings before it
// stay. Sizes are only hints: room is reserved for what the files hold on
// the disk, so a sparse or preallocated file costs what it contains. A
// line cut short (no line feed) at the end of a file that has a successor is
// no reading. A header date-time the calendar
// conversion rejects throws LogCalendarError at that file's first non-empty
// data line; readings of earlier files stay. progress, if given, is called
// now and then from this thread.
//
// growing: the folder may be being written. The newest data file's last
// line, when no line feed ends it yet, is left for a later load, and so is
// that file when its header is such a line.
//
// threads: how many files are parsed at once (0: one per processor the
// process may run on). Whatever the number, the document, the result, the
// messages and the progress reports are the same; the progress callback and
// the prompts are only ever called from the calling thread, and every thread
// started has ended when the load returns or throws.
// The folder's "notes" and "limits" files are read into doc.m_runFiles
// first (ReadRunFiles); a folder without them, or one that cannot be
// entered, leaves them empty.
LoadResult LoadLogFolder(const std::string& folder, CSolvantaDoc& doc, platform::UserPrompts& prompts,
                         const LoadProgressCallback& progress = {}, bool growing = false, int threads = 0);

}  // namespace viewer
