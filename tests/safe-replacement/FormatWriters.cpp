#include "tests/safe-replacement/Writer.h"

#include "format/engine/FormatStringPool.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFileReader.h"
#include "format/engine/FrtFileWriter.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtVarRef.h"
#include "format/export/Lomra.h"
#include "format/export/tests/LomraProject.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "road-alignment/engine/AlignmentFile.h"
#include "road-alignment/engine/AlignmentRecords.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>
#include <fstream>

namespace safereplacement {
namespace {


// The format file of the exports, read by the writers of formats.
std::string formatFile() { return testsupport::testdataPath("lomra/points.frt"); }

Outcome writeFormatFile(const std::string& folder) {
  FrtFormat format;
  if (FrtFileReader::ReadFile(&format, (folder + "/src/points.frt").c_str(), true, false, false) != kFrtOk)
    return {false, "the format file cannot be read"};
  const int written = FrtFileWriter::WriteFile(&format, (folder + "/dst/points.frt").c_str(), kFrtFullFile);
  return {written == kFrtOk, format.ReadState().fileError};
}

bool isFormatFile(const std::string& path) {
  FrtFormat format;
  return FrtFileReader::ReadFile(&format, path.c_str(), true, true, false) == kFrtOk && format.StringCount() > 0;
}

// The string a pool save adds under the name given: descriptions, key, text and a variable,
// all that pool.dat keeps of a string.
std::unique_ptr<FrtFormatString> poolString(const std::string& name) {
  auto string = std::make_unique<FrtFormatString>();
  string->SetDescriptions({name, "", "Dralo", "Sunday, December 13, 2026", "OstraD_Basic"});
  string->SetKey({1, 1, 10, 0});
  string->SetText("%12.3lf");
  FrtVarRef height;
  height.code = 12;
  string->AddVariable(height);
  return string;
}

// A pool with one string of the name given, saved at path.
Outcome savePool(const std::string& path, const std::string& name) {
  format::CFormatStringPool pool(path);
  if (pool.Load() != 1) return {false, pool.GetLastError()};
  pool.Add(poolString(name));
  const int saved = pool.Save();
  const std::string error = pool.GetLastError();
  pool.ForgetChanges();
  return {saved == 1, error};
}

// The pool at path read back as the pool reads it: the one string of that name, whole.
bool poolHoldsOnly(const std::string& path, const std::string& name) {
  format::CFormatStringPool pool(path);
  FrtFormatString* string = nullptr;
  if (pool.Load() != 1 || pool.GetCount() != 1 || pool.Get(name, string) != 1) return false;
  const std::unique_ptr<FrtFormatString> saved = poolString(name);
  return string->GetDescriptions() == saved->GetDescriptions() && string->Key() == saved->Key() &&
         string->Text() == saved->Text() && string->VariableCount() == 1 && string->Variables()[0].code == 12;
}

// The job Sample of a job database in folder/src/JDQ, exported through folder/src/points.frt
// to folder/dst/points.frt (folder mapped as drive T:); append 1 adds to an old output.
Outcome exportJob(const std::string& folder, std::int16_t append) {
  const platform::fs::ScopedDrive drive('T', folder);
  lomra::Lomra converter;
  const int code = converter.ConvertJob("Sample", "T:\\src\\points.frt", "T:\\dst\\points.frt", "T:\\src\\JDQ", "", "",
                                        -1, -1, append, 0);
  return {code == 0, converter.Failure()};
}

Placement formatAndJob(const std::string& folder) {
  std::filesystem::create_directories(folder + "/dst");
  const std::string format = copyInto(formatFile(), folder + "/src", "points.frt");
  std::filesystem::create_directories(folder + "/src/JDQ");
  gx::fixtures::WriteJob(folder + "/src/JDQ", "s", sampleJob("Sample"));
  return {folder + "/dst/points.frt", format};
}

// The export's lines (sorted by time); appended, they end the file.
std::function<bool(const std::string&)> exported(bool appended) {
  return [appended](const std::string& target) {
    const std::string lines = "S1,116.390,39.890\r\nP2,116.410,39.910\r\nP1,116.400,39.900\r\n";
    const std::string bytes = bytesOf(target);
    return appended ? bytes.ends_with(lines) : bytes == lines;
  };
}

std::vector<halvo::RowCells> mainPoints() {
  return {{"0.000", halvo::elementTypeName(0), "0", "100.000", "200.000"},
          {"150.000", halvo::elementTypeName(1), "500", "250.000", "210.000"}};
}

}  // namespace

std::vector<Writer> formatWriters() {
  std::vector<Writer> writers;
  {
    Writer writer{"FrtFileWriter",
                  [](const std::string& folder) {
                    std::filesystem::create_directories(folder + "/dst");
                    copyInto(formatFile(), folder + "/src", "points.frt");
                    return Placement{folder + "/dst/points.frt", ""};
                  },
                  writeFormatFile};
    writer.smallOutput = true;
    writer.whole = isFormatFile;
    writer.savesAUserDocument = true;
    writers.push_back(std::move(writer));
  }
  {
    Writer writer{"the string pool's save (pool.dat)",
                  [](const std::string& folder) {
                    std::filesystem::create_directories(folder + "/dst");
                    return Placement{folder + "/dst/pool.dat", ""};
                  },
                  [](const std::string& folder) { return savePool(folder + "/dst/pool.dat", "new"); }};
    writer.makeOld = [](const std::string& target) { savePool(target, "old"); };
    writer.smallOutput = true;
    writer.whole = [](const std::string& target) { return poolHoldsOnly(target, "new"); };
    writers.push_back(std::move(writer));
  }
  {
    // The export is the output of a run, as the batch's are: a link at its name is refused.
    Writer writer{"Lomra", formatAndJob, [](const std::string& folder) { return exportJob(folder, 0); }};
    writer.smallOutput = true;
    writer.whole = exported(false);
    writers.push_back(std::move(writer));
  }
  {
    Writer writer{"Lomra /a 1", formatAndJob, [](const std::string& folder) { return exportJob(folder, 1); }};
    // An old output that ends where a page of the file system ends: what is appended needs room.
    writer.makeOld = [](const std::string& target) {
      std::ofstream(target, std::ios::binary) << std::string(4094, 'o') << "\r\n";
    };
    writer.smallOutput = true;
    writer.whole = exported(true);
    writers.push_back(std::move(writer));
  }
  {
    Writer writer{"Halvo's save (.hln)",
                  [](const std::string& folder) {
                    std::filesystem::create_directories(folder + "/dst");
                    return Placement{folder + "/dst/road.hln", ""};
                  },
                  [](const std::string& folder) {
                    const platform::fs::Result saved =
                        halvo::saveTableFile(halvo::TableKind::MainPoints, folder + "/dst/road.hln", mainPoints());
                    return Outcome{saved.ok, saved.error};
                  }};
    writer.smallOutput = true;
    writer.whole = [](const std::string& target) {
      halvo::TableFile file;
      const std::vector<halvo::RowCells> rows = mainPoints();
      if (!halvo::readTableFile(halvo::TableKind::MainPoints, target, file) || file.rows.size() != rows.size())
        return false;
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (!file.rows[i].valid || file.rows[i].cells != rows[i]) return false;
      return true;
    };
    writer.savesAUserDocument = true;
    writers.push_back(std::move(writer));
  }
  return writers;
}

}  // namespace safereplacement
