#include "viewer/data/log_loader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

#include "logformat/data_line.h"
#include "logformat/header_line.h"
#include "logformat/logformat.h"
#include "logformat/reading_time.h"
#include "platform/calendar_time.h"
#include "platform/cp1251.h"
#include "viewer/data/text_file.h"

using logformat::ParseHeaderLine;
using logformat::ParsePlacedLine;
using logformat::TrimLeadingBlanks;

namespace viewer {
namespace {

constexpr int kFileLimit = logformat::kMaxNumberedFile + 1;
constexpr int kLinesBetweenReports = 1 << 16;

// Total size of the numbered files that the scan would open.
uint64_t NumberedFilesSize(int dirFd) {
  uint64_t total = 0;
  for (int j = 0; j < kFileLimit; ++j) {
    const int64_t size = RegularFileSizeAt(dirFd, logformat::DataFileName(j));
    if (size < 0) break;
    total += static_cast<uint64_t>(size);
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
  doc.Reserve(n);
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
  LoadResult result;
  const FolderHandle dir(folder);
  if (!dir.is_open()) return result;
  result.outcome = LoadResult::Outcome::Complete;

  LoadProgress done;
  done.bytesTotal = NumberedFilesSize(dir.fd());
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

    // A line that the writer has not finished yet, in the file it is writing.
    const auto unfinished = [&] {
      return growing && reader.lineUnterminated() &&
             (j + 1 >= kFileLimit || RegularFileSizeAt(dir.fd(), logformat::DataFileName(j + 1)) < 0);
    };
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
    while (reader.good()) {
      const std::string_view line = reader.Next();
      if (line.empty()) continue;
      if (unfinished()) break;
      if (!base) throw LogCalendarError(name, rejected, result.filesLoaded);
      const logformat::PlacedLine reading = ParsePlacedLine(line, *base);
      doc.Append(reading.time, reading.temperature);
      if (progress && ++lines % kLinesBetweenReports == 0) {
        LoadProgress now = done;
        now.bytesDone += reader.bytesRead();
        progress(now);
      }
    }
    file.Close();
    ++result.filesLoaded;
    done.filesDone = j + 1;
    done.bytesDone += reader.bytesRead();
    if (!reserved && !doc.Empty()) {
      ReserveSeries(doc, done.bytesDone, done.bytesTotal);
      reserved = true;
    }
    if (progress) progress(done);
  }
  return result;
}

}  // namespace viewer
