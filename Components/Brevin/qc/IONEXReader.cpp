/*
 * Reads an IONEX file front to back in one pass and hands out each part as soon as it is complete:
 * the header, then each TEC map, then the end of the file. TakeLine is the single place where the
 * text advances, and the header's map and grid counts decide how many maps, rows and values are
 * expected later. Each step returns false at the first mismatch, with a message kept by Fail, and
 * a listener's false result stops the reading as well.
 */
#include "Components/Brevin/qc/IONEXReader.h"

#include "platform/text/Numbers.h"
#include "platform/text/TextLines.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kValuesPerLine = 16;
constexpr std::size_t kValueWidth = 5;

std::string_view field(std::string_view text, std::size_t start, std::size_t length) {
  // substr throws when start lies past the end; a short line gives an empty field instead.
  if (start >= text.size()) return {};
  return text.substr(start, length);
}

std::string trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::int32_t toInt(std::string_view text) { return static_cast<std::int32_t>(platform::text::crtAtol(text)); }

double toDouble(std::string_view text) { return platform::text::crtAtof(text); }

bool isBlankText(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

// The label stands in columns 61 to 80, so a line of 60 characters or fewer has an empty one. Only
// trailing blanks are cut; a label shifted to the right does not match.
std::string CIONEXReader::Line::label() const {
  std::string label(field(text, 60, 20));
  while (!label.empty() && (label.back() == ' ' || label.back() == '\t')) label.pop_back();
  return label;
}

CIONEXReader::CIONEXReader() = default;

// error_ and text_ are not taken: text_ views bytes that belong to the other reader's file_.
CIONEXReader::CIONEXReader(const CIONEXReader& other)
    : listeners_(other.listeners_),
      fileSize_(other.fileSize_),
      position_(other.position_),
      mapCount_(other.mapCount_),
      latitudeCount_(other.latitudeCount_),
      longitudeCount_(other.longitudeCount_),
      lineNumber_(other.lineNumber_),
      path_(other.path_) {}

CIONEXReader& CIONEXReader::operator=(const CIONEXReader& other) {
  if (this != &other) {
    file_.Close();
    listeners_ = other.listeners_;
    fileSize_ = other.fileSize_;
    position_ = other.position_;
    mapCount_ = other.mapCount_;
    latitudeCount_ = other.latitudeCount_;
    longitudeCount_ = other.longitudeCount_;
    lineNumber_ = other.lineNumber_;
    path_ = other.path_;
    error_.clear();
    // The old view must go along with the file closed above.
    text_ = {};
  }
  return *this;
}

CIONEXReader::~CIONEXReader() { Close(); }

bool CIONEXReader::Open(const CString& path) {
  path_ = path;
  if (!file_.Open(path, 0)) return false;
  // Tested before the cast, so the size fits into 32 bits.
  if (file_.GetSize() > kMaxFileSize) {
    file_.Close();
    return false;
  }
  fileSize_ = static_cast<std::uint32_t>(file_.GetSize());
  return fileSize_ != 0;
}

bool CIONEXReader::Close() {
  file_.Close();
  fileSize_ = 0;
  position_ = 0;
  lineNumber_ = 0;
  // -1 stands for "not read yet"; with it the map loop would not run at all.
  mapCount_ = latitudeCount_ = longitudeCount_ = -1;
  text_ = {};
  return true;
}

bool CIONEXReader::AddListener(IIONEXNotificationComplete* listener) {
  // Null is refused here because the notify loops call every entry without a test. The listener is
  // not owned and must outlive the scans.
  if (!listener) return false;
  listeners_.push_back(listener);
  return true;
}

// Both scans read on from position_, which Close sets back to 0: to read a file again, Close and
// Open it first.
bool CIONEXReader::ScanHeader() {
  if (listeners_.empty()) return false;
  return ReadHeader();
}

bool CIONEXReader::Scan() {
  if (listeners_.empty()) return false;
  // The order is fixed: the header supplies the counts the maps need, and the first step that
  // fails skips the rest, including the end-of-file notice.
  if (!ReadHeader() || !ReadTECMap() || !ReadHGTMap() || !ReadRMSMap()) return false;
  return NotifyListenersOnFileFinished();
}

// Returns false in every case, so that callers can report and leave in one statement.
bool CIONEXReader::Fail(const Line& line, const std::string& reason) {
  error_ = path_ + " line " + std::to_string(line.number) + ": " + reason;
  return false;
}

bool CIONEXReader::Fail(const std::string& reason) {
  Line at;
  at.number = lineNumber_ + 1;
  return Fail(at, reason);
}

bool CIONEXReader::TakeLine(Line& line) {
  if (position_ >= text_.size()) return false;
  platform::text::LineReader reader(text_.substr(position_));
  if (!reader.next(line.text)) return false;
  // The reader sees only the rest of the text, so its offset counts from position_ and is added to
  // it.
  position_ += static_cast<std::uint32_t>(reader.offset());
  line.number = ++lineNumber_;
  return true;
}

bool CIONEXReader::CheckForComment(Line& line) {
  for (;;) {
    if (!TakeLine(line)) return false;
    const std::string label = line.label();
    // Lines without a label are skipped like comments, so this must not be used where the grid
    // values stand.
    if (label != "COMMENT" && label != "DESCRIPTION" && !label.empty()) return true;
  }
}

// With skipComments false the very next line has to carry the label; the maps are read that way,
// and a comment between their lines is an error.
bool CIONEXReader::TakeLabelled(Line& line, const char* label, bool skipComments) {
  if (!(skipComments ? CheckForComment(line) : TakeLine(line)))
    return Fail(std::string("the file ends where \"") + label + "\" was expected");
  if (line.label() != label) return Fail(line, std::string("expected \"") + label + "\", found \"" + line.label() + "\"");
  return true;
}

bool CIONEXReader::ReadEpochLine(const Line& line, mjd::time& time) {
  int values[6];
  // Six fields of six columns: year in 1 to 6, month in 7 to 12, and so on up to the seconds in 31
  // to 36.
  for (std::size_t i = 0; i < 6; ++i) values[i] = toInt(field(line.text, i * 6, 6));
  // The lower bounds are tested here too, so a month of 0 or a negative hour is refused whatever
  // IsValidDateTime answers.
  if (!mjd::time::IsValidDateTime(values[0], values[1], values[2], values[3], values[4], values[5]) || values[1] < 1 ||
      values[2] < 1 || values[3] < 0 || values[4] < 0 || values[5] < 0)
    return Fail(line, "not a valid date and time");
  time = mjd::time(values[0], values[1], values[2], values[3], values[4], static_cast<double>(values[5]));
  return true;
}

bool CIONEXReader::GridCount(const Line& line, double first, double last, double step, std::int32_t& count) {
  if (step == 0.0 || !std::isfinite(step) || !std::isfinite(first) || !std::isfinite(last))
    return Fail(line, "an increment of 0 gives no grid");
  // Both ends count: 87.5 to -87.5 by -2.5 gives 70 steps and 71 points. A step of the wrong sign
  // gives the same count through fabs.
  const double points = std::fabs(std::trunc((last - first) / step)) + 1;
  // Anything above the limit becomes limit + 1, which keeps a huge quotient out of the cast and
  // still reads as out of range when the map is built.
  count = points > _Epoche::kMaxCount ? _Epoche::kMaxCount + 1 : static_cast<std::int32_t>(points);
  return true;
}

bool CIONEXReader::ReadHeader() {
  error_.clear();
  if (fileSize_ == 0) return Fail("no file is open");
  unsigned char* bytes = nullptr;
  if (!file_.GetBuffer(0, fileSize_, bytes)) return Fail("the file cannot be read");
  // The text is a view of the file's buffer, not a copy, and is usable only while file_ stays
  // open.
  text_ = std::string_view(reinterpret_cast<const char*>(bytes), fileSize_);

  _IONEXHeader header;
  Line line;
  if (!TakeLabelled(line, "IONEX VERSION / TYPE", false)) return false;
  header.version = trimmed(field(line.text, 0, 8));
  header.fileType = std::string(field(line.text, 20, 1));
  header.satelliteSystem = std::string(field(line.text, 40, 3));
  if (header.fileType != "I") return Fail(line, "column 21 is not \"I\"");

  if (!TakeLabelled(line, "PGM / RUN BY / DATE", true)) return false;
  header.program = trimmed(field(line.text, 0, 20));
  header.runBy = trimmed(field(line.text, 20, 20));
  header.date = trimmed(field(line.text, 40, 20));
  if (!TakeLabelled(line, "EPOCH OF FIRST MAP", true) || !ReadEpochLine(line, header.firstEpoch)) return false;
  if (!TakeLabelled(line, "EPOCH OF LAST MAP", true) || !ReadEpochLine(line, header.lastEpoch)) return false;
  if (!CheckForComment(line)) return Fail("the file ends inside the header");
  // Pattern for optional lines: line already holds the next labelled line, and only when it is the
  // optional one is another taken. The required label is then tested on whatever line holds.
  if (line.label() == "INTERVAL") {
    header.interval = toInt(field(line.text, 0, 6));
    if (!CheckForComment(line)) return Fail("the file ends inside the header");
  }
  if (line.label() != "# OF MAPS IN FILE")
    return Fail(line, "expected \"# OF MAPS IN FILE\", found \"" + line.label() + "\"");
  header.mapCount = mapCount_ = toInt(field(line.text, 0, 6));
  if (!TakeLabelled(line, "MAPPING FUNCTION", true)) return false;
  header.mapFunction = std::string(field(line.text, 2, 4));
  if (!TakeLabelled(line, "ELEVATION CUTOFF", true)) return false;
  header.elevationCutoff = toDouble(field(line.text, 0, 8));
  if (!TakeLabelled(line, "OBSERVABLES USED", true)) return false;
  header.observablesUsed = trimmed(field(line.text, 0, 60));

  if (!CheckForComment(line)) return Fail("the file ends inside the header");
  // The two optional counts are accepted in this order only; with satellites first, the stations
  // line would fail the BASE RADIUS test.
  if (line.label() == "# OF STATIONS") {
    header.stationCount = toInt(field(line.text, 0, 6));
    if (!CheckForComment(line)) return Fail("the file ends inside the header");
  }
  if (line.label() == "# OF SATELLITES") {
    header.satelliteCount = toInt(field(line.text, 0, 6));
    if (!CheckForComment(line)) return Fail("the file ends inside the header");
  }
  if (line.label() != "BASE RADIUS") return Fail(line, "expected \"BASE RADIUS\", found \"" + line.label() + "\"");
  header.baseRadius = toDouble(field(line.text, 0, 8));

  if (!TakeLabelled(line, "MAP DIMENSION", true)) return false;
  header.mapDimension = toInt(field(line.text, 0, 6));
  if (header.mapDimension != 2)
    return Fail(line, "map dimension " + std::to_string(header.mapDimension) + ": only 2-D maps are read");

  if (!TakeLabelled(line, "HGT1 / HGT2 / DHGT", true)) return false;
  // The three numbers start after two blank columns, six columns each. Heights get no GridCount,
  // so an increment of 0 is accepted here.
  header.hgt1 = toDouble(field(line.text, 2, 6));
  header.hgt2 = toDouble(field(line.text, 8, 6));
  header.dhgt = toDouble(field(line.text, 14, 6));
  if (!TakeLabelled(line, "LAT1 / LAT2 / DLAT", true)) return false;
  header.lat1 = toDouble(field(line.text, 2, 6));
  header.lat2 = toDouble(field(line.text, 8, 6));
  header.dlat = toDouble(field(line.text, 14, 6));
  if (!GridCount(line, header.lat1, header.lat2, header.dlat, latitudeCount_)) return false;
  if (!TakeLabelled(line, "LON1 / LON2 / DLON", true)) return false;
  header.lon1 = toDouble(field(line.text, 2, 6));
  header.lon2 = toDouble(field(line.text, 8, 6));
  header.dlon = toDouble(field(line.text, 14, 6));
  if (!GridCount(line, header.lon1, header.lon2, header.dlon, longitudeCount_)) return false;

  if (!CheckForComment(line)) return Fail("the file ends inside the header");
  if (line.label() == "EXPONENT") {
    header.exponent = toInt(field(line.text, 0, 6));
    if (!CheckForComment(line)) return Fail("the file ends inside the header");
  }
  // Afterwards line holds the first line behind the block, or the same line as before when there
  // is no block; either way it is the one to test for the end.
  if (!ReadAuxData(header, line)) return false;
  if (line.label() != "END OF HEADER") return Fail(line, "expected \"END OF HEADER\", found \"" + line.label() + "\"");
  // Listeners see the header only after its last line has been checked, never a partly read one.
  if (!NotifyListenersOnHeader(header)) return Fail(line, "a listener stopped the reading at the header");
  return true;
}

bool CIONEXReader::ReadAuxData(_IONEXHeader& header, Line& line) {
  if (line.label() != "START OF AUX DATA") return true;
  for (;;) {
    // Until the end label, each line with a label other than a comment's becomes one record; a
    // block that is never closed runs to the end of the file and fails.
    if (!CheckForComment(line)) return Fail("the file ends inside the auxiliary data");
    if (line.label() == "END OF AUX DATA") break;
    IONEXAuxRecord record;
    record.name = std::string(field(line.text, 3, 3));
    record.bias = toDouble(field(line.text, 6, 10));
    record.rms = toDouble(field(line.text, 16, 10));
    header.auxData.push_back(std::move(record));
  }
  if (!CheckForComment(line)) return Fail("the file ends inside the header");
  return true;
}

bool CIONEXReader::ReadTECMap() {
  // A count of 0 or less reads no map and is no error.
  for (std::int32_t map = 0; map < mapCount_; ++map) {
    _Epoche epoch(latitudeCount_, longitudeCount_);
    Line line;
    if (!TakeLabelled(line, "START OF TEC MAP", false)) return false;
    // A negative count marks a grid size that was refused. It is tested after the start line is
    // taken, so the message can name that line.
    if (epoch.latitudeCount < 0)
      return Fail(line, "a grid of " + std::to_string(latitudeCount_) + " x " + std::to_string(longitudeCount_) +
                            " values is outside 1 to 1000 per axis");
    if (!TakeLabelled(line, "EPOCH OF CURRENT MAP", false) || !ReadEpochLine(line, epoch.time)) return false;
    // Rows are filled in file order. The coordinates on each label line are not compared with the
    // header; only the label is checked.
    for (std::vector<std::int32_t>& row : epoch.grid) {
      if (!TakeLabelled(line, "LAT/LON1/LON2/DLON/H", false) || !ReadTECRow(row)) return false;
    }
    if (!TakeLabelled(line, "END OF TEC MAP", false)) return false;
    if (!NotifyListenersOnEpoche(epoch)) return Fail(line, "a listener stopped the reading");
  }
  return true;
}

bool CIONEXReader::ReadTECRow(std::vector<std::int32_t>& row) {
  std::size_t done = 0;
  while (done < row.size()) {
    Line line;
    if (!TakeLine(line)) return Fail("the file ends inside a TEC map");
    // A row of 73 values takes five lines: four of 16 and one of 9.
    const std::size_t count = std::min<std::size_t>(kValuesPerLine, row.size() - done);
    // The last line of such a row needs 9 x 5 = 45 characters. This also keeps both substr calls
    // below within the line.
    if (line.text.size() < count * kValueWidth)
      return Fail(line, std::to_string(count) + " values of " + std::to_string(kValueWidth) +
                            " columns expected, the line is cut after " + std::to_string(line.text.size()) +
                            " characters");
    for (std::size_t i = 0; i < count; ++i) {
      const auto value = platform::text::parseInt(line.text.substr(i * kValueWidth, kValueWidth));
      // Tested in the wider type before the cast. The integers are stored as the file gives them;
      // the header's exponent is not applied here.
      if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        return Fail(line, "value " + std::to_string(i + 1) + " is not an integer");
      row[done + i] = static_cast<std::int32_t>(*value);
    }
    // A surplus value means that the grid of the header and the data disagree, and going on would
    // put the values into wrong cells.
    if (!isBlankText(line.text.substr(count * kValueWidth)))
      return Fail(line, "more than " + std::to_string(count) + " values on the line");
    done += count;
  }
  return true;
}

// Listeners are asked in the order they were added. The first that returns false ends the round,
// so later ones do not get this header; the same holds for the maps and the end of the file.
bool CIONEXReader::NotifyListenersOnHeader(_IONEXHeader& header) {
  for (IIONEXNotificationComplete* listener : listeners_) {
    if (!listener->OnHeader(header)) return false;
  }
  return true;
}

bool CIONEXReader::NotifyListenersOnEpoche(_Epoche& epoch) {
  for (IIONEXNotificationComplete* listener : listeners_) {
    if (!listener->OnEpoche(epoch)) return false;
  }
  return true;
}

bool CIONEXReader::NotifyListenersOnFileFinished() {
  for (IIONEXNotificationComplete* listener : listeners_) {
    if (!listener->OnFileFinished()) return false;
  }
  return true;
}
