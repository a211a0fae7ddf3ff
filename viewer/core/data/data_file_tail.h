#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/calendar_time.h"
#include "platform/user_prompts.h"
#include "viewer/core/data/solvanta_doc.h"

namespace viewer {

// How far one data file of a log folder has been read, so that a later read
// takes only the bytes it has gained since.
struct DataFileMark {
  enum class Header {
    Pending,  // no first line yet (an empty file, or one still being written)
    Blank,    // a first line with nothing in it: the file adds nothing
    Read,     // the header passed its check
  };
  int number = -1;
  // The file as it was seen: which one, its size and modification time.
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t mtimeNs = 0;
  uint64_t seen = 0;
  // Bytes taken as lines: up to the end of the last line ended by a line feed.
  uint64_t taken = 0;
  Header header = Header::Pending;
  std::optional<platform::CalendarTime> base;  // the header's time base, when the calendar places it
  std::string rejected;                        // the calendar's reason when it does not
  // A line over the length limit ended the file's stream: nothing after it counts.
  bool ended = false;
  // The reading of a last line without its line feed was taken (a read that
  // was not growing): should the file grow, that line may go on.
  bool openLineTaken = false;
  // The last bytes seen, to tell a file that grew from one written anew.
  std::string tail;
  int readings = 0;  // taken from this file so far
};

enum class DataFileRead {
  Read,         // taken in (perhaps nothing new)
  Missing,      // no regular file of that number
  HeaderOpen,   // its first line has no end yet: the scan ends here for now
  NoDate,       // a first line without ".": the scan ends here
  FormatError,  // the header failed its check; kFormatErrorText has been shown
  TooLarge,     // memory ran out; kTooLargeText has been shown, this read's readings are gone
};

// Reads data file mark.number of the open folder dirFd from byte mark.taken
// to its end (or to byte `limit`, taken as its end), with the rules by which
// LoadLogFolder reads a data file: the header, then one reading a non-empty
// line, an unfinished last line left for later when `growing` or when the
// file has a successor, the stream ended by an over-long line. Appends to
// doc; with doc null only the mark moves (what a load already took in).
// The document's start and header text are left alone: a document that
// holds readings has them already. A header date the calendar rejects throws
// LogCalendarError at the file's first data line; filesBefore is what it
// counts.
DataFileRead ReadDataFileFrom(int dirFd, DataFileMark& mark, bool growing, bool hasSuccessor,
                              CSolvantaDoc* doc, platform::UserPrompts& prompts, int filesBefore,
                              uint64_t limit = UINT64_MAX);

// True when data file `number` of the folder dirFd is a regular file.
bool DataFileExists(int dirFd, int number);

}  // namespace viewer
