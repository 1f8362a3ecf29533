/*
 * Gives the table test four writers of small files: a report converted from a generated raw file,
 * two conversion states and a decimator state. For each, a prepare function makes folder/dst and
 * names the target, and a run function writes there and turns the result into an Outcome. The
 * state files' names stand both in the writer list and in the run functions, so change them
 * together. Only the report has a source; the rows that need one are skipped for the others.
 */
#include "tests/safe-replacement/Writer.h"

#include "Components/Basics/ObservationDecimatorPersist.h"
#include "Components/Basics/tests/RecordingEventLog.h"
#include "Components/Brevin/qc/QCConversionState.h"
#include "Components/Brevin/qc/tests/QCTestFiles.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "Components/Brevin/raw/RinexConversionState.h"
#include "tools/qrdgen/Generator.h"

#include <filesystem>
#include <fstream>

namespace safereplacement {
namespace {

// A raw file of the older generation made from the observation file in folder/src, and the
// name of its quality-control report in folder/dst.
Placement rawFileAndReport(const std::string& folder) {
  std::filesystem::create_directories(folder + "/dst");
  std::filesystem::create_directories(folder + "/src");
  const qrdgen::Output output = qrdgen::generate(qctest::publicFileOptions(qrdgen::Generation::Older));
  const std::string raw = folder + "/src/delf0010.o00";
  std::ofstream(raw, std::ios::binary) << std::string(output.bytes.begin(), output.bytes.end());
  // The run passes the converter only folder/dst, so this must be the name it gives the report
  // itself, or the table would set its obstacles where nothing is written.
  return {folder + "/dst/QC_DELF_20210101_0000.log", raw};
}

Outcome qualityControlReport(const std::string& folder) {
  auto converter = qctest::makeConverter(qrdgen::Generation::Older);
  const qctest::Run run = qctest::convert(*converter, {folder + "/src/delf0010.o00"}, folder + "/dst");
  return {run.result == S_OK, run.error};
}

// A state file's name in folder/dst; a state file reads no file.
std::function<Placement(const std::string&)> stateFile(const std::string& name) {
  // Captures name by value, since the returned function outlives this call.
  return [name](const std::string& folder) {
    std::filesystem::create_directories(folder + "/dst");
    return Placement{folder + "/dst/" + name, ""};
  };
}

Outcome qualityControlState(const std::string& folder) {
  CQrdRead counters(nullptr, 1);
  std::string error;
  const int written = CQCConversionState().Write(folder + "/dst/delf0010.Q2C", counters, &error);
  return {written == 1, error};
}

Outcome rinexConversionState(const std::string& folder) {
  CRinexConversionState state;
  state.startWeek = 2138;
  state.baseName = "delf0010";
  std::string error;
  const int written = state.Write(folder + "/dst/delf0010.M2R", &error);
  return {written == 1, error};
}

// The decimator's state: an old one is taken up and saved again with another period.
void saveDecimatorState(const std::string& path, unsigned long period) {
  CObservationDecimatorPersist decimator;
  decimator.SetDecimationPeriod(period);
  decimator.Load(path);
  // Set again after Load, so that the caller's period is saved whatever Load took up: 2000 over an
  // old file made with 1000.
  decimator.SetDecimationPeriod(period);
  decimator.Save();
}

Outcome decimatorState(const std::string& folder) {
  // Stands before the save, whose outcome is read from it alone: no report means success.
  RecordingEventLog log;
  saveDecimatorState(folder + "/dst/Decimator.dmr", 2000);
  std::string lines;
  for (const std::string& report : log.reports) lines += report + "\n";
  return {log.reports.empty(), lines};
}

}  // namespace

std::vector<Writer> stateAndReportWriters() {
  std::vector<Writer> writers = {
      {"Brevin quality-control report", rawFileAndReport, qualityControlReport},
      {"Brevin quality-control state", stateFile("delf0010.Q2C"), qualityControlState},
      {"Brevin RINEX conversion state", stateFile("delf0010.M2R"), rinexConversionState},
      {"Basics decimator state", stateFile("Decimator.dmr"), decimatorState,
       [](const std::string& target) { saveDecimatorState(target, 1000); }},
  };
  // Makes the table skip the row with the 16384-byte file-size limit.
  for (Writer& writer : writers) writer.smallOutput = true;
  return writers;
}

}  // namespace safereplacement
