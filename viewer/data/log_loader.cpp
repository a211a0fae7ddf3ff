#include "viewer/data/log_loader.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "logformat/data_line.h"
#include "logformat/header_line.h"
#include "logformat/logformat.h"
#include "logformat/reading_time.h"
#include "platform/calendar_time.h"
#include "platform/cp1251.h"
#include "viewer/data/run_files.h"
#include "viewer/data/text_file.h"

using logformat::ParseHeaderLine;
using logformat::ParsePlacedLine;
using logformat::TrimLeadingBlanks;

namespace viewer {
namespace {

constexpr int kFileLimit = logformat::kMaxNumberedFile + 1;
constexpr int kLinesBetweenReports = 1 << 16;

struct FolderBytes {
  uint64_t apparent = 0;  // what the sizes say
  uint64_t readable = 0;  // what the disk holds for them: a hole reads as zeros, no line
};

// Total size of the numbered files that the scan would open.
FolderBytes NumberedFilesSize(int dirFd) {
  FolderBytes total;
  for (int j = 0; j < kFileLimit; ++j) {
    struct stat st {};
    if (::fstatat(dirFd, logformat::DataFileName(j).c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) break;
    total.apparent += static_cast<uint64_t>(st.st_size);
    total.readable += std::min(static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_blocks) * 512);
  }
  return total;
}

// Room for the whole series at once, from the first data file's bytes per
// reading and the size of all of them, with a sixteenth to spare: a week of
// readings is then never moved as it grows. A log whose later files hold
// longer lines than the first only grows the usual way past the estimate.
void ReserveSeries(CSolvantaDoc& doc, uint64_t bytesSoFar, uint64_t bytesTotal) {
  if (doc.Empty() || bytesSoFar == 0 || bytesTotal <= bytesSoFar) return;
  const double perByte = static_cast<double>(doc.ReadingCount()) / static_cast<double>(bytesSoFar);
  const double estimate = perByte * static_cast<double>(bytesTotal) * (17.0 / 16.0) + 64.0;
  if (estimate > static_cast<double>(doc.Series().max_size())) return;
  const size_t n = static_cast<size_t>(estimate);
  try {
    doc.Reserve(n);
  } catch (const std::exception&) {
    return;  // a hint only: the series grows as it is read
  }
  // Large blocks fault in far fewer pages when backed by huge pages; where
  // the system does not offer them the advice is ignored.
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto data = reinterpret_cast<uintptr_t>(doc.Series().data());
  const uintptr_t begin = (data + page - 1) & ~(page - 1);
  const uintptr_t end = (data + n * sizeof(viewer::StoredReading)) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

LoadResult LoadLogFolder(const std::string& folder, CSolvantaDoc& doc, platform::UserPrompts& prompts,
                         const LoadProgressCallback& progress, bool growing) {
  doc.ClearSeries();
  doc.m_runFiles = {};
  LoadResult result;
  const FolderHandle dir(folder);
  if (!dir.is_open()) return result;
  doc.m_runFiles = ReadRunFiles(dir.fd(), growing);
  result.outcome = LoadResult::Outcome::Complete;

  LoadProgress done;
  const FolderBytes bytes = NumberedFilesSize(dir.fd());
  done.bytesTotal = bytes.apparent;
  uint64_t readableDone = 0;
  if (progress) progress(done);
  bool reserved = false;

  TextLineReader reader;
  InputFile file;
  bool headerTextKept = false;  // a first line with something in it was kept
  bool startKept = false;
  for (int j = 0; j < kFileLimit; ++j) {
    const std::string name = logformat::DataFileName(j);
    if (!file.OpenAt(dir.fd(), name)) break;
    reader.Reset(file.fd());

    const auto hasSuccessor = [&] {
      return j + 1 < kFileLimit && RegularFileSizeAt(dir.fd(), logformat::DataFileName(j + 1)) >= 0;
    };
    // A line that the writer has not finished yet, in the file it is writing.
    const auto unfinished = [&] { return growing && reader.lineUnterminated() && !hasSuccessor(); };
    const std::string_view firstLine = reader.Next();
    if (unfinished()) break;
    const std::string_view headerText = TrimLeadingBlanks(firstLine);
    if (!headerTextKept) {
      doc.m_headerText = platform::Cp1251ToUtf8(firstLine);
      headerTextKept = !headerText.empty();
    }
    // A save that found nothing new used to leave an empty file behind; the
    // recording goes on in the files after it.
    if (headerText.empty()) {
      file.Close();
      done.filesDone = j + 1;
      done.bytesDone += reader.bytesRead();
      if (progress) progress(done);
      continue;
    }
    if (headerText.find('.') == std::string_view::npos) break;
    const std::optional<platform::SystemTime> header = ParseHeaderLine(headerText);
    if (!header) {
      file.Close();
      prompts.ShowMessage(kFormatErrorText, kFormatErrorCaption, platform::MessageIcon::Error);
      result.outcome = LoadResult::Outcome::FormatError;
      result.failedFile = name;
      return result;
    }
    // The time base, once per file. A header the calendar rejects fails the
    // load only where there is data to place.
    std::optional<platform::CalendarTime> base;
    std::string rejected;
    try {
      base = platform::ToCalendarTime(*header);
    } catch (const std::invalid_argument& e) {
      rejected = e.what();
    }
    // The log starts at the first header the calendar places: a file before
    // it holds no reading (one would have ended the load), and a start that
    // cannot be placed would leave every later reading without a position.
    if (!startKept && base) {
      doc.m_startTime = *header;
      doc.m_headerText = platform::Cp1251ToUtf8(firstLine);
      startKept = true;
    }

    int lines = 0;
    const size_t countBefore = doc.ReadingCount();
    bool tooLarge = false;
    while (reader.good()) {
      const std::string_view line = reader.Next();
      if (line.empty()) continue;
      // Cut short: unfinished in the newest file of a growing folder, left
      // by a failed write in any file that has a successor.
      if (reader.lineUnterminated() && (growing || hasSuccessor())) break;
      if (!base) throw LogCalendarError(name, rejected, result.filesLoaded);
      const logformat::PlacedLine reading = ParsePlacedLine(line, *base);
      try {
        doc.Append(reading.time, reading.temperature);
      } catch (const std::bad_alloc&) {
        tooLarge = true;
        break;
      }
      if (progress && ++lines % kLinesBetweenReports == 0) {
        LoadProgress now = done;
        now.bytesDone += reader.bytesRead();
        progress(now);
      }
    }
    file.Close();
    if (tooLarge) {
      // The readings before this file are shown; its own go, to give the
      // memory back.
      doc.TruncateSeries(countBefore);
      result.outcome = LoadResult::Outcome::OutOfMemory;
      result.failedFile = name;
      const int64_t size = RegularFileSizeAt(dir.fd(), name);
      result.failedFileBytes = size < 0 ? 0 : static_cast<uint64_t>(size);
      prompts.ShowMessage(
          std::string(kTooLargeText) + " " + name + " (" + std::to_string(result.failedFileBytes) + " байт)",
          kFormatErrorCaption, platform::MessageIcon::Error);
      return result;
    }
    ++result.filesLoaded;
    done.filesDone = j + 1;
    done.bytesDone += reader.bytesRead();
    readableDone += reader.bytesRead();
    if (!reserved && !doc.Empty()) {
      ReserveSeries(doc, readableDone, bytes.readable);
      reserved = true;
    }
    if (progress) progress(done);
  }
  return result;
}

}  // namespace viewer
