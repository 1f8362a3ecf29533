// A point file that cannot be read is named in the message that says so, by its drive path as
// the user reads it: a name in GBK bytes by its characters, marked where its UTF-8 twin lies
// beside it.

#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/PointFileContents.h"
#include "coordinate-editor/points/TeskReader.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace mirel;

const std::string kTeskCorrupted = "The Tesk file is corrupted. \nPlease correct  the file and try again.";
const std::string kIvraCorrupted = "The Ivra file is corrupted. \nPlease correct  the file and try again.";
const std::string kNotATeskLine = "110001+00000001 83..10+0000100X \r\n";
const std::string kNotAnIvraFile = "BLOCK,24,41,42;\r\n35,1;\r\n";

bool readTesk(const std::string& path) {
  PointFileContents file;
  TeskReader reader(file);
  return reader.ReadTeskFile(path);
}

bool importIvra(const std::string& path) {
  CMirelPointFile file;
  return file.ImportIvra(path) != 0;
}

struct CorruptedCase {
  const char* name;
  std::string file;      // written into the folder mapped to C:
  std::string twin;      // written beside it when not empty
  std::string contents;
  std::function<bool(const std::string&)> read;
  std::string shown;     // the message the user reads
};

void PrintTo(const CorruptedCase& c, std::ostream* out) { *out << c.name; }

class CorruptedFileMessage : public testing::TestWithParam<CorruptedCase> {};

TEST_P(CorruptedFileMessage, NamesTheFileByItsDrivePath) {
  const CorruptedCase& c = GetParam();
  testsupport::TempDir dir;
  const platform::fs::ScopedDrive drive('C', dir.path());
  const std::string path = dir.write(c.file, c.contents);
  if (!c.twin.empty()) dir.write(c.twin, c.contents);
  platform::prompt::ScriptedPrompt prompt;
  EXPECT_FALSE(c.read(path));
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, CorruptedFileMessage,
    testing::Values(
        CorruptedCase{"TeskNamedInUtf8", "点.tesk", "", kNotATeskLine, readTesk, kTeskCorrupted + "\nC:\\点.tesk"},
        CorruptedCase{"TeskNamedInGbk", "\xb5\xe3.tesk", "", kNotATeskLine, readTesk, kTeskCorrupted + "\nC:\\点.tesk"},
        CorruptedCase{"TeskNamedInGbkBesideItsTwin", "\xb5\xe3.tesk", "点.tesk", kNotATeskLine, readTesk,
                      kTeskCorrupted + "\nC:\\点.tesk (GBK)"},
        CorruptedCase{"IvraNamedInUtf8", "点.ivr", "", kNotAnIvraFile, importIvra, kIvraCorrupted + "\nC:\\点.ivr"},
        CorruptedCase{"IvraNamedInGbkBesideItsTwin", "\xb5\xe3.ivr", "点.ivr", kNotAnIvraFile, importIvra,
                      kIvraCorrupted + "\nC:\\点.ivr (GBK)"}),
    [](const testing::TestParamInfo<CorruptedCase>& info) { return std::string(info.param.name); });

}  // namespace
