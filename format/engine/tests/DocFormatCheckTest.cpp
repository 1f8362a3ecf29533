// Format files opened for editing against the shipped template OstraD_Basic: each file is
// accepted, or refused with one message naming the line of the faulty string.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DraloEnvironment.h"
#include "format/engine/DocFormat.h"
#include "format/engine/DocFormatCheck.h"
#include "format/engine/DocFormatHost.h"
#include "format/engine/FrtEngine.h"
#include "tools/testsupport/TestSupport.h"

namespace format {
namespace {

// Variables as the file writes them: unit kind, value type, unit, flags, code.
constexpr char kSlope[] = "209201031";   // code 31, floating point, length in metres, scaled
constexpr char kPoint[] = "011000002";   // code 2, text
constexpr char kNumber[] = "004000001";  // code 1, integer

std::string Header(const std::string& instrument = "OstraD", const std::string& version = "1.00",
                   const std::string& angleUnit = "G") {
  return "@t:FRT\r\n@i:" + instrument + "\r\n@v:" + version +
         "\r\n@a:Dralo\r\n@c:Solvar\r\n@d:Sunday, December 13, 2026\r\n@o:test\r\n@l:OstraD_Basic\r\n"
         "%NJOB\r\n#W" + angleUnit + "\r\n#LM\r\n#TC\r\n#PB\r\n"
         "&W1.000000000000\r\n&L1.000000000000\r\n&T1.000000000000\r\n&P1.000000000000\r\n"
         "@Dd0\r\n@Df0.000\r\n@Ds----\r\n";
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// An output string that passes the check once an application is added: two conversions, then two
// nine-digit variable codes in the same order. Callers append ";101" or another number; left bare,
// it is refused with 1108.
const std::string kMeasurement = std::string("$1110000\"%12.3lf %-8.5s\"") + kSlope + kPoint;

struct CheckCase {
  const char* name;
  std::string file;
  unsigned message;      // 0: accepted
  std::string argument;  // what the message ends with
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

std::vector<CheckCase> Cases() {
  const std::string h = Header();
  return {
      {"valid", h + Lines({kMeasurement + ";101", "$1400000\"Begin\"", "$1300000\"Survey\";101"}), 0, ""},
      {"noStrings", h, 0, ""},
      {"angleUnitNone", Header("OstraD", "1.00", "0") + Lines({kMeasurement + ";101"}), 0, ""},
      {"instrumentCase", Header("Ostrad") + Lines({kMeasurement + ";101"}), 1201, ""},
      {"version", Header("OstraD", "1.01"), 1203, ""},
      {"angleUnitUnknown", Header("OstraD", "1.00", "X"), 1205, " #W Angular"},
      {"kindUnknown", h + Lines({"$1600000\"x\""}), 1206, " 21"},
      {"blockWithoutDefinition", h + Lines({std::string("$1199000\"%6.0f\"") + kNumber + ";101"}), 1207, " 21"},
      {"beginStringOfBlock", h + Lines({"$1405000\"Begin\""}), 1207, " 21"},
      {"keyCode", h + Lines({kMeasurement + ";101", std::string("$1110005\"%6.0f\"") + kNumber + ";102"}), 1208,
       " 22"},
      {"moreStringsThanBlockHolds",
       h + Lines({kMeasurement + ";101", kMeasurement + ";102", kMeasurement + ";103", kMeasurement + ";104"}),
       1209, " 24"},
      {"textTooLong", h + Lines({"$1110000\"" + std::string(201, 'x') + "\";101"}), 1210, " 21"},
      {"beginTooLong", h + Lines({"$1400000\"" + std::string(81, 'b') + "\""}), 1210, " 21"},
      {"applicationHeaderTooLong", h + Lines({"$1300000\"" + std::string(41, 'a') + "\";101"}), 1210, " 21"},
      {"tooManyVariables", h + Lines({"$1110000\"x\"" + [] {
                                        std::string v;
                                        // Thirteen codes are more variables than a string may
                                        // have. The text "x" has no conversion at all, yet the
                                        // expected message is 1211, the one for the number of
                                        // variables.
                                        for (int i = 0; i < 13; ++i) v += kNumber;
                                        return v;
                                      }() + ";101"}),
       1211, " 21"},
      {"variableOutsidePool", h + Lines({"$1110000\"%6.0f\"004000999;101"}), 1212, " 21"},
      {"variableTypeDiffers", h + Lines({"$1110000\"%12.3lf\"208201031;101"}), 1212, " 21"},
      {"conversionNotCanonical", h + Lines({std::string("$1110000\"%12.3f\"") + kSlope + ";101"}), 1213, " 21"},
      // The editor writes a string or floating-point variable whose precision is unset
      // without a precision part; the file it saved opens again.
      {"precisionUnset",
       h + Lines({std::string("$1110000\"%12lf %-8s\"") + kSlope + kPoint + ";101"}), 0, ""},
      {"pointWithoutPrecision", h + Lines({std::string("$1110000\"%-8.s\"") + kPoint + ";101"}), 1213, " 21"},
      {"flagsOutOfOrder", h + Lines({std::string("$1110000\"%-+6.0f\"") + kNumber + ";101"}), 1213, " 21"},
      {"applicationNotInTemplate", h + Lines({kMeasurement + ";105"}), 1214, " 21"},
      {"applicationTwiceInBlock", h + Lines({kMeasurement + ";101", kMeasurement + ";101"}), 1214, " 21"},
      {"applicationInOutputAndInput",
       h + Lines({std::string("$1112000\"%6.0f\"") + kNumber + ";101", std::string("$2112000\"%d\"") + kNumber +
                                                                          ";101"}),
       1214, " 21"},
      {"applicationStringTwoNumbers", h + Lines({"$1300000\"Survey\";101102"}), 1215, " 21"},
      // An empty string is absent, and so never present more than once.
      {"emptyHeaderAndApplicationStrings",
       h + Lines({kMeasurement + ";101", "$1400000\"\"", "$1200000\"\"", "$1300000\"\";101"}), 0, ""},
      {"beginStringTwice", h + Lines({"$1400000\"Begin\"", "$1400000\"Again\""}), 1216, " 21"},
      {"outputWithoutApplication", h + Lines({kMeasurement}), 1108, ""},
  };
}

class DocFormatCheckFiles : public ::testing::TestWithParam<CheckCase> {};

// Opens one file through LoadAndCheck and compares the outcome with the case: 1 and silence when
// accepted, 0 and a single error prompt when refused. The template is set directly rather than
// looked up from the name in the header.
TEST_P(DocFormatCheckFiles, AcceptOrShowOneMessage) {
  test::DraloEnvironment env;
  ASSERT_TRUE(env.loaded());
  // The host is built on the templates of env, the engine on the host and the document on the
  // engine. Declared in this order, they are destroyed in reverse, each before what it was built
  // on.
  CDocFormatHost host(&env.templates());
  FrtEngine engine(host);
  CDocFormat document(env.profile(), env.templates(), engine);
  document.SetTemplate(env.basicTemplate());
  testsupport::TempDir dir;
  const std::string path = dir.write("job.frt", GetParam().file);

  EXPECT_EQ(document.LoadAndCheck(path), GetParam().message == 0 ? 1 : 0);
  const auto shown = env.prompt().shown();
  if (GetParam().message == 0) {
    EXPECT_TRUE(shown.empty());
    return;
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].stringId, GetParam().message);
  EXPECT_EQ(shown[0].icon, platform::prompt::Icon::Error);
  const std::string ending = GetParam().argument + "\n";
  EXPECT_EQ(shown[0].text.substr(shown[0].text.size() - ending.size()), ending);
}

// GoogleTest accepts letters, digits and underscores in these names and needs them unique, so a
// new CheckCase::name must keep to that.
INSTANTIATE_TEST_SUITE_P(Template, DocFormatCheckFiles, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class DocFormatLoad : public ::testing::Test {
 protected:
  DocFormatLoad() : host_(&env_.templates()), engine_(host_), document_(env_.profile(), env_.templates(), engine_) {
    document_.SetTemplate(env_.basicTemplate());
  }
  std::string Name() {
    std::string name;
    document_.GetFileHeader("%N", name);
    return name;
  }

  // Members are initialised in this order whatever the constructor's list says. host_, engine_ and
  // document_ each build on members above them, so they cannot be rearranged freely.
  test::DraloEnvironment env_;
  CDocFormatHost host_;
  FrtEngine engine_;
  CDocFormat document_;
  testsupport::TempDir dir_;
};

TEST_F(DocFormatLoad, UnreadableLineNamesEngineMessageAndLine) {
  const std::string path = dir_.write("job.frt", Header() + Lines({kMeasurement + ";101", "$1x"}));
  EXPECT_EQ(document_.LoadAndCheck(path), 0);
  const auto shown = env_.prompt().shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].stringId, 1114u);
  EXPECT_NE(shown[0].text.find("分析结果: 无效的格式文件！"), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[0].text.find(": 22"), std::string::npos) << shown[0].text;
}

// Opening a file reads its header first, for the template's name, then the whole file:
// the body is read after the header lines, and a fault still names its line in the file.
TEST_F(DocFormatLoad, HeaderThenWholeFile) {
  // The stale value shows whether Load really writes the name; further down, a failed Load must
  // leave it empty.
  std::string templateName = "stale";
  const std::string path = dir_.write("job.frt", Header() + Lines({kMeasurement + ";101", "$1x"}));
  ASSERT_TRUE(document_.Load(path, templateName));
  EXPECT_EQ(templateName, "OstraD_Basic");
  EXPECT_EQ(document_.LoadAndCheck(path), 0);
  const auto shown = env_.prompt().shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].stringId, 1114u);
  EXPECT_NE(shown[0].text.find(": 22"), std::string::npos) << shown[0].text;

  const struct {
    std::string file;
    bool loaded;
    int code;
  } cases[] = {{Header() + Lines({kMeasurement + ";101"}), true, kFrtOk},
               {Lines({"@frt_orig", "#LM", "#WR", "&L1", "&W1"}), false, kFrtInvalidFile},
               {"", false, kFrtCannotOpen}};
  for (const auto& c : cases) {
    test::DraloEnvironment env;
    CDocFormat document(env.profile(), env.templates(), engine_);
    document.SetTemplate(env.basicTemplate());
    // An empty text stands for a file that is not there: nothing is written, and the path uses a
    // name this test never creates.
    const std::string file = c.file.empty() ? dir_.path() + "/missing.frt" : dir_.write("case.frt", c.file);
    templateName = "stale";
    EXPECT_EQ(document.Load(file, templateName), c.loaded) << c.code;
    EXPECT_EQ(document.LastEngineCode(), c.code);
    EXPECT_EQ(templateName, c.loaded ? "OstraD_Basic" : "");
    if (c.loaded) EXPECT_EQ(document.LoadAndCheck(file), 1);
    EXPECT_TRUE(env.prompt().shown().empty());
  }
}

// The list holds as many strings as the template defines; one more is told as such.
TEST_F(DocFormatLoad, MoreStringsThanTheTemplateDefines) {
  const int count = env_.basicTemplate()->GetFormatStringCount();
  const struct {
    // With exactly count strings the list is full but readable, and the check then refuses the
    // repeated begin string with 1216. One more does not fit while reading, so 1115 is shown and
    // the check's message does not appear.
    int strings;
    unsigned message;
  } cases[] = {{count, 1216u}, {count + 1, 1115u}};
  for (const auto& c : cases) {
    const std::vector<std::string> lines(static_cast<std::size_t>(c.strings), "$1400000\"Begin\"");
    const std::string path = dir_.write("many.frt", Header() + Lines(lines));
    test::DraloEnvironment env;
    CDocFormat document(env.profile(), env.templates(), engine_);
    document.SetTemplate(env.basicTemplate());
    EXPECT_EQ(document.LoadAndCheck(path), 0) << c.strings;
    EXPECT_EQ(env.prompt().shownIds(), std::vector<unsigned>{c.message}) << c.strings;
  }
}

// The name follows the file name, compared without case, with either separator.
TEST_F(DocFormatLoad, NameFollowsFileName) {
  // "Road" equals ROAD without case, so the spelling in the file stays, while "OLD" gives way to
  // the file's name. MY.V2.FRT loses just its last extension.
  const struct {
    const char* file;
    const char* nameInFile;
    const char* name;
  } cases[] = {{"ROAD.FRT", "Road", "Road"}, {"ROAD.FRT", "OLD", "ROAD"}, {"MY.V2.FRT", "X", "MY.V2"}};
  for (const auto& c : cases) {
    std::string file = Header();
    file.replace(file.find("%NJOB"), 5, std::string("%N") + c.nameInFile);
    const std::string path = dir_.write(c.file, file);
    test::DraloEnvironment env;
    CDocFormat document(env.profile(), env.templates(), engine_);
    document.SetTemplate(env.basicTemplate());
    ASSERT_EQ(document.LoadAndCheck(path), 1) << c.file;
    std::string name;
    document.GetFileHeader("%N", name);
    EXPECT_EQ(name, c.name) << c.file;
  }
  // No file is written under this path. CheckNameAndUnits is called directly, so the backslash
  // form can be tried without opening anything.
  const std::string windowsPath = dir_.path() + "\\ROAD.FRT";
  document_.SetFileHeader("%N", "OLD");
  CDocFormatCheck(document_, *document_.GetFormat()).CheckNameAndUnits(windowsPath);
  EXPECT_EQ(Name(), "ROAD");
}

}  // namespace
}  // namespace format
