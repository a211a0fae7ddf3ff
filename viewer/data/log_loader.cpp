#include "viewer/data/log_loader.h"

#include <optional>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "platform/cp1251.h"
#include "platform/dir_listing.h"
#include "viewer/data/data_line.h"
#include "viewer/data/header_line.h"
#include "viewer/data/reading_time.h"
#include "viewer/data/text_file.h"

namespace viewer {
namespace {

constexpr int kFileLimit = logformat::kMaxNumberedFile + 1;
constexpr int kLinesBetweenReports = 1 << 16;

// Goes back to the parent folder once, at the latest when it goes out of scope.
class ParentReturn {
 public:
  ParentReturn() = default;
  ~ParentReturn() { Now(); }
  ParentReturn(const ParentReturn&) = delete;
  ParentReturn& operator=(const ParentReturn&) = delete;
  void Now() {
    if (pending_) platform::SetCurrentDirectory("..");
    pending_ = false;
  }

 private:
  bool pending_ = true;
};

// Total size of the numbered files that the scan would open.
uint64_t NumberedFilesSize() {
  uint64_t total = 0;
  for (int j = 0; j < kFileLimit; ++j) {
    const int64_t size = RegularFileSize(logformat::DataFileName(j));
    if (size < 0) break;
    total += static_cast<uint64_t>(size);
  }
  return total;
}

}  // namespace

LoadResult LoadLogFolder(const std::string& folder, CSolvantaDoc& doc,
                         platform::UserPrompts& prompts, const LoadProgressCallback& progress) {
  std::vector<Reading>().swap(doc.m_readings);
  LoadResult result;
  if (!platform::SetCurrentDirectory(folder)) return result;
  ParentReturn parent;
  result.outcome = LoadResult::Outcome::Complete;

  LoadProgress done;
  if (progress) {
    done.bytesTotal = NumberedFilesSize();
    progress(done);
  }

  TextLineReader reader;
  BreakDownCache cache;
  InputFile file;
  for (int j = 0; j < kFileLimit; ++j) {
    const std::string name = logformat::DataFileName(j);
    if (!file.Open(name)) break;
    reader.Reset(file.fd());

    const std::string_view firstLine = reader.Next();
    if (j == 0) doc.m_headerText = platform::Cp1251ToUtf8(firstLine);
    const std::string_view headerText = TrimLeadingBlanks(firstLine);
    if (headerText.find('.') == std::string_view::npos) break;
    const std::optional<platform::SystemTime> header = ParseHeaderLine(headerText);
    if (!header) {
      file.Close();
      parent.Now();
      prompts.ShowMessage(kFormatErrorText, kFormatErrorCaption, platform::MessageIcon::Error);
      result.outcome = LoadResult::Outcome::FormatError;
      result.failedFile = name;
      return result;
    }
    if (j == 0) doc.m_startTime = *header;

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
      doc.m_readings.push_back(ParseDataLine(line, *base, cache));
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
