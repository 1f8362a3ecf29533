/*
 * Supplies conversion tests with generated station options, converters, source paths and file
 * access, and reads RINEX observation files back into values a test can compare. A test typically
 * builds options for a Source, writes the file under sourcePath, runs convert with the matching
 * converter and examines the result through filesBelow or readObservationFile. The reader works by
 * fixed columns and covers what these checks need, not the whole format.
 */
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"

#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace conversiontest {

const char* Source::name() const {
  if (generation == qrdgen::Generation::Newer) return "newer";
  return form == qrdgen::ObservationForm::Full ? "older full" : "older compact";
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so "older full"
// becomes "older_full".
std::string parameterName(const Source& source) {
  std::string name = source.name();
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

qrdgen::Options stationOptions(const Source& source, int epochs, std::uint32_t startMs) {
  qrdgen::Options options = rawtest::options(source.generation);
  options.form = source.form;
  options.startWeek = 2138;
  options.startMs = startMs;
  qrdgen::TrackPlan track;
  track.epochs = epochs;
  track.latitude = kLatitude;
  track.longitude = kLongitude;
  track.height = kHeight;
  options.tracks = {track};
  return options;
}

std::unique_ptr<CQrd2RinexBase> makeConverter(qrdgen::Generation generation) {
  if (generation == qrdgen::Generation::Newer) return std::make_unique<CQrd42Rinex>();
  return std::make_unique<CQrd2Rinex>();
}

// The extension follows the generation: index 0 gives "0.m00" for the newer one and "0.o00" for
// the older.
std::string sourcePath(const testsupport::TempDir& dir, qrdgen::Generation generation, int index) {
  return dir.file(std::to_string(index) + (generation == qrdgen::Generation::Newer ? ".m00" : ".o00"));
}

Conversion convert(CQrd2RinexBase& converter, const std::vector<std::string>& sources, const std::string& targetFolder,
            const std::string& tempFolder) {
  Conversion run;
  // A refused source is reported as a test failure, but the conversion still runs with the sources
  // that were accepted.
  for (const std::string& source : sources) EXPECT_EQ(converter.AddSourceFile(source), S_OK) << source;
  CConvertedFiles produced;
  run.result = converter.Convert(targetFolder, &produced, tempFolder);
  converter.get_Error(&run.error);
  converter.get_Warning(&run.warning);
  std::int32_t count = 0;
  produced.get_Count(&count);
  for (std::int32_t index = 0; index < count; ++index) {
    CString name;
    produced.get_FileData(index, name, nullptr, nullptr, nullptr, nullptr, nullptr);
    run.files.push_back(name);
  }
  return run;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes, bool append) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out << bytes;
  // The assertion ends only this function; the calling test runs on unless it checks for a fatal
  // failure.
  ASSERT_TRUE(out.good()) << path;
}

// Keys are paths relative to the folder, so the contents of two different folders can be compared
// directly. A missing folder counts as empty.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).string()] = readFile(entry.path().string());
  return files;
}

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Dropping the carriage return makes files with either line ending read alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ObservationFile readObservationFile(const std::string& path) {
  ObservationFile file;
  const std::vector<std::string> lines = linesOf(readFile(path));
  std::size_t at = 0;
  for (; at < lines.size(); ++at) {
    const std::string label = lines[at].size() > 60 ? trimmed(lines[at].substr(60)) : "";
    if (label == "END OF HEADER") break;
    if (label == "# / TYPES OF OBSERV")
      for (std::size_t column = 10; column + 2 <= 60; column += 6) {
        // Types stand two characters wide at columns 10, 16, 22 and so on up to 58. Continuation
        // lines use the same columns, so their types simply append.
        const std::string type = trimmed(lines[at].substr(column, 2));
        if (!type.empty()) file.types.push_back(type);
      }
  }
  // Five values fit on a line, so the count is rounded up: 7 types give (7 + 4) / 5 = 2 lines per
  // satellite.
  const std::size_t perSatellite = (file.types.size() + 4) / 5;
  for (++at; at < lines.size(); ++at) {
    const std::string& line = lines[at];
    if (line.size() < 32) continue;
    const int flag = line[28] - '0';
    const int count = std::stoi(line.substr(29, 3));
    if (flag > 1) {
      // For these event flags the count tells how many records follow, not how many satellites, so
      // that many lines are skipped.
      at += static_cast<std::size_t>(count);
      continue;
    }
    ObservationEpoch epoch;
    epoch.time = line.substr(0, 26);
    std::vector<int> prns;
    // Each satellite takes three columns from 32 on, a system character and a two-digit number.
    // Only the number is kept, so i = 2 reads columns 39 and 40.
    for (int i = 0; i < count; ++i) prns.push_back(std::stoi(line.substr(33 + 3 * i, 2)));
    for (const int prn : prns) {
      auto& values = epoch.satellites[prn];
      for (std::size_t part = 0; part < perSatellite; ++part) {
        std::string text = lines[++at];
        // Trailing blanks may be missing from a line; padding keeps the fixed-column substr calls
        // below within the text.
        text.resize(80, ' ');
        for (std::size_t i = 0; i < 5 && part * 5 + i < file.types.size(); ++i) {
          const std::string field = text.substr(i * 16, 16);
          // A blank value means no observation, so the type gets no entry, though the satellite
          // itself stays listed in the epoch.
          if (trimmed(field.substr(0, 14)).empty()) continue;
          // A field is 14 characters of value, then the loss-of-lock and signal-strength
          // characters, kept as they stand, blanks included.
          values[file.types[part * 5 + i]] = {trimmed(field.substr(0, 14)), field[14], field[15]};
        }
      }
    }
    file.epochs.push_back(epoch);
  }
  return file;
}

}  // namespace conversiontest
