#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "platform/process/Clock.h"
#include "tools/crinex-expand/CompactRinexExpand.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rinextest::contents;
using rinextest::kGnss;

std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Lines without trailing blanks, LF ended.
std::string trimmedLines(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t lf = text.find('\n', at);
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(at, lf - at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    out += line + "\n";
    at = lf + 1;
  }
  return out;
}

// Numbers below 1 with the leading zero the expander writes (" .00041" as "0.00041"): older
// files leave it out, and the compact form keeps only the value.
std::string withLeadingZeros(std::string text) {
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] != '.' || text[at + 1] < '0' || text[at + 1] > '9') continue;
    if (text[at - 1] == ' ') {
      text[at - 1] = '0';
    } else if (text[at - 1] == '-' && at >= 2 && text[at - 2] == ' ') {
      text[at - 2] = '-';
      text[at - 1] = '0';
    }
  }
  return text;
}

// The file without its second line (CRINEX PROG / DATE).
std::string withoutProgramLine(const std::string& text) {
  const std::size_t first = text.find('\n');
  const std::size_t second = text.find('\n', first + 1);
  return text.substr(0, first + 1) + text.substr(second + 1);
}

class CompactRinexPublicFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(CompactRinexPublicFiles, GiveThePublishedCompactFormAndExpandBack) {
  testsupport::TempDir dir;
  const std::string name = GetParam();
  const std::string source = dir.write(name + "o", contents(kGnss + "obs/" + name + (name[0] == 'K' ? "O" : "o")));
  CRinex2CRinex converter;
  ASSERT_EQ(converter.AddSourceFile(source), S_OK);
  CConvertedFiles produced;
  ASSERT_EQ(converter.Convert(dir.path() + "/out", &produced, ""), S_OK) << [&] {
    CString error;
    converter.get_Error(&error);
    return error;
  }();
  CString path;
  FileTypeFlag type{};
  ASSERT_EQ(produced.get_FileData(0, path, &type, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(path, dir.path() + "/out/" + name + "d");
  EXPECT_EQ(type, FileTypeObservation);
  const std::string ours = contents(path);
  const std::string published = contents(kGnss + "crx/" + name + (name[0] == 'K' ? "D" : "d"));
  EXPECT_EQ(withoutProgramLine(withoutCarriageReturns(ours)), withoutProgramLine(published));
  EXPECT_EQ(ours.find("\n"), ours.find("\r\n") + 1);
  EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), std::count(ours.begin(), ours.end(), '\r'));

  std::string restored;
  std::string error;
  ASSERT_TRUE(crinexexpand::expand(ours, restored, error)) << error;
  EXPECT_EQ(restored, withLeadingZeros(trimmedLines(contents(source))));
}

INSTANTIATE_TEST_SUITE_P(Public, CompactRinexPublicFiles,
                         ::testing::Values("KOSG0010.95", "aopr0010.17", "delf0010.21", "npaz3550.21"));

}  // namespace
