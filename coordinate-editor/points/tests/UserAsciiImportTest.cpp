// Importing user-defined ASCII files: the template from the open dialog or the wizard,
// "LastUsedTemplate", masks to states, the cut of long coordinate texts, the unit.
#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/PointMessages.h"
#include "PointFileFixtures.h"
#include "UserAsciiFixtures.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirel {
namespace {

using testing_points::ScriptedAsciiPort;
using testing_points::ScriptedHost;
using testing_points::separatedTemplate;
using namespace UserAsciiFile;

// The column order of the test lines: x comes before y here, while makePoint takes y first.
const std::vector<std::int32_t> kAllFields = {kFieldPointNumber, kFieldX, kFieldY, kFieldH, kFieldCode};

std::string lastUsedTemplate() {
  return platform::profile::getString(kMirelProfile, kSectionLastUsedData, kKeyLastUsedTemplate, "<none>");
}

class UserAsciiImport : public testing::Test {
 protected:
  UserAsciiImport() : file_(&host_) {}
  // Writes the same file name on each call, so a second call in one test replaces the text of the
  // first. Returns the path to import.
  std::string write(const std::string& text) { return dir_.write("点.txt", text); }

  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
  testsupport::TempDir dir_;
  ScriptedHost host_;
  ScriptedAsciiPort port_;
  CMirelPointFile file_;
};

TEST_F(UserAsciiImport, AStoredTemplateIsReadByNameAndMasksGiveTheStates) {
  // The mask adds 1 for the point number, 2 for x, 4 for y and 8 for the height; the code does not
  // count, so P1 has 15 with all its fields. Masks 15, 7 and 9 become the states position with
  // height, position, and height. A lone x (1 + 2 = 3) or a height with only y (1 + 4 + 8 = 13)
  // fits no state, and the point is dropped.
  const std::string path = write(
      "P1;1.5;2.5;3.5;BAUM\r\n"  // mask 15
      "P2;4;5;;\r\n"             // mask 7
      "P3;;;6\r\n"               // mask 9
      "P4;7\r\n"                 // mask 3: dropped
      "P5;;8;9\r\n");            // mask 13: dropped
  port_.templateName = "Baustelle";
  port_.stored["Baustelle"] = separatedTemplate(";", kAllFields, "Baustelle");
  ASSERT_EQ(file_.ImportUserAscii(path, port_), 1);
  EXPECT_EQ(port_.lookedUp, std::vector<std::string>{"Baustelle"});
  EXPECT_TRUE(port_.wizardPaths.empty());
  ASSERT_EQ(file_.m_points.size(), 3u);
  const PointRecord& first = file_.m_points[0];
  EXPECT_EQ(fieldText(first.pointNumber), "P1");
  EXPECT_EQ(fieldText(first.code), "BAUM");
  EXPECT_DOUBLE_EQ(first.x, 1.5);
  EXPECT_DOUBLE_EQ(first.y, 2.5);
  EXPECT_DOUBLE_EQ(first.h, 3.5);
  EXPECT_EQ(first.state, kStatePositionHeight);
  EXPECT_EQ(file_.m_points[1].state, kStatePosition);
  EXPECT_EQ(file_.m_points[2].state, kStateHeight);
  // One message covers both dropped points, and the import still counts as done.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kMessageWrongCoordinatesRemoved});
  EXPECT_EQ(lastUsedTemplate(), "Baustelle");
  EXPECT_EQ(file_.m_unitSettings, (UnitSettings{3, kUnitMetre}));
  EXPECT_GT(host_.waitsShown, 0);
  EXPECT_EQ(host_.waits, 0);
}

// The name is stored although no template is found for it, so it cannot depend on the import
// succeeding. The user sees no message for this failure.
TEST_F(UserAsciiImport, TheTemplateNameIsRememberedEvenWhenTheLookUpFails) {
  const std::string path = write("P1;1;2;3\n");
  port_.templateName = "Verloren";
  EXPECT_EQ(file_.ImportUserAscii(path, port_), 0);
  EXPECT_EQ(lastUsedTemplate(), "Verloren");
  EXPECT_TRUE(file_.m_points.empty());
  EXPECT_TRUE(prompt_.shownIds().empty());
}

TEST_F(UserAsciiImport, WithoutATemplateTheWizardDecides) {
  const std::string path = write("P1,1,2,3\n");
  // Back and cancel both end the import with 0 and leave no remembered name.
  for (const int result : {kWizardBack, kWizardCancelled}) {
    port_.wizardResult = result;
    EXPECT_EQ(file_.ImportUserAscii(path, port_), 0) << result;
  }
  EXPECT_EQ(lastUsedTemplate(), "<none>");
  port_.wizardResult = kWizardFinished;
  port_.wizardTemplate = separatedTemplate(",", kAllFields, "Neu");
  ASSERT_EQ(file_.ImportUserAscii(path, port_), 1);
  // One entry for each of the three imports: back, cancelled and finished.
  EXPECT_EQ(port_.wizardPaths, std::vector<std::string>(3, path));
  EXPECT_EQ(file_.m_points.size(), 1u);
  EXPECT_EQ(lastUsedTemplate(), "Neu");
  // The file keeps the template it was read with.
  EXPECT_STREQ(file_.m_userTemplate.name, "Neu");
}

TEST_F(UserAsciiImport, AnUnnamedWizardTemplateLeavesTheRememberedName) {
  platform::profile::writeString(kMirelProfile, kSectionLastUsedData, kKeyLastUsedTemplate, "Alt");
  port_.wizardResult = kWizardFinished;
  // Without a name argument the template is unnamed, and storing that would wipe out "Alt".
  port_.wizardTemplate = separatedTemplate(",", kAllFields);
  ASSERT_EQ(file_.ImportUserAscii(write("P1,1,2,3\n"), port_), 1);
  EXPECT_EQ(lastUsedTemplate(), "Alt");
}

TEST_F(UserAsciiImport, AFileTheLibraryCannotReadFailsSilently) {
  port_.wizardResult = kWizardFinished;
  port_.wizardTemplate = separatedTemplate(",", kAllFields);
  EXPECT_EQ(file_.ImportUserAscii(dir_.file("missing.txt"), port_), 0);
  // A folder in place of a file fails in the same way as a missing file.
  EXPECT_EQ(file_.ImportUserAscii(dir_.path(), port_), 0);
  EXPECT_TRUE(prompt_.shownIds().empty());
}

struct CutCase {
  const char* name;
  std::string line;
  // When false, the point must be dropped, and x, y and h are not compared.
  bool kept;
  double x, y, h;
};

TEST_F(UserAsciiImport, LongCoordinateTextsAreCutOnlyInTheirDecimals) {
  // x and y may take 16 characters and the height 12, with minus and point counted.
  // 12345678901.123456 has eleven digits and the point, which leaves room for four decimals:
  // .1234. With a minus, ten integer digits leave the same four. If the cut would fall within the
  // integer digits, the number would change its size, so the point is dropped: 1e17 needs 18
  // digits, and 1234567890123 has 13 for a height of 12.
  const std::vector<CutCase> cases = {
      {"XCutToSixteen", "P,12345678901.123456,1,2", true, 12345678901.1234, 1, 2},
      {"YCutToSixteen", "P,1,-1234567890.123456,2", true, 1, -1234567890.1234, 2},
      {"HCutToTwelve", "P,1,2,1234567.123456", true, 1, 2, 1234567.1234},
      {"IntegerDigitsFitExactly", "P,1234567890123456,1,2", true, 1234567890123456.0, 1, 2},
      {"XLosingIntegerDigits", "P,1e17,1,2", false, 0, 0, 0},
      {"HLosingIntegerDigits", "P,1,2,1234567890123", false, 0, 0, 0},
  };
  port_.wizardResult = kWizardFinished;
  port_.wizardTemplate = separatedTemplate(",", kAllFields);
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new file and a cleared prompt make the counts and messages belong to this case alone.
    CMirelPointFile file(&host_);
    prompt_.clear();
    // The result is 1 even if the only point of the file is dropped.
    ASSERT_EQ(file.ImportUserAscii(write(c.line + "\n"), port_), 1);
    ASSERT_EQ(file.m_points.size(), c.kept ? 1u : 0u);
    if (!c.kept) {
      EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kMessageWrongCoordinatesRemoved});
      continue;
    }
    EXPECT_TRUE(prompt_.shownIds().empty());
    EXPECT_DOUBLE_EQ(file.m_points[0].x, c.x);
    EXPECT_DOUBLE_EQ(file.m_points[0].y, c.y);
    EXPECT_DOUBLE_EQ(file.m_points[0].h, c.h);
  }
}

TEST_F(UserAsciiImport, CoordinatesOfAFootTemplateBecomeMetres) {
  UserAsciiFile::_USERDEFTEMPLATE record = separatedTemplate(" ", kAllFields);
  record.unit = kUnitInternationalFoot;
  port_.wizardResult = kWizardFinished;
  port_.wizardTemplate = record;
  ASSERT_EQ(file_.ImportUserAscii(write("P1 1000 2000 10\n"), port_), 1);
  ASSERT_EQ(file_.m_points.size(), 1u);
  // 1000 international feet of 0.3048 m each. The points are held in metres from here on.
  EXPECT_DOUBLE_EQ(file_.m_points[0].x, 304.8);
  EXPECT_DOUBLE_EQ(file_.m_points[0].y, 609.6);
  EXPECT_DOUBLE_EQ(file_.m_points[0].h, 3.048);
  // The settings keep the template's unit, although the coordinates themselves have been
  // converted.
  EXPECT_EQ(file_.m_unitSettings, (UnitSettings{3, kUnitInternationalFoot}));
}

}  // namespace
}  // namespace mirel
