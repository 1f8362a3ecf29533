/*
 * Imports and exports a point file through the interchange library, which calls back for its
 * records. The callbacks have no context argument, so the file, the progress steps and the
 * export's position live in function-local statics, set before IVR_Analyse or IVR_Build starts;
 * two runs must not overlap. On import IvraAnalyseCallback sorts records by type and fills the
 * CMirelPointFile. On export IvraBuildCallback works as a small state machine: nextBlock announces
 * a block, nextRecord delivers its records, and the end of one block leads to the next until the
 * block table runs out.
 */
#include "coordinate-editor/points/IvraPointExchange.h"

#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/PointMessages.h"
#include "coordinate-editor/points/PointRow.h"
#include "maker/ivra015/Ivra015.h"
#include "maker/ivra015/IvraFields.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/TempFolder.h"
#include "platform/process/Clock.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/NameSeparators.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace mirel {
namespace {

constexpr short kIvraAnalyseMode = 1;
// The bound itself is already out of range: 999999999.9 passes, 1000000000 and -1000000000 do not.
constexpr double kIvraCoordinateLimit = 1000000000.0;
constexpr short kBuildNext = 1;
constexpr short kBuildUp = 2;
constexpr short kBuildFirst = 3;
constexpr short kNoBlockType = 108;

// The export's walk through the file it hands out. The points it hands out are a copy
// converted to metres, so the document's own coordinates are never touched.
struct ExportWalk {
  std::vector<PointRecord> metres;
  std::int16_t level = 0;
  // Set by nextBlock and cleared by nextRecord: a block has been announced and its first record is
  // still due.
  bool blockPending = false;
  short currentType = 0;
  std::size_t pointIndex = 0;
  std::int32_t pointCounter = 0;
  std::size_t infoIndex = 0;
  std::int32_t infoSequence = 0;
  int attribute = 1;
  // The library gets pointers to these records, so they must outlive the callback that fills them.
  IvraBlockRecord block{};
  IvraHeaderRecord header{};
  IvraUnitsRecord units{};
  IvraDatabaseRecord database{};
  IvraPointRecord point{};
  IvraPointInfoRecord info{};
};

CMirelPointFile*& currentFile() {
  static CMirelPointFile* file = nullptr;
  return file;
}

// The steps of the import or export under way (null: nobody watches); one runs at a time, as
// the interchange library's calls do.
WorkSteps*& currentSteps() {
  static WorkSteps* steps = nullptr;
  return steps;
}

bool stopRequested() { return currentSteps() != nullptr && currentSteps()->stopRequested(); }

// Reports every so many records, not each one.
void reportDone(std::size_t done) {
  if (currentSteps() != nullptr && done % 1024 == 0) currentSteps()->setDone(done);
}

// Sets the steps for the life of one import or export.
class StepsScope {
 public:
  explicit StepsScope(WorkSteps* steps) { currentSteps() = steps; }
  // Sets null instead of the former value, so scopes must not be nested.
  ~StepsScope() { currentSteps() = nullptr; }
  StepsScope(const StepsScope&) = delete;
  StepsScope& operator=(const StepsScope&) = delete;
};

ExportWalk& walk() {
  static ExportWalk state;
  return state;
}

bool outOfRange(double value) { return value >= kIvraCoordinateLimit || value <= -kIvraCoordinateLimit; }

// Cuts the text to size - 1 bytes and ends it with a zero: a field of 8 takes 7 characters. size
// must be at least 1.
void copyText(char* field, std::size_t size, std::string_view text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

short analyseUnits(CMirelPointFile& file, const IvraUnitsRecord& units) {
  switch (units.lengthUnit) {
    case kIvraUnitMetre: file.m_unitSettings.unit = kUnitMetre; break;
    case kIvraUnitUsSurveyFoot: file.m_unitSettings.unit = kUnitUsSurveyFoot; break;
    // 0 marks a unit this switch does not know; the analysis goes on and ImportIvra refuses the
    // file at the end.
    default: file.m_unitSettings.unit = 0; break;
  }
  return IVR_OK;
}

// Checks the range before the point is stored, skipping coordinates flagged as absent. One value
// out of range sets the file's error flag, which stops the analysis here and makes ImportIvra
// fail. A good point passes through CPointRow, and its number and coordinate flags are taken from
// that row.
short analysePoint(CMirelPointFile& file, IvraPointRecord& point) {
  const bool noPosition = (point.flags & kIvraNoPosition) != 0;
  const bool noHeight = (point.flags & kIvraNoHeight) != 0;
  if (!noPosition && (outOfRange(point.y) || outOfRange(point.x))) file.SetIvraError(true);
  if (!noHeight && outOfRange(point.h)) file.SetIvraError(true);
  if (file.GetIvraError()) return IVR_STOP;

  const CPointRow row(rowRecordFromIvraPoint(std::string_view(point.pointNumber, strnlen(point.pointNumber, 17)),
                                             point.x, point.y, point.h, noPosition, noHeight, point.pointClass));
  const PointRowRecord& fields = *row.recordAddress();
  PointRecord record{};
  setFieldText(record.pointNumber, std::string_view(fields.pointNumber, strnlen(fields.pointNumber, kTextFieldSize)));
  record.y = fields.y;
  record.x = fields.x;
  record.h = fields.h;
  std::memcpy(record.code, point.code, kTextFieldSize);
  const bool position = (fields.coordinateFlags & (kRowHasX | kRowHasY)) == (kRowHasX | kRowHasY);
  const bool height = (fields.coordinateFlags & kRowHasH) != 0;
  record.state = position && height ? kStatePositionHeight : position ? kStatePosition : height ? kStateHeight : kStateNone;
  file.AppendPoint(record);

  // Cleared in place, which is why the parameter is not const: number, coordinates and flags do
  // not linger if the library fills the same record again.
  point.sequence = 0;
  std::memset(point.pointNumber, 0, sizeof point.pointNumber);
  point.pointClass = 0;
  point.y = point.x = point.h = 0.0;
  point.flags = 0;
  return IVR_OK;
}

// "Info 1" to "Info 8" name attributes 1 to 8 by their last character; any other name none.
short analysePointInfo(CMirelPointFile& file, const IvraPointInfoRecord& info) {
  // strnlen keeps the reads inside the field even when a text fills it without a closing zero.
  // "Info 3" ends in '3' and sets attribute 3.
  const std::size_t length = strnlen(info.name, sizeof info.name);
  if (length < 4 || std::memcmp(info.name, "Info", 4) != 0) return IVR_OK;
  const char last = info.name[length - 1];
  if (last < '0' || last > '9') return IVR_OK;
  file.SetPointAttribute(std::string_view(info.pointNumber, strnlen(info.pointNumber, sizeof info.pointNumber)),
                         last - '0', std::string_view(info.value, strnlen(info.value, sizeof info.value)));
  return IVR_OK;
}

short recordTypeOfBlock(short blockType, short current) {
  const std::optional<int> type = ivra::recordTypeOfBlock(blockType);
  return type ? static_cast<short>(*type) : current;
}

struct BlockRow {
  short type;
  std::vector<std::int32_t> codes;
};

// The level is the index into this table, so the order of the rows is the order of the blocks in
// the export: level 0 is block type 1, level 4 is type 26. Past either end the answer is null,
// which ends the walk.
const BlockRow* blockOfLevel(int level) {
  static const BlockRow kBlocks[] = {
      {1, {1, 2, 3, 4}}, {2, {15}}, {4, {5, 19}}, {24, {41, 42, 28, 45, 46, 47, 44}}, {26, {41, 42, 31, 99}},
  };
  if (level < 0 || level >= static_cast<int>(std::size(kBlocks))) return nullptr;
  return &kBlocks[level];
}

// Moves the level as the operation says and announces the block found there. From level 4 a
// further kBuildNext gives level 5, no row and IVR_NO_MORE, with type and record left unwritten.
short nextBlock(short operation, short* type, void** record) {
  ExportWalk& state = walk();
  if (operation == kBuildNext) ++state.level;
  if (operation == kBuildUp) --state.level;
  if (operation == kBuildFirst) state.level = 0;
  state.block.head[0] = 0;
  short blockType = kNoBlockType;
  short answer = IVR_NO_MORE;
  if (const BlockRow* row = blockOfLevel(state.level)) {
    blockType = row->type;
    std::size_t i = 0;
    for (const std::int32_t code : row->codes) state.block.codes[i++] = code;
    // Block lists differ in length, from one code to seven, so this mark tells where the list
    // ends; codes of a longer earlier block may still stand behind it.
    state.block.codes[i] = ivra::kFieldListEnd;
    *type = blockType;
    *record = &state.block;
    state.currentType = blockType;
    answer = IVR_OK;
  }
  state.blockPending = true;
  return answer;
}

int unitCodeOf(int unit) {
  switch (unit) {
    case kUnitUsSurveyFoot: return kIvraUnitUsSurveyFoot;
    case kUnitInternationalFoot: return kIvraUnitInternationalFoot;
    default: return kIvraUnitMetre;
  }
}

// The title of a path: after its last separator (either kind), before its last ".".
std::string titleOf(const std::string& path) {
  // "/data/site.1.tesk" gives "site.1"; a name without a dot is kept whole.
  const std::size_t slash = platform::text::findLastNameSeparator(path);
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = title.rfind('.');
  if (dot != std::string::npos) title.resize(dot);
  return title;
}

// The point walk and the attribute walk both use this test through skipToExportable, so they visit
// the same points. It relies on the states to export forming one unbroken range.
bool exportable(const PointRecord& point) {
  return !fieldEmpty(point.pointNumber) && point.state >= kStatePosition && point.state <= kStatePositionHeight;
}

// Moves index to the first exportable point at or after it; false past the last point.
bool skipToExportable(const std::vector<PointRecord>& points, std::size_t& index) {
  while (index < points.size() && !exportable(points[index])) ++index;
  return index < points.size();
}

// Steps on from the point handed out last, unless first restarts the walk. The sequence counts
// exported points, not indexes: if the second of three points is skipped, the others get 1 and 2.
short nextPoint(ExportWalk& state, bool first, void** record) {
  state.point = IvraPointRecord{};
  if (state.metres.empty()) return IVR_NO_MORE;
  if (first) {
    state.pointIndex = 0;
    state.pointCounter = 0;
  } else {
    ++state.pointIndex;
  }
  if (!skipToExportable(state.metres, state.pointIndex)) return IVR_NO_MORE;
  const PointRecord& point = state.metres[state.pointIndex];
  state.point.sequence = state.pointCounter + 1;
  copyText(state.point.pointNumber, sizeof state.point.pointNumber, fieldText(point.pointNumber));
  std::memcpy(state.point.code, point.code, kTextFieldSize);
  if (hasPosition(point.state)) {
    state.point.y = point.y;
    state.point.x = point.x;
  } else {
    state.point.flags |= kIvraNoPosition;
  }
  if (hasHeight(point.state))
    state.point.h = point.h;
  else
    state.point.flags |= kIvraNoHeight;
  state.point.pointClass = kIvraExportClass;
  ++state.pointCounter;
  *record = &state.point;
  return IVR_OK;
}

// Gives kAttributeCount records per point, empty texts included, before moving to the next point.
// infoSequence starts at 1 and grows when attribute 1 comes up: the first point raises it to 2 and
// its records get 2 - 1 = 1, the second point's get 2. These are the numbers nextPoint gives the
// same points.
short nextPointInfo(ExportWalk& state, bool first, void** record) {
  state.info = IvraPointInfoRecord{};
  if (state.metres.empty()) return IVR_NO_MORE;
  if (first) {
    state.infoIndex = 0;
    state.attribute = 1;
    state.infoSequence = 1;
  } else if (state.attribute >= kAttributeCount) {
    ++state.infoIndex;
    state.attribute = 1;
  } else {
    ++state.attribute;
  }
  if (!skipToExportable(state.metres, state.infoIndex)) return IVR_NO_MORE;
  if (state.attribute == 1) ++state.infoSequence;
  const PointRecord& point = state.metres[state.infoIndex];
  state.info.sequence = state.infoSequence - 1;
  copyText(state.info.pointNumber, sizeof state.info.pointNumber, fieldText(point.pointNumber));
  copyText(state.info.name, sizeof state.info.name, platform::text::crtFormat("Info %d", state.attribute));
  copyText(state.info.value, sizeof state.info.value, fieldText(point.attributes[state.attribute - 1]));
  *record = &state.info;
  return IVR_OK;
}

// Delivers one record of the current type; first is true right after a block was announced.
// Header, units and database have a single record, so their second request answers IVR_NO_MORE,
// which sends IvraBuildCallback on to the next block.
short nextRecord(bool first, short* type, void** record) {
  ExportWalk& state = walk();
  state.blockPending = false;
  CMirelPointFile* file = currentFile();
  if (file == nullptr) return IVR_STOP;
  *type = state.currentType;
  switch (state.currentType) {
    case kIvraRecordHeader:
      if (!first) return IVR_NO_MORE;
      state.header = IvraHeaderRecord{};
      copyText(state.header.producer, sizeof state.header.producer, pointMessageText(kMessageIvraProducer));
      state.header.separator = ',';
      state.header.recordEnd = ';';
      *record = &state.header;
      return IVR_OK;
    case kIvraRecordUnits:
      if (!first) return IVR_NO_MORE;
      state.units = IvraUnitsRecord{};
      // This is the unit chosen for output; the coordinates themselves go out in metres, and
      // ImportIvra reads them back the same way.
      state.units.lengthUnit = unitCodeOf(file->m_unitSettings.unit);
      *record = &state.units;
      return IVR_OK;
    case kIvraRecordDatabase: {
      if (!first) return IVR_NO_MORE;
      const auto& stored = file->GetIvraDatabase();
      bool anyByte = false;
      // ImportIvra zeroes the stored record before an analysis, so a nonzero byte is taken to mean
      // that a database record came in, and it is written back unchanged. Otherwise a new one is
      // made from the file's title and the local time.
      for (const unsigned char byte : stored) anyByte = anyByte || byte != 0;
      if (anyByte) {
        std::memcpy(&state.database, stored.data(), sizeof state.database);
      } else {
        state.database = IvraDatabaseRecord{};
        copyText(state.database.name, sizeof state.database.name, titleOf(file->m_szFileName));
        const std::time_t now = std::chrono::system_clock::to_time_t(platform::process::clock().now());
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
        state.database.built = {static_cast<std::int16_t>(local.tm_year + 1900),
                                 static_cast<std::int16_t>(local.tm_mon + 1),
                                 static_cast<std::int16_t>(local.tm_mday),
                                 static_cast<std::int16_t>(local.tm_hour),
                                 static_cast<std::int16_t>(local.tm_min),
                                 static_cast<std::int16_t>(local.tm_sec),
                                 0};
      }
      *record = &state.database;
      return IVR_OK;
    }
    case kIvraRecordPoint: return nextPoint(state, first, record);
    case kIvraRecordPointInfo: return nextPointInfo(state, first, record);
    default: return IVR_NO_MORE;
  }
}

// The private temporary file the analysis may use, removed however the import ends.
class AnalysisScratchFile {
 public:
  AnalysisScratchFile() : path_(platform::fs::makeUniqueFile(platform::fs::processTempFolder(), "IVR")) {}
  ~AnalysisScratchFile() {
    if (!path_.empty()) platform::fs::removeFile(path_);
  }
  AnalysisScratchFile(const AnalysisScratchFile&) = delete;
  AnalysisScratchFile& operator=(const AnalysisScratchFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

void SetCurrentIvraPointFile(CMirelPointFile* file) { currentFile() = file; }

// A stop request is looked at before the record is touched, so no record is half stored. Types
// without a case set the extra flag: ImportIvra then shows a notice and ExportIvra asks before
// writing.
short IvraAnalyseCallback(short recordType, void* record) {
  CMirelPointFile* file = currentFile();
  if (file == nullptr || record == nullptr || stopRequested()) return IVR_STOP;
  reportDone(file->m_points.size());
  switch (recordType) {
    case kIvraRecordUnits: return analyseUnits(*file, *static_cast<const IvraUnitsRecord*>(record));
    case kIvraRecordDatabase: file->StoreIvraDatabase(record); return IVR_OK;
    case kIvraRecordPoint: return analysePoint(*file, *static_cast<IvraPointRecord*>(record));
    case kIvraRecordPointInfo: return analysePointInfo(*file, *static_cast<const IvraPointInfoRecord*>(record));
    case kIvraRecordHeader: return IVR_OK;
    default: file->SetIvraExtra(true); return IVR_OK;
  }
}

// kBuildFirst announces level 0; the next kBuildNext finds blockPending set and delivers that
// block's first record, and further ones deliver the rest. When nextRecord has no more, the same
// call announces the following block. IVR_STOP goes straight back instead, so a stop never opens
// another block.
short IvraBuildCallback(short operation, short* type, void** record) {
  if (type == nullptr || record == nullptr) return IVR_NO_MORE;
  if (operation == kBuildFirst || operation == kBuildUp) return nextBlock(operation, type, record);
  if (operation != kBuildNext) return IVR_NO_MORE;
  if (stopRequested()) return IVR_STOP;
  ExportWalk& state = walk();
  reportDone(state.pointIndex);
  short answer;
  if (state.blockPending) {
    // nextBlock left the block type in currentType; nextRecord chooses by record type, so the
    // mapping must come first.
    state.currentType = recordTypeOfBlock(state.currentType, state.currentType);
    answer = nextRecord(true, type, record);
  } else {
    answer = nextRecord(false, type, record);
  }
  if (answer == IVR_OK) return IVR_OK;
  if (answer == IVR_STOP) return answer;
  return nextBlock(kBuildNext, type, record);
}

int CMirelPointFile::ImportIvra(const std::string& path, WorkSteps* steps) {
  if (path.empty()) return 0;
  const StepsScope stepsScope(steps);
  SetCurrentIvraPointFile(this);
  SetIvraExtra(false);
  SetIvraError(false);
  // Otherwise a file without a database record would leave the earlier one for the next export to
  // write.
  m_ivraDatabase.fill(0);

  const AnalysisScratchFile scratch;
  if (scratch.path().empty()) return 0;
  short status;
  {
    long records = 0;
    long errors = 0;
    // Emptied on both sides of the analysis, so entries made for one file cannot reach the next.
    attributeTargets_.clear();
    status = IVR_Analyse(path.c_str(), scratch.path().c_str(), IvraAnalyseCallback, kIvraAnalyseMode, &records, &errors);
    attributeTargets_.clear();
    IVR_OpenDataFile(path.c_str());
    IvraDecimalsRecord decimals{};
    IVR_GetDecimals(&decimals);
    m_unitSettings.decimals = decimals.decimals;
    IVR_CloseDataFile();
  }
  // Tested before the status: a stop the user asked for returns 0 without the message about a
  // corrupted file.
  if (stopRequested()) return 0;
  if (status == IVR_OK && m_unitSettings.unit != 0 && !GetIvraError()) {
    // Coordinates are taken as metres whatever the units record names; that unit goes to
    // m_unitSettings.
    m_nFileUnit = kUnitMetre;
    if (GetIvraExtra()) showPointMessage(kMessageIvraExtraInformation);
    return 1;
  }
  showPointMessage(kMessageIvraCorrupted, platform::fs::shownPathMarked(path));
  return 0;
}

int CMirelPointFile::ExportIvra(const std::string& path, WorkSteps* steps) {
  if (path.empty()) return 0;
  const StepsScope stepsScope(steps);
  // Yes writes the file without the points' extra information: Enter keeps it from being lost.
  TERRAK_QUESTION(kDropExtraInformation, "Mirel", "kMessageIvraExtraInformation", YesNo, No, System);
  if (GetIvraExtra() &&
      !askPointQuestion(kDropExtraInformation,
                        pointMessageText(kMessageIvraExtraInformation) + "\n" + pointMessageText(kMessageProceedAnyway),
                        kMessageIvraExtraInformation))
    return 0;
  SetCurrentIvraPointFile(this);
  m_rows.Sort(kSortOrderNumber);

  IvraDecimalsRecord decimals{};
  decimals.decimals = m_unitSettings.decimals;
  IVR_SetDecimals(&decimals);

  ExportWalk& state = walk();
  // The walk is static and may still hold the state of a previous export, so it is reset before
  // the points go in.
  state = ExportWalk{};
  if (steps != nullptr) steps->setTotal(m_points.size());
  const double factor = UnitFactor(m_nFileUnit);
  state.metres = m_points;
  for (PointRecord& point : state.metres) {
    point.y *= factor;
    point.x *= factor;
    point.h *= factor;
  }
  const short status = IVR_Build(path.c_str(), IvraBuildCallback);
  // Without this the static walk would hold the copied points until the next export; an empty list
  // also makes nextPoint answer IVR_NO_MORE.
  state.metres.clear();
  if (stopRequested()) return 0;
  if (status != IVR_OK) {
    showPointMessage(kMessageIvraNotSaved, IVR_TakeWriteFailure());
    return 0;
  }
  return 1;
}

}  // namespace mirel
