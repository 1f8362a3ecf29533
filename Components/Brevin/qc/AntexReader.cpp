/*
 * Reads an ANTEX antenna calibration file line by line and hands the header and the antennas to
 * listeners as soon as they are complete. The label at the end of a line decides what is done with
 * the columns before it. Read takes the header and then goes from antenna to antenna, with
 * ReadOneAntenna and ReadOneFreq consuming lines up to the end label of their block. They share
 * the stream, the line buffer, which the next read overwrites, and the last error code. A file has
 * to be open before Read is called.
 */
#include "Components/Brevin/qc/AntexReader.h"

#include "platform/text/Numbers.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kLineBufferSize = 65536;

// The labels in the order they are tried; the indexes below follow it.
const char* const kLabels[] = {"ANTEX VERSION / SYST", "PCV TYPE / REFANT", "COMMENT", "END OF HEADER",
                               "START OF ANTENNA", "END OF ANTENNA", "START OF FREQUENCY", "END OF FREQUENCY",
                               "START OF FREQ RMS", "END OF FREQ RMS", "TYPE / SERIAL NO", "METH / BY / # / DATE",
                               "DAZI", "ZEN1 / ZEN2 / DZEN", "# OF FREQUENCIES", "VALID FROM", "VALID UNTIL",
                               "SINEX CODE", "NORTH / EAST / UP"};
// Each label value is an index into kLabels, and LabelOf returns that index, so a label added to
// one list has to go to the same place in the other.
enum {
  kVersion, kPcvType, kComment, kEndOfHeader, kStartOfAntenna, kEndOfAntenna, kStartOfFrequency, kEndOfFrequency,
  kStartOfFreqRms, kEndOfFreqRms, kTypeSerial, kMethod, kDazi, kZenith, kFrequencyCount, kValidFrom, kValidUntil,
  kSinexCode, kNorthEastUp, kLabelCount
};

// Unlike isspace, this takes negative char values and does not depend on the locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

eAntexSatelliteSystem headerSystem(const std::string& letter) {
  if (letter == "G") return eAntexGPS;
  if (letter == "R") return eAntexGLONASS;
  if (letter == "E") return eAntexGalileo;
  if (letter == "M") return eAntexMixed;
  return eAntexOther;
}

// Unlike in headerSystem, M is not a system of its own here and gives eAntexOther.
eAntexSatelliteSystem frequencySystem(const std::string& letter) {
  if (letter == "G") return eAntexGPS;
  if (letter == "R") return eAntexGLONASS;
  if (letter == "E") return eAntexGalileo;
  return eAntexOther;
}

double toDouble(const std::string& text) { return platform::text::crtAtof(text); }

std::int32_t toInt(const std::string& text) { return static_cast<std::int32_t>(platform::text::crtAtol(text)); }

}  // namespace

CAntexReader::CAntexReader() : labels_(std::begin(kLabels), std::end(kLabels)), line_(kLineBufferSize) {}

// The open file is not copied, so the copy needs an OpenInputFile of its own. The listeners are
// shared, and the line buffer is fresh because it is only scratch space.
CAntexReader::CAntexReader(const CAntexReader& other)
    : listeners_(other.listeners_), labels_(other.labels_), errorCode_(other.errorCode_), line_(kLineBufferSize) {}

CAntexReader& CAntexReader::operator=(const CAntexReader& other) {
  if (this != &other) {
    listeners_ = other.listeners_;
    labels_ = other.labels_;
    errorCode_ = other.errorCode_;
    // Assignment gives up this reader's open file as well; OpenInputFile has to be called again
    // before reading.
    file_.reset();
  }
  return *this;
}

CAntexReader::~CAntexReader() = default;

// The listeners are not owned and have to outlive the reading. They are called in the order they
// were added, and one added twice is called twice.
void CAntexReader::AddListener(IAntexComplete* listener) { listeners_.push_back(listener); }

// Opens into a new stream first, so a failed attempt leaves the file opened before in place.
bool CAntexReader::OpenInputFile(const CString& path) {
  auto stream = std::make_unique<qc::CTextLineStream>();
  if (!stream->Open(path)) return false;
  file_ = std::move(stream);
  return true;
}

// Returns false when no file is open. The stream is dropped even if closing it failed.
bool CAntexReader::CloseInputFile() {
  if (!file_) return false;
  const bool closed = file_->Close();
  file_.reset();
  return closed;
}

char* CAntexReader::ReadLine(char* buffer, int size) {
  if (!file_) return nullptr;
  return file_->ReadLine(buffer, size);
}

// LabelOf trims the caller's line in place. The result points into labels_, so it must not be used
// after this reader is assigned to or destroyed.
const char* CAntexReader::GetCodeFromLine(char* line, int length) {
  const int index = length > 0 ? LabelOf(line) : -1;
  return index < 0 ? nullptr : labels_[static_cast<std::size_t>(index)].c_str();
}

// Cuts trailing blanks and line ends off the line in place, then looks for a label that the line
// ends with. Callers rely on the cut: afterwards a labelled line ends exactly with its label.
int CAntexReader::LabelOf(char* line) {
  std::size_t length = std::strlen(line);
  if (length > 0 && isBlank(line[length - 1])) line[--length] = '\0';
  while (length > 1 && isBlank(line[length - 1])) line[--length] = '\0';
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const std::string& label = labels_[i];
    // Something has to stand before the label, if only blanks: "END OF ANTENNA" starting in the
    // first column is not recognised.
    if (length <= label.size()) continue;
    if (std::strcmp(line + (length - label.size()), label.c_str()) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Reports a line without a label itself, while the end of the file gives -1 with no report.
// Callers therefore just return false on -1.
int CAntexReader::NextLabelledLine(std::string& rest) {
  char* line = ReadLine(line_.data(), kLineBufferSize);
  if (!line) return -1;
  const int label = LabelOf(line);
  if (label < 0) {
    SetError(kErrorFormat);
    OnError();
    return -1;
  }
  rest.assign(line);
  return label;
}

// Takes the next width characters off the front of line, so successive calls walk through the
// fixed columns. Trailing blanks are dropped from the field but leading ones stay. A line that is
// too short is reported here and left unchanged.
bool CAntexReader::ReadFromString(std::string& line, std::size_t width, std::string& field) {
  if (line.size() < width) {
    SetError(kErrorFormat);
    OnError();
    return false;
  }
  field = line.substr(0, width);
  while (!field.empty() && isBlank(field.back())) field.pop_back();
  line.erase(0, width);
  return true;
}

void CAntexReader::SetError(std::int32_t code) { errorCode_ = code; }

void CAntexReader::OnError() {
  for (IAntexComplete* listener : listeners_) {
    // A listener that returns false keeps the error from those after it.
    if (!listener->OnError(errorCode_)) break;
  }
}

bool CAntexReader::Read() {
  AntexHeader header;
  if (!ReadHeader(header)) {
    OnError();
    return false;
  }
  for (IAntexComplete* listener : listeners_) {
    if (!listener->OnHeader(header)) return false;
  }
  std::uint32_t counter = 0;
  bool previousClosedAntenna = false;
  for (;;) {
    char* line = ReadLine(line_.data(), kLineBufferSize);
    if (!line) {
      // A read error ends without OnFileFinished, whereas the plain end of the file counts as
      // success.
      if (file_ && file_->HadReadError()) return false;
      break;
    }
    // Tested before the label, because a nearly empty line has none and would be a format error.
    // Right after an antenna block it ends the file instead.
    if (std::strlen(line) < 3 && previousClosedAntenna) break;
    const int label = LabelOf(line);
    if (label < 0) {
      SetError(kErrorFormat);
      OnError();
      return false;
    }
    if (label == kStartOfAntenna) {
      ++counter;
      bool delivered = false;
      if (!ReadOneAntenna(counter, delivered)) return false;
      // Antennas that no listener received give their number back, so the delivered ones are
      // numbered without gaps: if the second block is a satellite antenna, the third gets index 2.
      if (!delivered) --counter;
      previousClosedAntenna = true;
    } else {
      previousClosedAntenna = false;
    }
  }
  for (IAntexComplete* listener : listeners_) listener->OnFileFinished();
  return true;
}

bool CAntexReader::ReadHeader(AntexHeader& header) {
  for (;;) {
    char* line = ReadLine(line_.data(), kLineBufferSize);
    if (!line) {
      if (file_) file_->ClearError();
      return false;
    }
    const int label = LabelOf(line);
    if (label < 0) {
      SetError(kErrorFormat);
      return false;
    }
    std::string rest(line);
    std::string field;
    switch (label) {
      case kVersion:
        if (!ReadFromString(rest, 8, field)) return false;
        header.version = toDouble(field);
        // A version out of range is reported, but the header is still read on.
        if (header.version < 1.1 || header.version > 1.3) {
          SetError(kErrorVersion);
          OnError();
        }
        // The version fills 8 columns and 12 more are skipped, so the system letter is taken from
        // column 21.
        if (!ReadFromString(rest, 12, field) || !ReadFromString(rest, 1, field)) return false;
        header.satelliteSystem = headerSystem(field);
        break;
      case kPcvType:
        if (!ReadFromString(rest, 1, field)) return false;
        header.pcvType = field == "A" ? 0 : field == "R" ? 1 : 2;
        // With the type letter already taken, 19 characters lead to column 21, where the reference
        // antenna begins.
        if (!ReadFromString(rest, 19, field) || !ReadFromString(rest, 20, field)) return false;
        header.referenceAntenna = field;
        break;
      case kEndOfHeader:
        return true;
      // Comments and labels that do not matter here are skipped.
      default:
        break;
    }
  }
}

bool CAntexReader::ReadOneAntenna(std::uint32_t index, bool& delivered) {
  delivered = false;
  bool satelliteAntenna = false;
  AntexData antenna;
  antenna.index = index;
  for (;;) {
    std::string rest;
    const int label = NextLabelledLine(rest);
    if (label < 0) return false;
    std::string field;
    switch (label) {
      case kTypeSerial:
        if (!ReadFromString(rest, 20, antenna.type)) return false;
        // Only this prefix marks a satellite antenna: "BLOCK IIA" is read to its end but not
        // delivered, while a type such as "GLONASS-M" goes to the listeners.
        satelliteAntenna = antenna.type.compare(0, 5, "BLOCK") == 0;
        if (!ReadFromString(rest, 20, antenna.serialNumber)) return false;
        break;
      case kMethod:
        if (!ReadFromString(rest, 20, antenna.method) || !ReadFromString(rest, 20, antenna.agency) ||
            !ReadFromString(rest, 10, field))
          return false;
        antenna.antennaCount = toInt(field);
        if (!ReadFromString(rest, 10, antenna.date)) return false;
        break;
      case kDazi:
        if (!ReadFromString(rest, 2, field) || !ReadFromString(rest, 6, field)) return false;
        antenna.dazi = toDouble(field);
        break;
      case kZenith:
        if (!ReadFromString(rest, 2, field) || !ReadFromString(rest, 6, field)) return false;
        antenna.zen1 = toDouble(field);
        if (!ReadFromString(rest, 6, field)) return false;
        antenna.zen2 = toDouble(field);
        if (!ReadFromString(rest, 6, field)) return false;
        antenna.dzen = toDouble(field);
        break;
      case kFrequencyCount:
        if (!ReadFromString(rest, 6, field)) return false;
        antenna.frequencyCount = toInt(field);
        break;
      // The validity stays text. LabelOf has trimmed the line, so taking the label's length off
      // its end leaves just the columns before the label.
      case kValidFrom:
      case kValidUntil:
        (label == kValidFrom ? antenna.validFrom : antenna.validUntil) =
            trimmed(rest.substr(0, rest.size() - labels_[static_cast<std::size_t>(label)].size()));
        break;
      case kSinexCode:
        if (!ReadFromString(rest, 10, antenna.sinexCode)) return false;
        break;
      case kStartOfFrequency:
      case kStartOfFreqRms: {
        if (!ReadFromString(rest, 4, field)) return false;
        // In "   G01" the first four characters hold the letter behind three blanks, which
        // ReadFromString keeps, hence the trimming; the next two give the number 1.
        const eAntexSatelliteSystem system = frequencySystem(trimmed(field));
        if (!ReadFromString(rest, 2, field)) return false;
        const auto number = static_cast<std::uint32_t>(toInt(field));
        if (!ReadOneFreq(antenna, system, number, label == kStartOfFreqRms)) return false;
        break;
      }
      case kStartOfAntenna:
        SetError(kErrorAntennaInAntenna);
        OnError();
        return false;
      case kEndOfAntenna:
        if (!satelliteAntenna) {
          for (IAntexComplete* listener : listeners_) {
            // The antenna is a local object, so a listener may use the pointer only during the
            // call. A false from a listener ends the whole reading, and without listeners
            // delivered stays false.
            if (!listener->OnAntenna(&antenna)) return false;
            delivered = true;
          }
        }
        return true;
      default:
        break;
    }
  }
}

// Reads fields of 8 characters until at most keepAtEnd characters are left, which allows for a
// rest at the end of the row. A longer rest that is still shorter than a field is reported by
// ReadFromString; the values read before it are kept.
void CAntexReader::ReadValueRow(std::string& rest, std::size_t keepAtEnd, std::vector<double>& values) {
  std::string field;
  while (rest.size() > keepAtEnd) {
    if (!ReadFromString(rest, 8, field)) return;
    values.push_back(toDouble(field));
  }
}

bool CAntexReader::ReadOneFreq(AntexData& antenna, eAntexSatelliteSystem system, std::uint32_t frequency, bool rms) {
  AntexFrequency block;
  block.satelliteSystem = system;
  block.frequency = frequency;
  for (;;) {
    std::string rest;
    const int label = NextLabelledLine(rest);
    if (label < 0) return false;
    std::string field;
    switch (label) {
      case kNorthEastUp: {
        if (!ReadFromString(rest, 10, field)) return false;
        block.north = toDouble(field);
        if (!ReadFromString(rest, 10, field)) return false;
        block.east = toDouble(field);
        if (!ReadFromString(rest, 10, field)) return false;
        block.up = toDouble(field);
        // The value rows carry no label: their layout is fixed by the format.
        if (!ReadLine(line_.data(), kLineBufferSize)) return false;
        std::string row(line_.data());
        if (!ReadFromString(row, 8, field)) return false;
        if (trimmed(field).compare(0, 5, "NOAZI") == 0) ReadValueRow(row, 5, block.noAzimuth);
        // The step comes from the antenna's DAZI line, which therefore has to stand before the
        // frequency blocks. With a step of 0 there are no azimuth rows to read.
        if (antenna.dazi > 0) {
          // Both 0 and 360 degrees have a row: a step of 5 gives 72 + 1 = 73. The count stays a
          // double, so a tiny step cannot overflow an integer.
          const double rowCount = std::trunc(360.0 / antenna.dazi) + 1;
          for (double i = 0; i < rowCount; ++i) {
            if (!ReadLine(line_.data(), kLineBufferSize)) break;
            std::string azimuthLine(line_.data());
            std::vector<double> values;
            ReadValueRow(azimuthLine, 1, values);
            AntexAzimuthRow azimuthRow;
            // The first value is the azimuth itself. A row without values is still added, so the
            // rows keep their positions.
            if (!values.empty()) {
              azimuthRow.azimuth = values.front();
              azimuthRow.values.assign(values.begin() + 1, values.end());
            }
            block.azimuthRows.push_back(std::move(azimuthRow));
          }
        }
        break;
      }
      case kEndOfFrequency:
      case kEndOfFreqRms:
        // The end label has to be of the same kind as the start label that led here, since rms
        // decides which of the antenna's two lists receives the block.
        if ((label == kEndOfFreqRms) != rms) {
          SetError(kErrorFrequencyBlock);
          OnError();
          return false;
        }
        (rms ? antenna.frequencyRms : antenna.frequencies).push_back(std::move(block));
        return true;
      case kStartOfFrequency:
      case kStartOfFreqRms:
        SetError(kErrorFrequencyBlock);
        OnError();
        return false;
      default:
        break;
    }
  }
}
