/*
 * Lists the GNSS writers as Writer records that share one folder layout: a prepare step fills
 * folder/src and creates folder/dst, and the run then writes the target that prepare named.
 * Prepare has to come first on the same folder, since the runs open their inputs by fixed names
 * and not through the placement. Runs that end in byResult give no reason for a failure, while the
 * others hand back a text. The raw conversion also leaves a reference output in folder/expected,
 * which its check compares with the target.
 */
#include "tests/safe-replacement/Writer.h"

#include "Components/Basics/StreamToFileWriter.h"
#include "Components/Basics/tests/RecordingEventLog.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Compression.h"
#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "Components/Brevin/rinex/RinexWrite.h"
#include "Components/Brevin/rinex/tests/RinexTestModel.h"
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"
#include "platform/process/Clock.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace safereplacement {
namespace {


// The observation file in folder/src, and the target name in folder/dst.
std::function<Placement(const std::string&)> observationTo(const std::string& targetName) {
  // The name is captured by value because the returned function is called long after the argument
  // is gone.
  return [targetName](const std::string& folder) {
    std::filesystem::create_directories(folder + "/dst");
    return Placement{folder + "/dst/" + targetName, copyInto(observationFile(), folder + "/src", "delf0010.21o")};
  };
}

// An archive of the observation file in folder/src (made by pack), unpacked into folder/dst.
std::function<Placement(const std::string&)> archiveOfObservation(const std::string& archiveName,
                                                                 HRESULT (*pack)(const std::string&, const std::string&)) {
  // The archive is packed from a copy in folder/build, and that folder is removed again, so
  // folder/src holds the archive alone. The packed file is named delf0010.21o, which is why
  // unpacking is expected to give dst/delf0010.21o.
  return [archiveName, pack](const std::string& folder) {
    std::filesystem::create_directories(folder + "/dst");
    const std::string observation = copyInto(observationFile(), folder + "/build", "delf0010.21o");
    std::filesystem::create_directories(folder + "/src");
    pack(observation, folder + "/src/" + archiveName);
    std::filesystem::remove_all(folder + "/build");
    return Placement{folder + "/dst/delf0010.21o", folder + "/src/" + archiveName};
  };
}

// These two fix the last arguments at 0 so that both packers fit the function pointer
// archiveOfObservation takes.
HRESULT gzipOf(const std::string& source, const std::string& target) { return CCompression::CreateGZip(source, target, 0, 0); }
HRESULT zipOf(const std::string& source, const std::string& target) { return CCompression::CreateZip(source, target, 0, 0); }

// Only S_OK counts as success; S_FALSE, which the SUCCEEDED macro would accept, is a failure here.
// The reason stays empty, as an HRESULT carries no text.
Outcome byResult(HRESULT result) { return {result == S_OK, {}}; }

// A navigation file of 2000 ephemerides converted into folder/dst, reading folder/src's file.
Outcome convertNavigation(const std::string& folder) {
  // The calls keep one order: source files, Start, the ephemerides, the header, End. Start gets
  // the base name trka0010.21, and the target prepared for this run is that name with the n of a
  // navigation file, trka0010.21n.
  CRinexWrite writer;
  writer.SetSourceFiles({folder + "/src/delf0010.21o"});
  if (writer.Start(folder + "/tmp/", folder + "/dst/", "trka0010.21", 1, nullptr, nullptr) != S_OK) {
    CString error;
    writer.get_Error(error);
    return {false, error};
  }
  CRinexHeader header = rinextest::makeHeader();
  for (int i = 0; i < 2000; ++i) {
    rinextest::FixedEphemeris ephemeris;
    writer.WriteNavigation(&ephemeris);
  }
  writer.WriteNavigationHeader(&header, nullptr);
  CConvertedFiles produced;
  writer.End(&produced, 1);
  CString error;
  // The ephemerides, the header and End are judged together by this text: if it is empty, the run
  // succeeded.
  writer.get_Error(error);
  return {error.empty(), error};
}

// A raw file of a station converted to RINEX by the converter, on a clock of its own so that
// two runs write the same bytes: the observation file's name and bytes in targetFolder.
conversiontest::Conversion convertRaw(const std::string& folder, const std::string& targetFolder) {
  // The clock has to be in place before the converter runs, or the bytes of the two runs could
  // differ by their times. It is declared before the ScopedClock that refers to it, so it is
  // destroyed after it.
  platform::process::ManualClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1609556645)));
  platform::process::ScopedClock useClock(clock);
  auto converter = conversiontest::makeConverter(qrdgen::Generation::Older);
  converter->put_TargetFileTypes(TargetFileObservation | TargetFileNavigation);
  return conversiontest::convert(*converter, {folder + "/src/1.o00"}, targetFolder, folder + "/work");
}

// The raw file in folder/src; the converter's observation file (its name and whole bytes, from
// a first conversion elsewhere) in folder/dst.
Placement rawFileAndObservation(const std::string& folder) {
  std::filesystem::create_directories(folder + "/dst");
  std::filesystem::create_directories(folder + "/src");
  std::filesystem::create_directories(folder + "/work");
  // The same options are used on each call, and the raw bytes are written in binary mode so that
  // no line end is changed.
  const qrdgen::Output raw = qrdgen::generate(conversiontest::stationOptions({}, 600, 0));
  std::ofstream(folder + "/src/1.o00", std::ios::binary) << std::string(raw.bytes.begin(), raw.bytes.end());
  // This first conversion tells the name the converter gives its observation file and leaves the
  // bytes to expect in folder/expected.
  const conversiontest::Conversion first = convertRaw(folder, folder + "/expected");
  std::string observation;
  // A RINEX observation file ends in the letter o, as in delf0010.21o; the navigation file, also
  // asked for, ends in another letter and is passed over.
  for (const std::string& file : first.files)
    if (file.back() == 'o') observation = std::filesystem::path(file).filename().string();
  // The work folder is emptied so that the run under test starts as the first conversion did, with
  // nothing left over from it.
  std::filesystem::remove_all(folder + "/work");
  std::filesystem::create_directories(folder + "/work");
  return {folder + "/dst/" + observation, folder + "/src/1.o00"};
}

Outcome convertRawToRinex(const std::string& folder) {
  const conversiontest::Conversion run = convertRaw(folder, folder + "/dst");
  return {run.result == S_OK, run.error};
}

// The observation file streamed into folder/dst/delf0010.aux.
Outcome stream(const std::string& folder) {
  // The log exists before the writer so that it can collect what the writer reports from Init on.
  RecordingEventLog log;
  CStreamToFileWriter writer;
  const std::string bytes = bytesOf(folder + "/src/delf0010.21o");
  bool ok = writer.Init((folder + "/dst/delf0010.aux").c_str()) == CStreamToFileWriter::kOk;
  // The write is skipped if Init failed.
  ok = ok && writer.StreamWrite(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<unsigned int>(bytes.size()), true) == CStreamToFileWriter::kOk;
  // Close stands on the left of the && so that it is called even after a failed step; a failed
  // Close also makes the whole run fail.
  ok = writer.Close() == CStreamToFileWriter::kOk && ok;
  std::string lines;
  // The reports, one to a line, are the reason given with the outcome.
  for (const std::string& report : log.reports) lines += report + "\n";
  return {ok, lines};
}

}  // namespace

std::vector<Writer> gnssWriters() {
  Writer zip{"Brevin CreateZip", observationTo("delf.zip"),
             [](const std::string& folder) {
               return byResult(CCompression::CreateZip(folder + "/src/delf0010.21o", folder + "/dst/delf.zip", 0, 0));
             }};
  // An old archive is one of another file: adding to it is what a zip does with an old one.
  zip.makeOld = [](const std::string& target) {
    // For dst/delf.zip the other file is dst/delf.zip.old; it is removed once packed, so only the
    // old archive stays in the folder.
    const std::string other = target + ".old";
    std::ofstream(other) << "old";
    CCompression::CreateZip(other, target, 0, 0);
    std::filesystem::remove(other);
  };
  // The run ends in byResult, which has no reason to give.
  zip.tellsWhy = false;
  const Writer converter{.name = "Brevin RINEX conversion (raw file to observation file)",
                         .prepare = rawFileAndObservation,
                         .run = convertRawToRinex,
                         // The target lies in folder/dst, the first conversion's files in folder/expected.
                         .whole = [](const std::string& target) {
                           // For folder/dst/NAME the expected bytes are in folder/expected/NAME:
                           // one parent_path drops the name, the second drops dst. An empty
                           // expectation fails, so two empty files do not pass as whole.
                           const std::filesystem::path name = std::filesystem::path(target).filename();
                           const std::filesystem::path folder = std::filesystem::path(target).parent_path().parent_path();
                           const std::string expected = bytesOf((folder / "expected" / name).string());
                           return !expected.empty() && bytesOf(target) == expected;
                         }};
  std::vector<Writer> writers = {
      converter,
      {"Brevin RINEX writer (navigation file)",
       [](const std::string& folder) {
         std::filesystem::create_directories(folder + "/dst");
         // convertNavigation passes folder/tmp to Start as its working folder.
         std::filesystem::create_directories(folder + "/tmp");
         return Placement{folder + "/dst/trka0010.21n", copyInto(observationFile(), folder + "/src", "delf0010.21o")};
       },
       convertNavigation},
      {"Brevin compact RINEX", observationTo("delf0010.21d"),
       [](const std::string& folder) {
         // The compression is given only the folder and names the file itself: delf0010.21o
         // becomes delf0010.21d, the name the placement has to carry.
         CString output;
         CString error;
         const HRESULT result =
             CompressToCompactRinex(folder + "/src/delf0010.21o", folder + "/dst", output, "test", &error);
         return Outcome{result == S_OK, error};
       }},
      {"Brevin CreateGZip", observationTo("delf0010.21o.gz"),
       [](const std::string& folder) {
         return byResult(CCompression::CreateGZip(folder + "/src/delf0010.21o", folder + "/dst/delf0010.21o.gz", 0, 0));
       },
       {}, false},
      {"Brevin CreateExeZip", observationTo("delf.run"),
       [](const std::string& folder) {
         return byResult(
             CCompression::CreateExeZip(folder + "/src/delf0010.21o", folder + "/dst/delf.run", 0, "caption", 0));
       },
       {}, false},
      zip,
      {"Brevin CreateGUnZip", archiveOfObservation("delf0010.21o.gz", gzipOf),
       [](const std::string& folder) {
         return byResult(CCompression::CreateGUnZip(folder + "/src/delf0010.21o.gz", folder + "/dst"));
       },
       {}, false},
      {"Brevin CreateUnZip", archiveOfObservation("delf.zip", zipOf),
       [](const std::string& folder) {
         return byResult(CCompression::CreateUnZip(folder + "/src/delf.zip", folder + "/dst", ""));
       },
       {}, false},
      {"Basics CStreamToFileWriter",
       [](const std::string& folder) {
         std::filesystem::create_directories(folder + "/dst");
         copyInto(observationFile(), folder + "/src", "delf0010.21o");
         // The writer gets its bytes from memory, so the placement names no source, although
         // stream reads the copy in folder/src first.
         return Placement{folder + "/dst/delf0010.aux", ""};
       },
       stream},
  };
  return writers;
}

}  // namespace safereplacement
