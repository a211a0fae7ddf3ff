#include "viewer/data/log_loader.h"

#include <optional>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "platform/cp1251.h"
#include "viewer/data/data_line.h"
#include "viewer/data/header_line.h"
#include "viewer/data/reading_time.h"
#include "viewer/data/text_file.h"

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

}  // namespace

LoadResult LoadLogFolder(const std::string& folder, CSolvantaDoc& doc,
                         platform::UserPrompts& prompts, const LoadProgressCallback& progress) {
  doc.ClearSeries();
  LoadResult result;
  const FolderHandle dir(folder);
  if (!dir.is_open()) return result;
  result.outcome = LoadResult::Outcome::Complete;

  LoadProgress done;
  if (progress) {
    done.bytesTotal = NumberedFilesSize(dir.fd());
    progress(done);
  }

  TextLineReader reader;
  BreakDownCache cache;
  InputFile file;
  bool headerTextKept = false;  // a first line with something in it was kept
  bool startKept = false;
  for (int j = 0; j < kFileLimit; ++j) {
    const std::string name = logformat::DataFileName(j);
    if (!file.OpenAt(dir.fd(), name)) break;
    reader.Reset(file.fd());

    const std::string_view firstLine = reader.Next();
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
    if (!startKept) doc.m_startTime = *header;
    startKept = true;

    // The time base is worked out once, at the first reading, so that a
    // header the calendar rejects fails only where there is data to place.
    std::optional<platform::CalendarTime> base;
    int lines = 0;
    while (reader.good()) {
      const std::string_view line = reader.Next();
      if (line.empty()) continue;
      if (!base) {
        try {
          base = platform::ToCalendarTime(*header);
        } catch (const std::invalid_argument& e) {
          throw LogCalendarError(name, e.what(), result.filesLoaded);
        }
      }
      platform::CalendarTime placed;
      const Reading reading = ParseDataLine(line, *base, cache, &placed);
      doc.Append(reading, placed);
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
    if (progress) progress(done);
  }
  return result;
}

}  // namespace viewer
