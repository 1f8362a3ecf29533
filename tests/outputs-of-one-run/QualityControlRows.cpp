// The quality-control conversion as a client calls the library: a converter of the newer raw
// format, its source file, Convert into a target folder, the HRESULT, the error text and the
// produced files. One report per period; a period is a track with its own point.

#include "tests/outputs-of-one-run/Row.h"

#include "Components/Brevin/qc/Qrd42QC.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <filesystem>
#include <fstream>

namespace outputsofonerun {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kFirstReport = "QC_QG01_20210101_0300.log";
// The first period's start: 2021-01-01 03:00:00, in milliseconds of GPS week 2138.
constexpr std::uint32_t kFirstPeriodMs = (5 * 24 + 3) * 3600 * 1000;

// The report's line of a label, as the report writes it.
std::string line(const std::string& label, const std::string& value) {
  return label + std::string(34 - label.size(), ' ') + value + "\r\n";
}

// The start time of period i of a plan whose tracks last seconds each, from 03:00:00.
std::string startTime(int i, int seconds) {
  const int total = i * seconds;
  char text[16];
  std::snprintf(text, sizeof text, "03:%02d:%05.2f", total / 60, static_cast<double>(total % 60));
  return text;
}

// The whole report of the period starting at time: its summary names that start, and its
// last line names the file it is in.
Owed reportOf(const std::string& owner, const std::string& time) {
  return {owner, [time](const std::string& path) {
            const std::string report = bytesOf(path);
            const std::string end =
                "END OF CORVEX STRIVO QC OUTPUT FILE : <" + stdfs::path(path).filename().string() + ">\r\n" +
                std::string(79, '*');
            return report.find(line("Start Time:", time)) != std::string::npos && report.size() > end.size() &&
                   report.compare(report.size() - end.size(), end.size(), end) == 0;
          }};
}

// A raw file of the newer format: tracks of epochs each at 1 s, alternately at two points
// (each track a new period).
std::string rawFile(const std::string& path, int tracks, int epochs, std::uint32_t startSeconds = 0) {
  qrdgen::Options options = rawtest::options(qrdgen::Generation::Newer);
  if (startSeconds > 0) {
    options.startWeek = 2138;
    options.startMs = kFirstPeriodMs + startSeconds * 1000;
  }
  options.tracks.clear();
  for (int i = 0; i < tracks; ++i) {
    qrdgen::TrackPlan track;
    track.epochs = epochs;
    track.pointId = i % 2 == 0 ? "P1" : "P2";
    options.tracks.push_back(track);
  }
  const qrdgen::Output output = qrdgen::generate(options);
  stdfs::create_directories(stdfs::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(output.bytes.data()),
                                              static_cast<std::streamsize>(output.bytes.size()));
  return path;
}

Row qualityControlRow() {
  Row row;
  row.name = "QualityControl";
  // What the library says reaches its client's user: it names files by drive paths.
  row.namesDrivePaths = true;
  // The conversion reads its raw files, whose names end in their format's extension (the
  // converter takes no other), and, in append mode, its state file, whose name ends in
  // ".M2Q": no report, named "QC_….log", can be an input by its name; a hard link and a link
  // are the rows TargetIsAHardLinkOfAnInput and TargetIsALinkToAnInput.
  row.conditions = {Condition::CollidingInputs,   Condition::TargetIsAHardLinkOfAnInput,
                    Condition::TargetIsALinkToAnInput, Condition::HeldTarget, Condition::FullFileSystem,
                    Condition::FewDescriptors,    Condition::FifoAtTarget};
  row.prepare = [](const std::string& folder, Condition condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    // Periods of 10 s: three start in one minute. Under the descriptor limit: 300 periods of 2 s.
    const int tracks = condition == Condition::FewDescriptors ? 300 : 3;
    const int epochs = condition == Condition::FewDescriptors ? 2 : 10;
    const std::string raw = folder + "/raw/0.m00";
    scene.inputs = {rawFile(raw, tracks, epochs)};
    for (int i = 0; i < tracks; ++i) scene.outputs.push_back(reportOf("period " + std::to_string(i), startTime(i, epochs)));
    const std::string first = folder + "/out/" + kFirstReport;
    scene.refusalNames = {kFirstReport};
    switch (condition) {
      case Condition::TargetIsAHardLinkOfAnInput:
      case Condition::TargetIsALinkToAnInput:
        scene.blockedTarget = first;
        scene.blockedInput = raw;
        break;
      case Condition::HeldTarget:
      case Condition::FifoAtTarget: scene.blockedTarget = first; break;
      default: break;
    }
    scene.everyOutputOwed = condition == Condition::CollidingInputs;
    scene.command = {raw, folder + "/out"};
    return scene;
  };
  row.run = [](const std::string&, const Scene& scene) {
    CQrd42QC converter;
    converter.put_ElevationCutoff(10.0);
    converter.AddSourceFile(scene.command[0]);
    CConvertedFiles produced;
    Answer answer;
    answer.success = converter.Convert(scene.command[1], &produced, "") == S_OK;
    CString error;
    converter.get_Error(&error);
    answer.said = error;
    // The produced files by the period each reports on, which begins at its listed start.
    std::int32_t count = 0;
    produced.get_Count(&count);
    for (std::int32_t index = 0; index < count; ++index) {
      CString name;
      FileTypeFlag type{};
      std::uint32_t week = 0, ms = 0;
      produced.get_FileData(index, name, &type, &week, &ms, nullptr, nullptr);
      const std::uint32_t seconds = scene.outputs.size() > 3 ? 2 : 10;
      answer.reported["period " + std::to_string((ms - kFirstPeriodMs) / 1000 / seconds)] = name;
    }
    return answer;
  };
  return row;
}

// Two calls of an append series, the second continuing the first with a raw file of its own:
// the first call's periods start at 03:00:00, :10 and :20, the second continues the last to
// 03:00:39 and starts a period at 03:00:40, in the minute of the first call's reports.
Row qualityControlSeriesRow() {
  Row row;
  row.name = "QualityControlAppendSeries";
  row.namesDrivePaths = true;
  // The periods of the second call meet the names of the first call's reports; every other
  // condition is met by one call (QualityControl).
  row.conditions = {Condition::CollidingInputs};
  row.prepare = [](const std::string& folder, Condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    scene.inputs = {rawFile(folder + "/raw/0.m00", 3, 10), rawFile(folder + "/raw/1.m00", 2, 10, 30)};
    for (int start : {0, 10, 20, 40}) {
      const std::string time = startTime(start, 1);
      scene.outputs.push_back(reportOf("the period from " + time, time));
    }
    scene.everyOutputOwed = true;
    scene.command = {scene.inputs[0], scene.inputs[1], folder + "/out", folder + "/state/"};
    return scene;
  };
  row.run = [](const std::string&, const Scene& scene) {
    Answer answer;
    const auto call = [&](const std::vector<std::string>& sources, int final) {
      CQrd42QC converter;
      converter.put_ElevationCutoff(10.0);
      if (converter.put_AppendMode(scene.command[3], "series", final) != S_OK) return false;
      for (const std::string& source : sources) converter.AddSourceFile(source);
      CConvertedFiles produced;
      const bool done = converter.Convert(scene.command[2], &produced, "") == S_OK;
      CString error;
      converter.get_Error(&error);
      answer.said += error;
      answer.reported.clear();
      std::int32_t count = 0;
      produced.get_Count(&count);
      for (std::int32_t index = 0; index < count; ++index) {
        CString name;
        FileTypeFlag type{};
        std::uint32_t week = 0, ms = 0;
        produced.get_FileData(index, name, &type, &week, &ms, nullptr, nullptr);
        answer.reported["the period from " + startTime(static_cast<int>((ms - kFirstPeriodMs) / 1000), 1)] = name;
      }
      return done;
    };
    answer.success = call({scene.command[0]}, 0) && call({scene.command[0], scene.command[1]}, 1);
    return answer;
  };
  return row;
}

}  // namespace

std::vector<Row> qualityControlRows() { return {qualityControlRow(), qualityControlSeriesRow()}; }

}  // namespace outputsofonerun
