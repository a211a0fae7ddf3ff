#include "viewer/core/data/data_file_parser.h"

#include <stdexcept>

#include "logformat/data_line.h"
#include "logformat/header_line.h"
#include "logformat/logformat.h"

namespace viewer {

bool DataFileParser::HasSuccessor() const {
  return number_ + 1 <= logformat::kMaxNumberedFile &&
         RegularFileSizeAt(dirFd_, logformat::DataFileName(number_ + 1)) >= 0;
}

DataFileHeader DataFileParser::Open(int dirFd, int number, bool growing) {
  dirFd_ = dirFd;
  number_ = number;
  growing_ = growing;
  base_.reset();
  DataFileHeader header;
  if (!file_.OpenAt(dirFd, logformat::DataFileName(number))) {
    reader_.Reset(-1);
    return header;
  }
  reader_.Reset(file_.fd());
  const std::string_view firstLine = reader_.Next();
  header.bytesRead = reader_.bytesRead();
  // A line that the writer has not finished yet, in the file it is writing.
  if (growing && reader_.lineUnterminated() && !HasSuccessor()) {
    header.kind = DataFileHeader::Kind::Unfinished;
    file_.Close();
    return header;
  }
  header.firstLine = std::string(firstLine);
  const std::string_view text = logformat::TrimLeadingBlanks(firstLine);
  if (text.empty()) {
    header.kind = DataFileHeader::Kind::Blank;
  } else if (text.find('.') == std::string_view::npos) {
    header.kind = DataFileHeader::Kind::NoDot;
  } else if (const std::optional<platform::SystemTime> time = logformat::ParseHeaderLine(text)) {
    header.kind = DataFileHeader::Kind::Valid;
    header.time = *time;
    // The time base, once per file. A header the calendar rejects fails the
    // load only where there is data to place.
    try {
      header.base = platform::ToCalendarTime(*time);
    } catch (const std::invalid_argument& e) {
      header.rejected = e.what();
    }
    base_ = header.base;
    return header;
  } else {
    header.kind = DataFileHeader::Kind::Malformed;
  }
  file_.Close();
  return header;
}

ChunkEnd DataFileParser::ReadChunk(std::vector<StoredReading>& into) {
  into.reserve(into.size() + kChunkReadings);
  const size_t full = into.size() + kChunkReadings;
  while (reader_.good()) {
    const std::string_view line = reader_.Next();
    if (line.empty()) continue;
    // Cut short: unfinished in the newest file of a growing folder, left by
    // a failed write in any file that has a successor.
    if (reader_.lineUnterminated() && (growing_ || HasSuccessor())) break;
    if (!base_) {
      file_.Close();
      return ChunkEnd::CalendarRejected;
    }
    const logformat::PlacedLine reading = logformat::ParsePlacedLine(line, *base_);
    into.push_back({StoredCalendarMs(reading.time.seconds, reading.time.ms), reading.temperature});
    if (into.size() == full) return ChunkEnd::Full;
  }
  file_.Close();
  return ChunkEnd::FileDone;
}

}  // namespace viewer
