#include "viewer/core/data/data_file_tail.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "logformat/data_line.h"
#include "logformat/header_line.h"
#include "logformat/logformat.h"
#include "platform/text_translation.h"
#include "viewer/core/data/log_loader.h"
#include "viewer/core/data/text_file.h"

namespace viewer {
namespace {

constexpr size_t kChunk = size_t{1} << 20;
constexpr size_t kTailBytes = 64;
constexpr size_t kMaxLine = TextLineReader::kMaxLine;

// One line as TextLineReader gives it: CR LF read as LF, at most kMaxLine
// characters (a longer one ends the stream), cut at a NUL.
struct Line {
  std::string_view text;
  bool unterminated = false;  // ended by the end of the file, not a line feed
  bool tooLong = false;
};

Line MakeLine(const char* start, size_t length, bool terminated) {
  Line line;
  if (terminated && length > 0 && start[length - 1] == '\r') --length;
  if (length > kMaxLine) {
    length = kMaxLine;
    line.tooLong = true;
  }
  if (const void* nul = std::memchr(start, '\0', length)) {
    length = static_cast<size_t>(static_cast<const char*>(nul) - start);
  }
  line.text = std::string_view(start, length);
  // A line over the limit puts the stream into its fail state, which is not
  // "ended by the end of the file".
  line.unterminated = !terminated && !line.tooLong;
  return line;
}

ssize_t ReadAt(int fd, char* into, size_t size, uint64_t at) {
  for (;;) {
    const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(at));
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Goes through the lines of fd from byte `from` to byte `end`: fn(line,
// offset after it) for each, until it returns false. The last line may have
// no line feed (the end counts as the end of the file).
template <typename Fn>
void ForEachLine(int fd, uint64_t from, uint64_t end, Fn&& fn) {
  std::vector<char> buffer;
  size_t held = 0;     // bytes in buffer, starting at file offset `at`
  uint64_t at = from;  // file offset of buffer[0]
  uint64_t next = from;
  while (true) {
    const bool more = next < end;
    if (more) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, end - next));
      buffer.resize(held + want);
      const ssize_t n = ReadAt(fd, buffer.data() + held, want, next);
      if (n <= 0) {
        end = next;  // a read error or a file cut short ends the stream here
      } else {
        held += static_cast<size_t>(n);
        next += static_cast<uint64_t>(n);
      }
    }
    const bool atEnd = next >= end;
    size_t pos = 0;
    while (pos < held) {
      const char* start = buffer.data() + pos;
      const void* found = std::memchr(start, '\n', held - pos);
      if (found == nullptr) {
        // Over the limit without a line feed: the stream fails there.
        if (held - pos > kMaxLine + 1 || atEnd) {
          const Line line = MakeLine(start, held - pos, false);
          fn(line, at + held);
          return;
        }
        break;
      }
      const size_t length = static_cast<size_t>(static_cast<const char*>(found) - start);
      pos += length + 1;
      const Line line = MakeLine(start, length, true);
      if (!fn(line, at + pos) || line.tooLong) return;
    }
    if (atEnd) return;
    // Keep the unfinished line for the next chunk.
    std::memmove(buffer.data(), buffer.data() + pos, held - pos);
    held -= pos;
    at += pos;
  }
}

std::string TailOf(int fd, uint64_t size) {
  const uint64_t from = size > kTailBytes ? size - kTailBytes : 0;
  std::string tail(static_cast<size_t>(size - from), '\0');
  const ssize_t n = ReadAt(fd, tail.data(), tail.size(), from);
  tail.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return tail;
}

}  // namespace

bool DataFileExists(int dirFd, int number) {
  return RegularFileSizeAt(dirFd, logformat::DataFileName(number)) >= 0;
}

DataFileRead ReadDataFileFrom(int dirFd, DataFileMark& mark, bool growing, bool hasSuccessor,
                              CSolvantaDoc* doc, platform::UserPrompts& prompts, int filesBefore,
                              uint64_t limit) {
  const std::string name = logformat::DataFileName(mark.number);
  InputFile file;
  if (!file.OpenAt(dirFd, name)) return DataFileRead::Missing;
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0) return DataFileRead::Missing;
  const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(st.st_size), limit);
  mark.device = static_cast<uint64_t>(st.st_dev);
  mark.inode = static_cast<uint64_t>(st.st_ino);
  mark.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  mark.seen = end;
  mark.tail = TailOf(file.fd(), end);
  if (mark.ended || mark.header == DataFileMark::Header::Blank || end <= mark.taken) {
    return DataFileRead::Read;
  }

  DataFileRead outcome = DataFileRead::Read;
  const size_t countBefore = doc != nullptr ? doc->ReadingCount() : 0;
  int readings = 0;
  ForEachLine(file.fd(), mark.taken, end, [&](const Line& line, uint64_t after) {
    if (mark.header == DataFileMark::Header::Pending) {
      // A first line that the writer has not finished yet, in the file it is writing.
      if (growing && line.unterminated && !hasSuccessor) {
        outcome = DataFileRead::HeaderOpen;
        return false;
      }
      const std::string_view header = logformat::TrimLeadingBlanks(line.text);
      if (header.empty()) {
        // The file adds nothing and the scan goes on past it; a first line
        // that may still go on is looked at again once the file grows.
        if (!line.unterminated) {
          mark.header = DataFileMark::Header::Blank;
          mark.taken = after;
        }
        return false;
      }
      if (header.find('.') == std::string_view::npos) {
        outcome = DataFileRead::NoDate;
        return false;
      }
      const std::optional<platform::SystemTime> time = logformat::ParseHeaderLine(header);
      if (!time) {
        prompts.ShowMessage(platform::Translate("viewer::LogLoader", kFormatErrorText),
                            platform::Translate("viewer::LogLoader", kFormatErrorCaption),
                            platform::MessageIcon::Error);
        outcome = DataFileRead::FormatError;
        return false;
      }
      try {
        mark.base = platform::ToCalendarTime(*time);
      } catch (const std::invalid_argument& e) {
        mark.rejected = e.what();
      }
      mark.header = DataFileMark::Header::Read;
      mark.taken = after;
      mark.ended = line.tooLong;
      return true;
    }
    if (line.tooLong) mark.ended = true;
    if (line.text.empty()) {
      if (!line.unterminated) mark.taken = after;
      return true;
    }
    // Cut short: unfinished in the newest file of a growing folder, left by
    // a failed write in any file that has a successor.
    if (line.unterminated && (growing || hasSuccessor)) return false;
    if (!mark.base) throw LogCalendarError(name, mark.rejected, filesBefore);
    if (doc != nullptr) {
      const logformat::PlacedLine reading = logformat::ParsePlacedLine(line.text, *mark.base);
      try {
        doc->Append(reading.time, reading.temperature);
      } catch (const std::bad_alloc&) {
        outcome = DataFileRead::TooLarge;
        return false;
      }
    }
    ++readings;
    if (line.unterminated) {
      mark.openLineTaken = true;
    } else {
      mark.taken = after;
    }
    return true;
  });
  if (outcome == DataFileRead::TooLarge) {
    doc->TruncateSeries(countBefore);
    prompts.ShowMessage(
        platform::Translate("viewer::LogLoader", kTooLargeText) + " " + name + " (" +
            std::to_string(st.st_size) + " " + platform::Translate("viewer::LogLoader", kBytesText) + ")",
        platform::Translate("viewer::LogLoader", kFormatErrorCaption), platform::MessageIcon::Error);
    return outcome;
  }
  mark.readings += readings;
  return outcome;
}

}  // namespace viewer
