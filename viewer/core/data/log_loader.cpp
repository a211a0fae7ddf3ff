#include "viewer/core/data/log_loader.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "logformat/header_line.h"
#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "platform/cp1251.h"
#include "platform/text_translation.h"
#include "viewer/core/data/data_file_parser.h"
#include "viewer/core/data/ordered_file_reader.h"
#include "viewer/core/data/run_files.h"
#include "viewer/core/data/text_file.h"

using logformat::TrimLeadingBlanks;

namespace viewer {
namespace {

constexpr int kFileLimit = logformat::kMaxNumberedFile + 1;
constexpr int kLinesBetweenReports = 1 << 16;

struct FolderBytes {
  uint64_t apparent = 0;  // what the sizes say
  uint64_t readable = 0;  // what the disk holds for them: a hole reads as zeros, no line
  int files = 0;
};

// Total size of the numbered files that the scan would open.
FolderBytes NumberedFilesSize(int dirFd) {
  FolderBytes total;
  for (int j = 0; j < kFileLimit; ++j) {
    struct stat st {};
    if (::fstatat(dirFd, logformat::DataFileName(j).c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) break;
    total.apparent += static_cast<uint64_t>(st.st_size);
    total.readable += std::min(static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_blocks) * 512);
    ++total.files;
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

// One thread for each processor this process may run on; past a few the
// load is bound by memory, not by parsing.
int ParseThreads() {
  constexpr int kMostThreads = 8;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  return std::clamp(CPU_COUNT(&cpus), 1, kMostThreads);
}

}  // namespace

LoadResult LoadLogFolder(const std::string& folder, CSolvantaDoc& doc, platform::UserPrompts& prompts,
                         const LoadProgressCallback& progress, bool growing, int threads) {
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

  if (threads <= 0) threads = ParseThreads();
  // Files are independent: each thread reads whole files, the readings are
  // joined here in number order. One file needs no other thread.
  OrderedFileReader files(dir.fd(), growing, std::min(threads, std::max(bytes.files, 1)), kFileLimit);
  ReadingChunk chunk;
  bool headerTextKept = false;  // a first line with something in it was kept
  bool startKept = false;
  for (int j = 0; j < kFileLimit; ++j) {
    const std::string name = logformat::DataFileName(j);
    const DataFileHeader& header = files.Header(j);
    if (header.kind == DataFileHeader::Kind::Missing || header.kind == DataFileHeader::Kind::Unfinished)
      break;
    const std::string_view headerText = TrimLeadingBlanks(header.firstLine);
    if (!headerTextKept) {
      doc.m_headerText = platform::Cp1251ToUtf8(header.firstLine);
      headerTextKept = !headerText.empty();
    }
    // A save that found nothing new used to leave an empty file behind; the
    // recording goes on in the files after it.
    if (header.kind == DataFileHeader::Kind::Blank) {
      result.nextFile = j + 1;
      result.lastFileBytes = header.bytesRead;
      done.filesDone = j + 1;
      done.bytesDone += header.bytesRead;
      files.Done(j);
      if (progress) progress(done);
      continue;
    }
    if (header.kind == DataFileHeader::Kind::NoDot) break;
    if (header.kind == DataFileHeader::Kind::Malformed) {
      prompts.ShowMessage(platform::Translate("viewer::LogLoader", kFormatErrorText),
                          platform::Translate("viewer::LogLoader", kFormatErrorCaption),
                          platform::MessageIcon::Error);
      result.outcome = LoadResult::Outcome::FormatError;
      result.failedFile = name;
      return result;
    }
    // The log starts at the first header the calendar places: a file before
    // it holds no reading (one would have ended the load), and a start that
    // cannot be placed would leave every later reading without a position.
    if (!startKept && header.base) {
      doc.m_startTime = header.time;
      doc.m_headerText = platform::Cp1251ToUtf8(header.firstLine);
      startKept = true;
    }

    const size_t countBefore = doc.ReadingCount();
    size_t lines = 0;
    bool tooLarge = false;
    while (files.NextChunk(j, chunk)) {
      try {
        doc.AppendStored(chunk.readings.data(), chunk.readings.size());
      } catch (const std::bad_alloc&) {
        tooLarge = true;
        break;
      }
      // A chunk ends on every report step, with the bytes read by then.
      lines += chunk.readings.size();
      if (progress && lines % kLinesBetweenReports == 0) {
        LoadProgress now = done;
        now.bytesDone += chunk.bytesRead;
        progress(now);
      }
    }
    const OrderedFileReader::End end = tooLarge ? OrderedFileReader::End::OutOfMemory : files.FileEnd(j);
    if (end == OrderedFileReader::End::CalendarRejected) {
      throw LogCalendarError(name, header.rejected, result.filesLoaded);
    }
    if (end == OrderedFileReader::End::OutOfMemory) {
      // The readings before this file are shown; its own go, to give the
      // memory back.
      doc.TruncateSeries(countBefore);
      result.outcome = LoadResult::Outcome::OutOfMemory;
      result.failedFile = name;
      const int64_t size = RegularFileSizeAt(dir.fd(), name);
      result.failedFileBytes = size < 0 ? 0 : static_cast<uint64_t>(size);
      prompts.ShowMessage(platform::Translate("viewer::LogLoader", kTooLargeText) + " " + name + " (" +
                              std::to_string(result.failedFileBytes) + " " +
                              platform::Translate("viewer::LogLoader", kBytesText) + ")",
                          platform::Translate("viewer::LogLoader", kFormatErrorCaption),
                          platform::MessageIcon::Error);
      return result;
    }
    const uint64_t fileBytes = files.BytesRead(j);
    files.Done(j);
    ++result.filesLoaded;
    result.nextFile = j + 1;
    result.lastFileBytes = fileBytes;
    done.filesDone = j + 1;
    done.bytesDone += fileBytes;
    readableDone += fileBytes;
    if (!reserved && !doc.Empty()) {
      ReserveSeries(doc, readableDone, bytes.readable);
      reserved = true;
    }
    if (progress) progress(done);
  }
  return result;
}

}  // namespace viewer
