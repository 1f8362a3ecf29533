/*
 * Turns one job into a text file by running its records through the output strings of a format
 * definition. The format is read first, then the whole job; after that each record's values are
 * put into a RecordHost, from which the formatter fetches them while Writer runs the strings of
 * that record's block. The order is begin strings, job, points, setups each followed by its
 * measurements, features, end strings. All text gathers in memory and goes to disk in a single
 * save at the end, so a failure before that leaves the output file untouched.
 */
#include "maker/gx/Lmr.h"

#include "format/engine/FrtFileReader.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtFormatter.h"
#include "maker/gx/LmrJobData.h"
#include "maker/gx/LmrRecordHost.h"
#include "maker/gx/Utl.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileFromText.h"

#include <optional>
#include <vector>

namespace LMR {
namespace {

// Block types of the format templates.
constexpr int kMeasurementBlock = 10;
constexpr int kSetupBlock = 11;
constexpr int kPointBlock = 12;
constexpr int kJobBlock = 13;
constexpr int kFeatureBlock = 19;

// Goes through the GBK form of the wide text. A text that yields an empty path gives nullopt,
// which Printf reports as kLmrArguments.
std::optional<std::string> nativePath(const std::wstring& wide) {
  const std::filesystem::path path = platform::fs::pathOfGbkText(UTL::UnicodeToAscii(wide));
  if (path.empty()) return std::nullopt;
  return path.string();
}

class Writer {
 public:
  Writer(FrtFormat& format, RecordHost& host) : format_(format), host_(host), formatter_(host) {
    formatter_.Bind(&format);
  }

  // Every output string of subKind (and block type, for record and header strings).
  void writeStrings(int subKind, int blockType) {
    for (std::size_t i = 0; i < format_.StringCount(); ++i) {
      FrtFormatString* string = format_.StringAt(i);
      const FrtStringKey& key = string->Key();
      if (key.kind != kFrtOutputString || key.subKind != subKind) continue;
      // The block type counts only for these three kinds. Begin and end strings match whatever
      // block type they carry, which is why their callers pass 0.
      if ((subKind == kFrtRecordString || subKind == kFrtBlockHeaderString || subKind == kFrtGeneralRecordString) &&
          key.blockType != blockType)
        continue;
      write(string);
    }
  }

  // The block's header string before its first record, then the record strings (the
  // general record string where the block has none).
  void writeRecord(int blockType) {
    // The header is tied to the first record: a block without records gets none, and the header's
    // variables see that record's values. The block type indexes begun_, so it must stay below
    // 100.
    if (!begun_[blockType]) {
      begun_[blockType] = true;
      writeStrings(kFrtBlockHeaderString, blockType);
    }
    if (hasStrings(kFrtRecordString, blockType)) writeStrings(kFrtRecordString, blockType);
    else writeStrings(kFrtGeneralRecordString, blockType);
  }

  bool hasStrings(int subKind, int blockType) const {
    for (std::size_t i = 0; i < format_.StringCount(); ++i) {
      const FrtStringKey& key = format_.StringAt(i)->Key();
      if (key.kind == kFrtOutputString && key.subKind == subKind && key.blockType == blockType) return true;
    }
    return false;
  }

  std::string& text() { return text_; }
  int nextRecordNumber() { return ++records_; }

 private:
  void write(FrtFormatString* string) {
    std::vector<char> buffer(FrtFormatter::kConversionBufferSize + FrtFormatString::kMaxTextLength + 1);
    formatter_.Format(string, buffer.data(), buffer.size());
    text_ += buffer.data();
    text_ += "\r\n";
  }

  FrtFormat& format_;
  RecordHost& host_;
  FrtFormatter formatter_;
  std::string text_;
  bool begun_[100] = {};
  int records_ = 0;
};

}  // namespace

LMR_RcType ControllerC::Printf(const ODM::DbDatabaseC& database, const std::wstring& formatFile,
                               const std::wstring& outputFile, int sortCriterion) {
  const auto formatPath = nativePath(formatFile);
  const auto outputPath = nativePath(outputFile);
  if (!formatPath || !outputPath) return kLmrArguments;
  return Printf(database, platform::fs::DiskFile(*formatPath), platform::fs::DiskFile(*outputPath), sortCriterion);
}

LMR_RcType ControllerC::Printf(const ODM::DbDatabaseC& database, const platform::fs::DiskFile& formatFile,
                               const platform::fs::DiskFile& outputFile, int sortCriterion) {
  FrtFormat format;
  if (FrtFileReader::ReadFile(&format, formatFile.path().c_str(), false, false, false) != kFrtOk) return kLmrFormatFile;
  if (format.Kinds() != 1 && format.Kinds() != 3) return kLmrFormatFile;

  JobData data;
  try {
    data = ReadJobData(database, points_, lines_, sortCriterion);
  } catch (const ODM::DbErrorC&) {
    return kLmrDatabase;
  }

  RecordHost host;
  Writer writer(format, host);
  try {
    // These values stay in the host until the first Clear, so both the begin strings and the job
    // record can use them. Variable 1 is set only after the begin strings.
    host.SetText(700, data.job.name);
    host.SetText(701, data.job.creator);
    host.SetTime(data.job.created);
    writer.writeStrings(kFrtBeginString, 0);
    host.SetNumber(1, writer.nextRecordNumber());
    writer.writeRecord(kJobBlock);

    // Grid positions by point id, kept for the setups, so the points must be written first. Where
    // several records share an id, the last in sort order stays: with times 10 and 20 under
    // criterion 2, a setup on that point gets the position of time 20.
    std::map<std::string, CVT::GridPointC> grid;
    for (const PointRow& point : data.points) {
      const CVT::GridPointC at = system_.GeodeticToGrid(point.latitude, point.longitude, point.height);
      grid[point.pointId] = at;
      // Without this, a variable the new record does not set would still give an earlier record's
      // value, such as the job name under 700.
      host.Clear();
      host.SetNumber(1, writer.nextRecordNumber());
      host.SetText(2, point.pointId);
      host.SetText(3, point.code);
      host.SetTime(point.time);
      host.SetNumber(12, at.east);
      host.SetNumber(13, at.north);
      host.SetNumber(14, at.height);
      host.SetText(41, point.attributes);
      writer.writeRecord(kPointBlock);
    }
    for (const SetupRow& setup : data.setups) {
      host.Clear();
      host.SetNumber(1, writer.nextRecordNumber());
      host.SetText(2, setup.station);
      host.SetTime(setup.time);
      host.SetNumber(88, setup.instrumentHeight);
      const auto station = grid.find(setup.station);
      // A station that is not among the points read leaves 84 to 86 unset, and the host answers
      // kFrtNotFound for them.
      if (station != grid.end()) {
        host.SetNumber(84, station->second.east);
        host.SetNumber(85, station->second.north);
        host.SetNumber(86, station->second.height);
      }
      writer.writeRecord(kSetupBlock);
      // This drops the measurement block's header too, as writeRecord is then never reached for
      // that block.
      if (setupOnly_) continue;
      for (const MeasurementRow& measurement : setup.measurements) {
        host.Clear();
        host.SetNumber(1, writer.nextRecordNumber());
        host.SetText(2, measurement.target);
        host.SetTime(measurement.time);
        host.SetNumber(21, measurement.hz);
        host.SetNumber(22, measurement.v);
        host.SetNumber(31, measurement.slopeDistance);
        host.SetNumber(87, measurement.reflectorHeight);
        writer.writeRecord(kMeasurementBlock);
      }
    }
    for (const FeatureRow& feature : data.features) {
      host.Clear();
      host.SetNumber(1, writer.nextRecordNumber());
      host.SetText(2, feature.name);
      host.SetText(3, feature.code);
      host.SetTime(feature.time);
      writer.writeRecord(kFeatureBlock);
    }
    writer.writeStrings(kFrtEndString, 0);
  } catch (const CVT::CvtErrorC&) {
    // One point that cannot be converted ends the whole export, and the text gathered so far is
    // discarded with the writer.
    return kLmrConversion;
  }
  // The format file and the job's database are read: neither is ever the output.
  const platform::fs::Result saved =
      platform::fs::atomicSave(outputFile.path().native(), writer.text(),
                               platform::fs::userDocument({formatFile.path().native(), database.File().path()}));
  outputError_ = saved.error;
  return saved ? kLmrOk : kLmrOutputFile;
}

}  // namespace LMR
