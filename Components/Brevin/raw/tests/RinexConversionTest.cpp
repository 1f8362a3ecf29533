// Whole conversions of generated raw files of both generations into RINEX files, checked with
// the manifest of the generator and with RTKLIB's own readers.
#include "Components/Brevin/raw/ConverterUtil.h"
#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"
#include "Components/Brevin/raw/tests/AnsweringSink.h"
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"
#include "Components/Brevin/rinex/LibraryMessages.h"
#include "platform/fs/DiskFile.h"
#include "platform/text/CrtFormat.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <set>
#include <sstream>

namespace {

using namespace conversiontest;
using platform::text::crtFormat;

constexpr int kEpochs = 300;
// Half past five: the ephemerides the files carry are then within two hours of every epoch.
constexpr std::uint32_t kStartMs = 451800000;

// The order matters: another test picks the older and the newer generation by the indexes 0 and 2.
const Source kSources[] = {{qrdgen::Generation::Older, qrdgen::ObservationForm::Full},
                           {qrdgen::Generation::Older, qrdgen::ObservationForm::Compact},
                           {qrdgen::Generation::Newer, qrdgen::ObservationForm::Full}};

// Empty fields are dropped, so a run of blanks counts as one separator. With ':' an empty value
// would shift the indexes of those after it.
std::vector<std::string> fields(const std::string& line, char separator = ' ') {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);)
    if (!field.empty()) out.push_back(field);
  return out;
}

// Values are compared as text with three decimals. A loss of lock or strength of 0 becomes a
// blank, so printed(1000.5, 0, 8) gives 1000.500, a blank and 8. Both numbers must stay below 10
// to fit one character.
Printed printed(double value, std::int32_t lossOfLock = 0, std::int32_t strength = 0) {
  return {crtFormat("%.3f", value), lossOfLock > 0 ? static_cast<char>('0' + lossOfLock) : ' ',
          strength > 0 ? static_cast<char>('0' + strength) : ' '};
}

// Bit 0x100 gives 4 and a missing lock bit gives 1. Flags 0x0511 with lock bit 0x200 therefore
// yield 5, while 0x0611 yields 0.
std::int32_t lossOfLockOf(std::uint32_t flags, std::uint32_t lockBit) {
  return ((flags & 0x100) ? 4 : 0) | ((flags & lockBit) ? 0 : 1);
}

// The epochs the manifest's observation records describe, computed from their raw values.
std::vector<std::map<int, std::map<std::string, Printed>>> expectedEpochs(const std::vector<std::string>& manifest) {
  std::vector<std::map<int, std::map<std::string, Printed>>> epochs;
  for (const std::string& line : manifest) {
    const std::vector<std::string> words = fields(line);
    if (words.size() < 2 || words[0] != "rec") continue;
    const std::string type = words[1];
    if (type != "19" && type != "20" && type != "120") continue;
    // Each observation record opens an epoch even if none of its channels is usable, so the
    // entries line up by index with the epochs of the converted file.
    auto& epoch = epochs.emplace_back();
    // Channels start after the record's own words, at index 8 in the newer lines and 6 in the
    // older ones. A channel is one word whose values are joined by colons.
    const std::size_t first = type == "120" ? 8 : 6;
    for (std::size_t w = first; w < words.size(); ++w) {
      const std::vector<std::string> v = fields(words[w], ':');
      const auto flags = static_cast<std::uint32_t>(std::stoul(v[0], nullptr, 16));
      const auto number = [&](std::size_t i) { return std::stod(v[i]); };
      if (type == "19") {
        // The bits above the lowest eleven hold the PRN less one: 0x0611 is PRN 1.
        const int prn = static_cast<int>(flags >> 11) + 1;
        auto& sat = epoch[prn];
        // The compact form gives one coarse count for both carriers. With a count of 10 and a
        // fraction of 2048, L1 is 25410 + 0.5 cycles.
        const double l1 = number(2) * 2541 + number(3) / 4096.0;
        const auto level1 = static_cast<unsigned char>(std::stoi(v[1]) >> 3);
        if (flags & 0x01) {
          sat["L1"] = printed(l1, lossOfLockOf(flags, 0x200), CQrd2Rinex::GetCNOSS(level1));
          // The pseudorange is stored as a difference from the phase in 1/32 cycles, so the phase
          // is added before the wavelength turns cycles into metres. Bit 0x04 means there is no
          // C1.
          if (!(flags & 0x04)) sat["C1"] = printed((number(4) / 32.0 + l1) * kL1WaveLength);
        }
        if (flags & 0x10) {
          // The same count is scaled by 1980 here. 1980 to 2541 is 60 to 77, the ratio of the L2
          // and L1 carrier frequencies; a count of 10 gives 19800 cycles.
          const double l2 = number(2) * 1980 + number(6) / 4096.0;
          const auto level2 = static_cast<unsigned char>(std::stoi(v[5]) >> 3);
          sat["L2"] = printed(l2, lossOfLockOf(flags, 0x400), CQrd2Rinex::GetCNOSS(level2));
          sat["P2"] = printed((number(7) / 32.0 + l2) * kL2WaveLength);
        }
        // A compact channel holds both frequencies and is complete here; in the other two forms
        // each word holds one frequency.
        continue;
      }
      const bool newer = type == "120";
      const std::size_t base = newer ? 1 : 0;  // the newer lines carry the PRN after the flags
      // Bit 0x80 marks a channel with a measurement. In the newer form a nonzero value in bits 16
      // to 18 means another satellite system, which is left out of the expected values.
      if (!(flags & 0x80) || (newer && ((flags >> 16) & 0x7))) continue;
      const int prn = newer ? std::stoi(v[1]) : static_cast<int>(flags >> 11) + 1;
      const int level = std::stoi(v[base + 1]);
      const double phase = number(base + 2) + number(base + 3) / 65536.0;
      const double code = number(base + 4) / 32.0 + phase;
      const double doppler = number(base + 5) / 1024.0;
      // The newer form has no Doppler flag but a reserved value, 0x80000001. Going through stoll
      // and an unsigned cast matches it whether it is printed as 2147483649 or as -2147483647. A
      // Doppler of 0 is a real value.
      const bool hasDoppler = newer ? static_cast<std::uint32_t>(std::stoll(v[base + 5])) != 0x80000001u
                                    : (flags & 0x10) != 0;
      // The older level sits in the upper five bits of its byte, while the newer one uses the
      // whole byte and its own map.
      const long strength = newer ? CQrd42Rinex::GetCNOSS(static_cast<unsigned char>(level))
                                  : CQrd2Rinex::GetCNOSS(static_cast<unsigned char>(level >> 3));
      auto& sat = epoch[prn];
      // Bit 0x40 selects L2, and on L1 bit 0x20 tells P code from C/A code.
      if (!(flags & 0x40)) {
        sat["L1"] = printed(phase, lossOfLockOf(flags, 0x400), strength);
        sat[(flags & 0x20) ? "P1" : "C1"] = printed(code * kL1WaveLength);
        if (hasDoppler) sat["D1"] = printed(doppler);
      } else {
        sat["L2"] = printed(phase, lossOfLockOf(flags, 0x400), strength);
        sat["P2"] = printed(code * kL2WaveLength);
        if (hasDoppler) sat["D2"] = printed(doppler);
      }
    }
  }
  return epochs;
}

// The calendar fields of a GPS time ("%3.2d" each): year modulo 100, month, day, hour, minute,
// and the whole seconds ("%3.2d"), or a blank and the seconds with two decimals ("%05.2f").
std::string calendar(std::uint32_t week, std::uint32_t ms, bool fraction) {
  using namespace std::chrono;
  const sys_days gpsStart = year{1980} / January / 6;
  // No leap seconds are applied: the expected fields are GPS time, and this clock arithmetic does
  // not count them. Week 2138 with 451800000 ms gives the fields 21 01 01 05 30 00.
  const auto time = gpsStart + days{7 * static_cast<long>(week)} + milliseconds{ms};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{floor<milliseconds>(time - day)};
  return crtFormat("%3.2d%3.2d%3.2d%3.2d%3.2d", static_cast<int>(date.year()) % 100,
                   static_cast<int>(static_cast<unsigned>(date.month())), static_cast<int>(static_cast<unsigned>(date.day())),
                   static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count())) +
         (fraction ? crtFormat(" %05.2f", static_cast<double>(clock.seconds().count()) + clock.subseconds().count() / 1000.0)
                   : crtFormat("%3.2d", static_cast<int>(clock.seconds().count())));
}

// The meteorological and auxiliary records the manifest's sensor notes describe, as printed:
// pressure, dry temperature and humidity; tilt north and east in degrees and the temperature.
struct SensorLines {
  std::vector<std::string> meteo, aux;
  std::string meteoText, auxText;
};
SensorLines expectedSensorLines(const std::vector<std::string>& manifest) {
  SensorLines out;
  for (const std::string& line : manifest) {
    const std::vector<std::string> w = fields(line);
    // A sensor note splits into exactly 14 words, with the labels at 4 and 9 and the two texts at
    // 8 and 13. A text containing a blank would change the count, and the note would be skipped.
    if (w.size() != 14 || w[0] != "#" || w[1] != "sensor" || w[4] != "met" || w[9] != "aux") continue;
    const auto week = static_cast<std::uint32_t>(std::stoul(w[2]));
    const auto ms = static_cast<std::uint32_t>(std::stoul(w[3]));
    const double toDegrees = 180.0 / std::numbers::pi;
    out.meteo.push_back(calendar(week, ms, false) + crtFormat("%7.1f%7.1f%7.1f", std::stod(w[5]), std::stod(w[6]),
                                                                      std::stod(w[7])));
    out.aux.push_back(calendar(week, ms, true) + crtFormat("%7.3f%7.3f%7.3f", std::stod(w[10]) * toDegrees,
                                                                    std::stod(w[11]) * toDegrees, std::stod(w[12])));
    out.meteoText = w[8];
    out.auxText = w[13];
  }
  return out;
}

// The body lines of a RINEX file (after END OF HEADER), without line ends, and its header.
std::vector<std::string> bodyLines(const std::string& path, std::string& header) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(path));
  bool body = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The end line itself still goes to the header, because the switch is made only after the line
    // is stored. The header is appended to, so callers pass an empty string.
    if (body) lines.push_back(line);
    else header += line + "\n";
    if (line.find("END OF HEADER") != std::string::npos) body = true;
  }
  return lines;
}

// True only if the shell ran and the command ended normally with status 0; death by a signal or a
// failed start counts as a failure.
bool runs(const std::string& command) {
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Files are told apart by the last letter of their names. An empty string means that the kind was
// not produced.
std::string produced(const Conversion& run, char kind) {
  for (const std::string& file : run.files)
    if (file.back() == kind) return file;
  return {};
}

class StationConversion : public ::testing::TestWithParam<Source> {};

// Converts one generated station file and checks the result twice: against values recomputed from
// the manifest, then through RTKLIB, which must find the known station position from it. The
// manifest checks run first, so they still count where RTKLIB is not installed.
TEST_P(StationConversion, ValuesOfTheManifestAndFixesOnTheStation) {
  const Source source = GetParam();
  testsupport::TempDir dir;
  qrdgen::Options options = stationOptions(source, kEpochs, kStartMs);
  options.sensorEpochs = 3;
  const qrdgen::Output raw = rawtest::generated(options);
  const std::string path = sourcePath(dir, source.generation, 1);
  rawtest::save(dir, std::filesystem::path(path).filename().string(), raw.bytes);
  auto converter = makeConverter(source.generation);
  converter->put_TargetFileTypes(kAllTypes);
  const Conversion run = convert(*converter, {path}, dir.file("rinex"), dir.file("work"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  ASSERT_EQ(run.files.size(), 4u);
  for (const char kind : {'o', 'n', 'm', 'a'}) EXPECT_FALSE(produced(run, kind).empty()) << kind;
  const std::string obs = produced(run, 'o');
  const std::string nav = produced(run, 'n');

  // Sensor epochs: the meteorological and auxiliary records carry the manifest's values, the
  // sensor types of their headers its description texts.
  const SensorLines sensors = expectedSensorLines(raw.manifest);
  // The count is checked first, since two empty lists would otherwise compare equal below.
  ASSERT_EQ(sensors.meteo.size(), 3u);
  std::string meteoHeader, auxHeader;
  EXPECT_EQ(bodyLines(produced(run, 'm'), meteoHeader), sensors.meteo);
  EXPECT_EQ(bodyLines(produced(run, 'a'), auxHeader), sensors.aux);
  EXPECT_NE(meteoHeader.find(sensors.meteoText), std::string::npos) << meteoHeader;
  EXPECT_NE(auxHeader.find(sensors.auxText), std::string::npos) << auxHeader;

  // Values, loss of lock and strength as the raw records give them.
  const ObservationFile file = readObservationFile(obs);
  const auto expected = expectedEpochs(raw.manifest);
  ASSERT_EQ(file.epochs.size(), static_cast<std::size_t>(kEpochs));
  ASSERT_EQ(expected.size(), file.epochs.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(file.epochs[i].time);
    // Whole maps are compared, so a missing or extra satellite or observation type fails as well
    // as a wrong value.
    EXPECT_EQ(file.epochs[i].satellites, expected[i]);
  }

  // Each ephemeris once: one navigation record per healthy satellite of the raw file (all
  // but one of the navigation file's first ephemerides are healthy).
  std::size_t records = 0;
  for (const std::string& line : raw.manifest)
    if (line.rfind("rec 15 ", 0) == 0 || line.rfind("rec 115 ", 0) == 0) ++records;
  EXPECT_EQ(records, 32u);
  const std::size_t healthy = 31;
  // A multiset keeps repeated PRNs, so its size equals that of the set built from it only if no
  // satellite was written twice.
  std::multiset<int> written;
  std::istringstream navLines(readFile(nav));
  bool body = false;
  for (std::string line; std::getline(navLines, line);) {
    // A navigation record begins with the PRN in two columns, its further lines with three blanks.
    // A PRN below 10 has one leading blank and is still told apart.
    if (body && line.size() > 3 && line.compare(0, 3, "   ") != 0) written.insert(std::stoi(line.substr(0, 2)));
    if (line.find("END OF HEADER") != std::string::npos) body = true;
  }
  EXPECT_EQ(written.size(), std::set<int>(written.begin(), written.end()).size());
  EXPECT_EQ(written.size(), healthy);

  if (!std::filesystem::exists("/usr/bin/convbin") || !std::filesystem::exists("/usr/bin/rnx2rtkp"))
    GTEST_SKIP() << "RTKLIB (convbin, rnx2rtkp) is not installed";
  // RTKLIB reads the observation file whole.
  ASSERT_TRUE(runs("/usr/bin/convbin -r rinex '" + obs + "' -d '" + dir.file("convbin") + "' >/dev/null 2>&1"));
  const std::string copied = readFile(dir.file("convbin/") + std::filesystem::path(obs).stem().string() + ".obs");
  std::size_t copiedEpochs = 0;
  // In the copy each epoch line begins with '>', the mark of RINEX 3. Matching the preceding line
  // end avoids counting the sign inside a line.
  for (std::size_t at = copied.find("\n>"); at != std::string::npos; at = copied.find("\n>", at + 1)) ++copiedEpochs;
  EXPECT_EQ(copiedEpochs, static_cast<std::size_t>(kEpochs));

  // Single point positions without ionosphere and troposphere models: on the station.
  dir.write("spp.conf", "pos1-posmode =single\npos1-ionoopt =off\npos1-tropopt =off\nout-solformat =xyz\n");
  const std::string solution = dir.file("fixes.pos");
  ASSERT_TRUE(runs("/usr/bin/rnx2rtkp -k '" + dir.file("spp.conf") + "' -o '" + solution + "' '" + obs + "' '" + nav +
                   "' >/dev/null 2>&1"));
  std::istringstream fixes(readFile(solution));
  int count = 0;
  for (std::string line; std::getline(fixes, line);) {
    if (line.empty() || line[0] == '%') continue;
    const std::vector<std::string> f = fields(line);
    ASSERT_GE(f.size(), 5u);
    // A solution line is date, time, then x, y and z in metres, hence the indexes 2 to 4.
    const double dx = std::stod(f[2]) - kStation[0], dy = std::stod(f[3]) - kStation[1],
                 dz = std::stod(f[4]) - kStation[2];
    EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0) << line;
    ++count;
  }
  EXPECT_EQ(count, kEpochs);
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, StationConversion, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return parameterName(info.param); });

}  // namespace

namespace {

TEST(RinexConversion, ExistingTargetsStopTheConversionWhenTheSinkSaysSo) {
  testsupport::TempDir dir;
  const Source source{};
  const std::string path = sourcePath(dir, source.generation, 1);
  rawtest::save(dir, "1.o00", rawtest::generated(stationOptions(source, 30, kStartMs)).bytes);
  auto first = makeConverter(source.generation);
  first->put_TargetFileTypes(kAllTypes);
  const Conversion written = convert(*first, {path}, dir.file("rinex"), dir.file("work"));
  ASSERT_EQ(written.result, S_OK) << written.error;
  const auto before = filesBelow(dir.file("rinex"));

  // The answer 1 must come first: it leaves the folder as it was, so the folder can be compared
  // with the snapshot. The answer 0 replaces the files and would spoil that comparison for a later
  // round.
  for (const int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    AnsweringSink sink(answer);
    auto again = makeConverter(source.generation);
    again->put_TargetFileTypes(kAllTypes);
    // Another program version makes rewritten files differ from the first ones, so that
    // overwriting shows in the comparison.
    again->put_ProgramVersion("AGAIN 2");
    again->ConnectProgress(&sink);
    const Conversion run = convert(*again, {path}, dir.file("rinex"), dir.file("work"));
    EXPECT_EQ(sink.asked, 1);
    EXPECT_EQ(run.result, answer ? S_FALSE : S_OK);
    EXPECT_EQ(run.files.empty(), answer != 0);
    EXPECT_EQ(filesBelow(dir.file("rinex")) == before, answer != 0);
  }
}

TEST(RinexConversion, OneCharacterTargetFoldersBelowTheCurrentFolder) {
  for (const Source source : {kSources[0], kSources[2]}) {
    for (const std::string folder : {"z", "7", "y/"}) {
      SCOPED_TRACE(parameterName(source) + " " + folder);
      testsupport::TempDir dir;
      // The target and work folders are relative, so the current folder is moved into the
      // temporary one. Declared after dir, this object is destroyed before it.
      ScopedCurrentFolder here(dir.path());
      rawtest::save(dir, source.generation == qrdgen::Generation::Newer ? "1.m00" : "1.o00",
                    rawtest::generated(stationOptions(source, 30, kStartMs)).bytes);
      auto converter = makeConverter(source.generation);
      converter->put_TargetFileTypes(TargetFileObservation | TargetFileNavigation);
      const Conversion run = convert(*converter, {sourcePath(dir, source.generation, 1)}, folder, "work");
      ASSERT_EQ(run.result, S_OK) << run.error;
      ASSERT_EQ(run.files.size(), 2u);
      // The produced files are named by their full paths, below the working folder.
      const std::filesystem::path made = std::filesystem::current_path() / folder.substr(0, 1);
      for (const std::string& file : run.files) {
        EXPECT_EQ(std::filesystem::path(file).parent_path(), made) << file;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
      }
    }
  }
}

TEST(RinexConversion, FailuresNameTheirCause) {
  testsupport::TempDir dir;
  const std::string source = sourcePath(dir, qrdgen::Generation::Older, 1);
  rawtest::save(dir, "1.o00", rawtest::generated(stationOptions(Source{}, 5, kStartMs)).bytes);
  // A raw file of the right generation without any date/time record fails the scan.
  const std::string empty = rawtest::save(
      dir, "qg01001a.o00", rawtest::olderFile({rawtest::olderHeader(rawtest::olderEntries())}));
  // A regular file where a parent folder is needed keeps the target folder from being created.
  const std::string plainFile = dir.write("plain", "x");

  const struct {
    const char* what;
    std::vector<std::string> sources;
    std::uint32_t types;
    std::string target;
    std::string error;
  } cases[] = {
      {"no source", {}, kAllTypes, dir.file("rinex"), rinex::libraryMessage(1007)},
      {"no target type", {source}, TargetFileTypeFlag{0}, dir.file("rinex"), rinex::libraryMessage(1012)},
      {"folder under a file", {source}, kAllTypes, plainFile + "/rinex", rinex::libraryMessage(1008, platform::fs::shownPath(plainFile) + " (a file, not a folder)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQrd2Rinex converter;
    converter.put_TargetFileTypes(c.types);
    const Conversion run = convert(converter, c.sources, c.target, dir.file("work"));
    EXPECT_EQ(run.result, E_FAIL);
    EXPECT_EQ(run.error, c.error);
    EXPECT_TRUE(run.files.empty());
  }

  CQrd2Rinex converter;
  converter.put_TargetFileTypes(kAllTypes);
  ASSERT_EQ(converter.AddSourceFile(source), S_OK);
  // The name of the file without epochs gives its start; the scan then refuses it.
  ASSERT_EQ(converter.AddSourceFile(empty), S_OK);
  CConvertedFiles produced;
  EXPECT_EQ(converter.Convert(dir.file("rinex2"), &produced, dir.file("work")), E_FAIL);
  CString error;
  converter.get_Error(&error);
  EXPECT_NE(error.find(empty), CString::npos) << error;
  // The good first source leaves no files behind either when a later one fails the scan.
  EXPECT_TRUE(filesBelow(dir.file("rinex2")).empty());
}


// Cuts a source to its first bytes when the reading pass begins.
class CutBeforeReading : public IProgressSink {
 public:
  explicit CutBeforeReading(std::string victim) : victim_(std::move(victim)) {}
  // The file was whole when it was added as a source, so the failure falls in the reading pass and
  // not in the earlier checks.
  int StartProgress(std::uint32_t) override {
    writeFile(victim_, readFile(victim_).substr(0, 20));
    return 0;
  }
  int StepProgress() override { return 0; }
  int OnTargetFilesExist() override { return 0; }

 private:
  std::string victim_;
};

TEST(RinexConversion, AConverterWhoseReadingFailedConvertsOnceTheSourceIsWhole) {
  for (const auto generation : {qrdgen::Generation::Older, qrdgen::Generation::Newer}) {
    SCOPED_TRACE(generation == qrdgen::Generation::Newer ? "newer" : "older");
    testsupport::TempDir dir;
    const std::string path = sourcePath(dir, generation, 1);
    const std::vector<unsigned char> bytes = rawtest::generated(stationOptions(Source{generation}, 30, kStartMs)).bytes;
    const std::string intact(bytes.begin(), bytes.end());
    writeFile(path, intact);
    auto converter = makeConverter(generation);
    converter->put_TargetFileTypes(kAllTypes);

    CutBeforeReading cutter(path);
    converter->ConnectProgress(&cutter);
    EXPECT_EQ(convert(*converter, {path}, dir.file("rinex"), dir.file("work")).result, E_FAIL);
    // The second run must not cut the file again. The cutter is also destroyed before the
    // converter, so it should not stay connected.
    converter->ConnectProgress(nullptr);

    writeFile(path, intact);
    // The list of sources is empty, so success shows that the converter kept the one added before
    // its failed run.
    const Conversion again = convert(*converter, {}, dir.file("rinex"), dir.file("work"));
    EXPECT_EQ(again.result, S_OK) << again.error;
    EXPECT_FALSE(again.files.empty());
  }
}

}  // namespace
