// The settings sheets of the format tree, driven through their controls: the format's
// scales, units and default texts (command 32809) and the profile's output defaults and
// flags (command 32808); "作用于每一格式" writing the profile for formats made later, and
// Cancel keeping what pages already left gave the format.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "DraloFixture.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloExportDefaultsPage.h"
#include "format/editor/DraloFlagsReportView.h"
#include "format/editor/DraloPropertySheet.h"
#include "format/editor/DraloVariableFlagsPage.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/FormatDefaultsPage.h"
#include "format/editor/FormatScalesPage.h"
#include "format/editor/FormatUnitsPage.h"
#include "format/engine/DocFormat.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/tests/PoolLockHolder.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Codepage.h"
#include "platform/fs/DiskFile.h"

namespace dralo::test {
namespace {

using Sheet = CDraloPropertySheet;

// Finds the box by its control id and toggles it, so a second call would undo the first.
// Visibility is asked relative to the page, which separates a control the page itself hides from
// one that is merely on a tab not in front. A failed ASSERT here leaves this helper alone; the
// calling script goes on.
void ClickCheck(platform::ui::PropertyPage& page, int id) {
  auto* box = qobject_cast<QCheckBox*>(page.GetDlgItem(id));
  ASSERT_NE(box, nullptr) << id;
  ASSERT_TRUE(box->isVisibleTo(&page)) << id;
  ASSERT_TRUE(box->isEnabled()) << id;
  box->click();
}

// Gives null when the id belongs to no control or to one that is not a combo box.
QComboBox* List(platform::ui::PropertyPage& page, int id) { return qobject_cast<QComboBox*>(page.GetDlgItem(id)); }

// Changes page through the tab bar, as a user would, then checks that the sheet followed. Going to
// another page hands the values of the page left behind to the format, so the order of edits and
// ShowPage calls matters in the scripts.
void ShowPage(Sheet& sheet, int index) {
  sheet.GetTabControl()->setCurrentIndex(index);
  ASSERT_EQ(sheet.GetActiveIndex(), index);
}

// Presses the real button, so the page's input checks run. A refused value leaves the sheet open,
// and the script must then end it in another way.
void ClickOk(Sheet& sheet) { QTest::mouseClick(sheet.OkButton(), Qt::LeftButton); }

// Each test starts the program, opens a format in it and works on a settings sheet through its
// controls. What the sheet did is then read in two places: the header of the open document and the
// profile file on disk.
class SettingsSheetTest : public DraloAppTest {
 protected:
  // Writes the bytes to a file of the suite and opens it by path. The newest document is the last
  // in the list, so a test may open several in turn. The result is null when no document is open.
  // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
  CDraloDoc* Open(const std::string& bytes, const std::string& name = "settings.frt") {
    const std::string path = suite_.write(name, bytes);
    EXPECT_NE(app_->OpenDocumentFile(path), nullptr);
    const auto documents = EditDocuments();
    return documents.empty() ? nullptr : documents.back();
  }
  CDraloDoc* OpenFixture() {
    return Open(ReadBytes(std::string(TERRAK_SOURCE_DIR) + "/format/editor/tests/data/fixture.frt"));
  }
  // The fixture with other unit codes in its header.
  CDraloDoc* OpenWithUnits(const char* w, const char* l, const char* t, const char* p,
                           const std::string& name = "units.frt") {
    // Each code is a two-character header key followed by its one-character value, and a
    // replacement has the same three characters, so nothing else in the file moves. With w = "#W0"
    // the header's "#WG" becomes "#W0", and Header(document, "#W") then reads "0".
    std::string bytes = ReadBytes(std::string(TERRAK_SOURCE_DIR) + "/format/editor/tests/data/fixture.frt");
    // The first element is spelled std::pair so that the type of the whole list can be deduced;
    // the others follow it.
    for (const auto& [from, to] : {std::pair{"#WG", w}, {"#LM", l}, {"#TC", t}, {"#PB", p}}) {
      const std::size_t at = bytes.find(from);
      EXPECT_NE(at, std::string::npos);
      bytes.replace(at, 3, to);
    }
    return Open(bytes, name);
  }
  // Reads a value from the format in memory, not from the file it was opened from, so a change
  // made by a sheet is seen without saving.
  static std::string Header(CDraloDoc& document, const char* key) {
    std::string value;
    EXPECT_EQ(document.GetFormat()->GetFileHeader(key, value), 1) << key;
    return value;
  }
  // Runs the command from the tree with script acting on the sheet it opens.
  void WithSheet(CDraloDoc& document, int command, const std::function<void(Sheet&)>& script) {
    // The command opens the sheet modally and returns once the sheet has ended. The script
    // therefore has to close it, by an accepted OK, by Cancel or by EndDialog, and the lines after
    // WithSheet see the final result.
    WithModal<Sheet>(script, [&] { document.GetTreeView()->RunCommand(command); });
  }
  // Reads the profile file itself, not the program's copy in memory. The default "<missing>" makes
  // an absent key differ from an empty value in a failure message.
  std::string ProfileValue(const char* section, const char* key) {
    return platform::profile::getString(suite_.profilePath(), section, key, "<missing>");
  }
};

// Both commands open the same sheet class with different pages: three for the format, two for the
// profile's variable defaults. The static casts and page indexes in the other tests rest on the
// order checked here.
TEST_F(SettingsSheetTest, FormatSettingsOpenScalesUnitsAndDefaultsWithOkAndCancelOnly) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("设置"));
    ASSERT_EQ(sheet.GetPageCount(), 3);
    EXPECT_NE(qobject_cast<CFormatScalesPage*>(sheet.GetPage(0)), nullptr);
    EXPECT_NE(qobject_cast<CFormatUnitsPage*>(sheet.GetPage(1)), nullptr);
    EXPECT_NE(qobject_cast<CFormatDefaultsPage*>(sheet.GetPage(2)), nullptr);
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    EXPECT_FALSE(sheet.HelpButton()->isVisible());
    EXPECT_TRUE(sheet.OkButton()->isVisible());
    EXPECT_EQ(sheet.GetTabControl()->tabText(0), QString::fromUtf8("比例因子"));
    EXPECT_EQ(sheet.GetTabControl()->tabText(1), QString::fromUtf8("单位"));
    EXPECT_EQ(sheet.GetTabControl()->tabText(2), QString::fromUtf8("默认值"));
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
  // The second sheet is opened only after the first has ended, from the same document.
  WithSheet(*document, ID_VARIABLE_DEFAULTS, [](Sheet& sheet) {
    EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("变量的默认设置"));
    ASSERT_EQ(sheet.GetPageCount(), 2);
    EXPECT_NE(qobject_cast<CDraloExportDefaultsPage*>(sheet.GetPage(0)), nullptr);
    EXPECT_NE(qobject_cast<CDraloVariableFlagsPage*>(sheet.GetPage(1)), nullptr);
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
}

// The page shows and stores scale factors with eight decimals, whatever was typed: "0.3048" goes
// into the header as "0.30480000". A negative factor such as -2 is accepted.
TEST_F(SettingsSheetTest, ScalesPageWritesTheFourScaleFactorsIntoTheHeader) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    auto& page = *sheet.GetPage(0);
    EXPECT_EQ(page.GetDlgItemText(CFormatScalesPage::IDC_ANGULAR), QStringLiteral("1.00000000"));
    // The four values differ from each other and from the initial 1, so a factor written under the
    // wrong key would show.
    SetEditText(page, CFormatScalesPage::IDC_ANGULAR, "1.5");
    SetEditText(page, CFormatScalesPage::IDC_LINEAR, "0.3048");
    SetEditText(page, CFormatScalesPage::IDC_TEMPERATURE, "-2");
    SetEditText(page, CFormatScalesPage::IDC_PRESSURE, "1000");
    ClickOk(sheet);
  });
  EXPECT_EQ(Header(*document, "&W"), "1.50000000");
  EXPECT_EQ(Header(*document, "&L"), "0.30480000");
  EXPECT_EQ(Header(*document, "&T"), "-2.00000000");
  EXPECT_EQ(Header(*document, "&P"), "1000.00000000");
  EXPECT_TRUE(document->IsModified());
  // Without "作用于每一格式" the profile keeps its scale factors.
  EXPECT_EQ(ProfileValue("Scalings", "Angular"), "1.000000");
}

TEST_F(SettingsSheetTest, RefusedScaleKeepsThePageOpenWithTheFrameworksMessage) {
  // "1e16" is read as a number but lies beyond the limit of 999999999999999, so it gets the range
  // message; an empty field and "abc" are no numbers and get the other one.
  struct Case {
    const char* typed;
    const char* message;
  } const cases[] = {
      {"1e16", "请输入一个介于 -999999999999999 和 999999999999999 之间的数字。"},
      {"", "请输入一个数字。"},
      {"abc", "请输入一个数字。"},
  };
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Messages gather in prompt_ over the cases, so the list is emptied before each for the count
    // of one to hold.
    prompt_.clear();
    WithSheet(*document, ID_FORMAT_SETTINGS, [&](Sheet& sheet) {
      auto& page = *sheet.GetPage(0);
      SetEditText(page, CFormatScalesPage::IDC_ANGULAR, c.typed);
      ClickOk(sheet);
      // The refusal happens inside the click on OK: the message has been answered and the sheet is
      // still open when the click returns. The script then cancels, since the field still holds
      // the refused text.
      EXPECT_TRUE(sheet.isVisible());
      ASSERT_EQ(prompt_.shown().size(), 1u);
      EXPECT_EQ(prompt_.shown().front().text, c.message);
      sheet.EndDialog(platform::ui::IDCANCEL);
    });
    // Neither the refused OK nor the Cancel after it may touch the header, so each case starts
    // from the same factor.
    EXPECT_EQ(Header(*document, "&W"), "1.00000000");
  }
}

// Three pages each have their own box for applying to all formats, so it is ticked on each of
// them. The values must reach the open format, the profile file and, after a restart, a new
// format.
TEST_F(SettingsSheetTest, ApplyToEveryFormatStoresProfileDefaultsThatANewFormatStartsFrom) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    auto& scales = *sheet.GetPage(0);
    SetEditText(scales, CFormatScalesPage::IDC_ANGULAR, "1.5");
    SetEditText(scales, CFormatScalesPage::IDC_PRESSURE, "2");
    ClickCheck(scales, CFormatHeaderPage::IDC_APPLY_TO_ALL);
    ShowPage(sheet, 1);
    auto& units = *sheet.GetPage(1);
    ASSERT_TRUE(List(units, CFormatUnitsPage::IDC_LINEAR)->isEnabled());
    // The profile counts units from 1 while the list counts from 0: index 1 is stored as "2" and
    // index 2 as "3". The header holds a letter instead, here F and S.
    List(units, CFormatUnitsPage::IDC_LINEAR)->setCurrentIndex(1);   // ft
    List(units, CFormatUnitsPage::IDC_ANGULAR)->setCurrentIndex(2);  // 360° ' "
    ClickCheck(units, CFormatHeaderPage::IDC_APPLY_TO_ALL);
    ShowPage(sheet, 2);
    auto& defaults = *sheet.GetPage(2);
    SetEditText(defaults, CFormatDefaultsPage::IDC_STRING, "n/a");
    // The default for integers is a text like the others, so "-1" is stored as it stands.
    SetEditText(defaults, CFormatDefaultsPage::IDC_INTEGER, "-1");
    ClickCheck(defaults, CFormatHeaderPage::IDC_APPLY_TO_ALL);
    ClickOk(sheet);
  });
  EXPECT_EQ(Header(*document, "#L"), "F");
  EXPECT_EQ(Header(*document, "#W"), "S");
  // The texts as typed.
  EXPECT_EQ(ProfileValue("Scalings", "Angular"), "1.5");
  // The profile gets "2" where the header holds "2.00000000": the eight decimals belong to the
  // header alone.
  EXPECT_EQ(ProfileValue("Scalings", "Pressure"), "2");
  EXPECT_EQ(ProfileValue("UNITS_Linear", "Selected"), "2");
  EXPECT_EQ(ProfileValue("UNITS_Angular", "Selected"), "3");
  EXPECT_EQ(ProfileValue("DefaultValues", "StringValue"), "n/a");
  EXPECT_EQ(ProfileValue("DefaultValues", "IntegerValue"), "-1");

  // The program is stopped and started again so that the new format takes its values from the
  // written profile, not from what the first run still had in memory.
  Stop();
  stopped_ = false;
  ASSERT_TRUE(Start());
  app_->OnFileNew();
  const auto documents = EditDocuments();
  ASSERT_EQ(documents.size(), 1u);
  CDraloDoc& fresh = *documents.front();
  EXPECT_EQ(Header(fresh, "&W"), "1.50000000");
  EXPECT_EQ(Header(fresh, "&P"), "2.00000000");
  // The linear factor and the temperature unit were not edited, so the new format has their former
  // values beside the changed ones.
  EXPECT_EQ(Header(fresh, "&L"), "1.00000000");
  EXPECT_EQ(Header(fresh, "#L"), "F");
  EXPECT_EQ(Header(fresh, "#W"), "S");
  EXPECT_EQ(Header(fresh, "#T"), "C");
  EXPECT_EQ(Header(fresh, "@Ds"), "n/a");
  // The integer default is kept under "@Df", while the float default is under "@Dd", as the test
  // of long texts shows. The last letters do not follow printf.
  EXPECT_EQ(Header(fresh, "@Df"), "-1");
}

// A failed write of the profile is reported once and must not hold up the rest of OK: the sheet
// closes and the format still gets its value.
TEST_F(SettingsSheetTest, AProfileThatCannotBeWrittenKeepsItsKeysAndTheSheetSaysWhy) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  const std::string before = ReadBytes(suite_.profilePath());
  // The lock every write of Dralo.ini takes cannot be made.
  const std::filesystem::path lock = std::filesystem::path(suite_.profilePath()).parent_path() / ".dralo.ini.lock";
  // A lock file may be there from an earlier write, and a directory cannot be created over it.
  // Removing a path that does not exist is no error.
  std::filesystem::remove(lock);
  // With a directory in its place, the lock file can be neither created nor opened for writing.
  ASSERT_TRUE(std::filesystem::create_directory(lock));
  prompt_.clear();
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    auto& scales = *sheet.GetPage(0);
    SetEditText(scales, CFormatScalesPage::IDC_ANGULAR, "3");
    ClickCheck(scales, CFormatHeaderPage::IDC_APPLY_TO_ALL);
    ClickOk(sheet);
    // The write has failed by now, yet the sheet is gone: unlike a refused value, this failure
    // does not keep it open.
    EXPECT_FALSE(sheet.isVisible());
  });
  // Comparing the whole list proves that this message came exactly once and that no other came
  // with it.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{1104});
  // Stops here if nothing was shown, because front() of an empty list is undefined.
  ASSERT_FALSE(prompt_.shown().empty());
  EXPECT_NE(prompt_.shown().front().text.find(platform::fs::shownPath(suite_.profilePath())), std::string::npos) << prompt_.shown().front().text;
  // The file is compared byte for byte, so a partial write or a mere reordering of keys would fail
  // too.
  EXPECT_EQ(ReadBytes(suite_.profilePath()), before);
  // The format takes the value all the same.
  EXPECT_EQ(Header(*document, "&W"), "3.00000000");
  // Takes the directory away again, so that a later write of the profile can make its lock.
  std::filesystem::remove(lock);
}

// Another program holds Dralo.ini's lock when 确定 writes the profile: the write waits with
// the window's thread serving its events and, after a moment, a small window saying what it
// waits for; its Cancel ends the wait at once, the sheet says why the profile was not written
// and the file is unchanged.
TEST_F(SettingsSheetTest, AProfileLockedElsewhereIsWaitedForWithACancelAndNothingIsWritten) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  const std::string before = ReadBytes(suite_.profilePath());
  // Takes the same lock that the profile write needs and keeps it until release(), so the write
  // cannot go through while the sheet is open.
  format::test::PoolLockHolder holder(suite_.profilePath());
  ASSERT_TRUE(holder.holds());
  QString label;
  // ClickOk does not return while the write waits, so the test cannot act after it. This timer
  // does the acting: it fires only because the wait keeps serving the events of this thread.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* waiting = qobject_cast<QProgressDialog*>(window);
      // The first visible progress window is taken. Once its label is recorded, later ticks pass
      // it by, so Cancel is clicked a single time.
      if (waiting == nullptr || !waiting->isVisible() || !label.isEmpty()) continue;
      label = waiting->labelText();
      // The click on the window's push button is what ends the wait; the lock is still held at
      // that moment.
      QTest::mouseClick(waiting->findChild<QPushButton*>(), Qt::LeftButton);
    }
  });
  watch.start(10);
  prompt_.clear();
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    auto& scales = *sheet.GetPage(0);
    SetEditText(scales, CFormatScalesPage::IDC_ANGULAR, "3");
    ClickCheck(scales, CFormatHeaderPage::IDC_APPLY_TO_ALL);
    ClickOk(sheet);
  });
  watch.stop();
  // If the waiting window never appeared, the label is still empty and this fails, so the check
  // also proves that the window was shown.
  EXPECT_EQ(label.toStdString(), "正在等待另一个程序用完 " + platform::fs::shownPath(suite_.profilePath()) + "……");
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{1104});
  // The text is checked in pieces because the part between them is not fixed here: first which
  // file could not be locked, then that the wait was cancelled.
  EXPECT_NE(prompt_.shown().front().text.find("无法锁定 " + platform::fs::shownPath(suite_.profilePath()) + "：对 "), std::string::npos)
      << prompt_.shown().front().text;
  EXPECT_NE(prompt_.shown().front().text.find("的等待已取消"), std::string::npos) << prompt_.shown().front().text;
  // The lock is released only after the message has been checked, so the write cannot have
  // succeeded late during the sheet.
  holder.release();
  EXPECT_EQ(ReadBytes(suite_.profilePath()), before);
}

// One code of 0 is enough to put the whole page into instrument units, wherever it stands among
// the four. OK then writes 0 for all of them: in the second case "#W" goes from G to 0 although
// its own unit was known.
TEST_F(SettingsSheetTest, UnitsPageOpensInInstrumentUnitsModeWhenAnyCodeIsUnknown) {
  struct Case {
    const char* what;
    const char* codes[4];
  } const cases[] = {
      {"all four instrument units", {"#W0", "#L0", "#T0", "#P0"}},
      {"one unknown code among known ones", {"#WG", "#L0", "#TC", "#PB"}},
      {"the last code unknown", {"#WG", "#LM", "#TC", "#P0"}},
      {"two unknown codes", {"#W0", "#L0", "#TC", "#PB"}},
  };
  ASSERT_TRUE(Start());
  int opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a file name of its own, units1.frt, units2.frt and so on, because the earlier
    // documents stay open.
    CDraloDoc* document = OpenWithUnits(c.codes[0], c.codes[1], c.codes[2], c.codes[3],
                                        "units" + std::to_string(++opened) + ".frt");
    ASSERT_NE(document, nullptr);
    // Twice: the mode never depends on an earlier showing of the page.
    for (int showing = 0; showing < 2; ++showing)
      WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
        // The second showing starts from the header the first OK has written, where all four codes
        // are 0 by then.
        ShowPage(sheet, 1);
        auto& units = *sheet.GetPage(1);
        EXPECT_TRUE(qobject_cast<QCheckBox*>(units.GetDlgItem(CFormatUnitsPage::IDC_INSTRUMENT_UNITS))->isChecked());
        for (int id : {CFormatUnitsPage::IDC_ANGULAR, CFormatUnitsPage::IDC_LINEAR, CFormatUnitsPage::IDC_TEMPERATURE,
                       CFormatUnitsPage::IDC_PRESSURE})
          EXPECT_FALSE(List(units, id)->isEnabled()) << id;
        // The member is checked beside the box, since the two have to agree: a ticked box means
        // m_bOwnUnits is 0.
        EXPECT_EQ(static_cast<CFormatUnitsPage&>(units).m_bOwnUnits, 0);
        ClickOk(sheet);
      });
    for (const char* key : {"#W", "#L", "#T", "#P"}) EXPECT_EQ(Header(*document, key), "0") << key;
  }
}

// Covers both directions: instrument units are not passed on to the profile even with the box for
// all formats ticked, and unticking them gives the format real unit codes again.
TEST_F(SettingsSheetTest, UncheckingInstrumentUnitsStoresTheChosenUnitsAndApplyToAllIgnoresInstrumentUnits) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenWithUnits("#W0", "#L0", "#T0", "#P0");
  ASSERT_NE(document, nullptr);
  // Instrument units with "作用于每一格式": the format changes, the profile does not.
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    ShowPage(sheet, 1);
    ClickCheck(*sheet.GetPage(1), CFormatHeaderPage::IDC_APPLY_TO_ALL);
    ClickOk(sheet);
  });
  // The profile's selection is still the first unit; instrument units have no place in that list
  // to be stored as.
  EXPECT_EQ(ProfileValue("UNITS_Pressure", "Selected"), "1");
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    ShowPage(sheet, 1);
    auto& units = *sheet.GetPage(1);
    // The page opens with the box ticked because all codes are 0, so this click clears it and
    // enables the lists.
    ClickCheck(units, CFormatUnitsPage::IDC_INSTRUMENT_UNITS);
    EXPECT_TRUE(List(units, CFormatUnitsPage::IDC_PRESSURE)->isEnabled());
    List(units, CFormatUnitsPage::IDC_PRESSURE)->setCurrentIndex(2);  // inHg
    ClickOk(sheet);
  });
  // The lists not touched are stored as well: their three codes change from 0 to G, M and C along
  // with the chosen I.
  EXPECT_EQ(Header(*document, "#W"), "G");
  EXPECT_EQ(Header(*document, "#L"), "M");
  EXPECT_EQ(Header(*document, "#T"), "C");
  EXPECT_EQ(Header(*document, "#P"), "I");
  // Index 2 would have been stored as "3". The box for all formats was not ticked this time, so
  // the profile stays at "1".
  EXPECT_EQ(ProfileValue("UNITS_Pressure", "Selected"), "1");
}

// A page gives its values to the format when it is left, not when the sheet is accepted, so Cancel
// takes back only what is still on the page in front.
TEST_F(SettingsSheetTest, CancelKeepsTheValuesOfPagesAlreadyLeftAndNothingOfTheFirstPage) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  // Changed on the first page, not left: Cancel changes nothing.
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    SetEditText(*sheet.GetPage(0), CFormatScalesPage::IDC_LINEAR, "7");
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
  EXPECT_EQ(Header(*document, "&L"), "1.00000000");
  // Left for the units page, then Cancel: the format keeps the scale; the defaults page,
  // changed but not left, gives nothing.
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    SetEditText(*sheet.GetPage(0), CFormatScalesPage::IDC_LINEAR, "7");
    // Leaving the first page is what stores the 7; the later Cancel does not undo it.
    ShowPage(sheet, 2);
    SetEditText(*sheet.GetPage(2), CFormatDefaultsPage::IDC_STRING, "xx");
    // Uses the sheet's own Cancel button, where the first half of the test ends the dialog
    // directly.
    QTest::mouseClick(qobject_cast<QPushButton*>(sheet.GetDlgItem(platform::ui::IDCANCEL)), Qt::LeftButton);
  });
  EXPECT_EQ(Header(*document, "&L"), "7.00000000");
  // "----" is the text the fixture's format came with.
  EXPECT_EQ(Header(*document, "@Ds"), "----");
}

// The field takes 20 characters: of the 24 entered, the last four are dropped without a message,
// and OK accepts the rest.
TEST_F(SettingsSheetTest, DefaultTextsLongerThanTwentyCharactersCannotBeTyped) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  WithSheet(*document, ID_FORMAT_SETTINGS, [](Sheet& sheet) {
    ShowPage(sheet, 2);
    SetEditText(*sheet.GetPage(2), CFormatDefaultsPage::IDC_FLOAT, "123456789012345678901234");
    ClickOk(sheet);
  });
  EXPECT_EQ(Header(*document, "@Dd"), "12345678901234567890");
}

TEST_F(SettingsSheetTest, ProfileFlagsAreEditedAndWrittenOnlyWithApplyToAll) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  // Used for both runs. It expects the second of three flags to be off at the start, so the flag
  // has to be reset between the runs.
  const auto toggleSecondFlag = [](Sheet& sheet, bool applyToAll) {
    ShowPage(sheet, 1);
    auto& page = static_cast<CDraloVariableFlagsPage&>(*sheet.GetPage(1));
    CDraloFlagsReportView* report = page.Report();
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->GetCount(), 3);
    EXPECT_FALSE(report->IsChecked(1));
    QTreeWidgetItem* row = report->GetListCtrl().topLevelItem(1);
    ASSERT_NE(row, nullptr);
    row->setCheckState(0, Qt::Checked);
    if (applyToAll) ClickCheck(page, CDraloVariableFlagsPage::IDC_APPLY_TO_ALL);
    ClickOk(sheet);
  };
  WithSheet(*document, ID_VARIABLE_DEFAULTS, [&](Sheet& sheet) { toggleSecondFlag(sheet, false); });
  // Without the box for all formats, OK changes the flag in the running program's profile but not
  // in the file.
  EXPECT_EQ(app_->m_pProfile->GetFlags()->GetAt(1).value, 1);
  EXPECT_EQ(ProfileValue("FLAGS", "Value2"), "0");
  // Puts the flag back by hand in memory, where the first run left it at 1; the file still holds
  // 0.
  app_->m_pProfile->GetFlags()->GetAt(1).value = 0;
  WithSheet(*document, ID_VARIABLE_DEFAULTS, [&](Sheet& sheet) { toggleSecondFlag(sheet, true); });
  // Keys count from 1, so the row at index 1 is "Value2".
  EXPECT_EQ(ProfileValue("FLAGS", "Value2"), "1");
  EXPECT_EQ(ProfileValue("FLAGS", "Value1"), "1");
}

// The page has one set of fields but the profile keeps four sets of output defaults, one for each
// data type. OK copies the fields to all four in memory, and the box for all formats also writes
// them to the file.
TEST_F(SettingsSheetTest, OutputDefaultsGoToEveryDataTypeAndToTheProfileWithApplyToAll) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  WithSheet(*document, ID_VARIABLE_DEFAULTS, [&](Sheet& sheet) {
    auto& page = *sheet.GetPage(0);
    EXPECT_EQ(page.GetDlgItemText(CDraloExportDefaultsPage::IDC_WIDTH), QStringLiteral("12"));
    QComboBox* align = List(page, CDraloExportDefaultsPage::IDC_ALIGN);
    ASSERT_EQ(align->count(), 2);
    EXPECT_EQ(align->itemText(1), QString::fromUtf8("左"));
    EXPECT_TRUE(page.GetDlgItem(CDraloExportDefaultsPage::IDC_FILL)->isEnabled());
    align->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand for the page to react.
    emit align->activated(1);
    // Left alignment takes no fill character.
    EXPECT_FALSE(page.GetDlgItem(CDraloExportDefaultsPage::IDC_FILL)->isEnabled());
    // An empty precision is no number; an empty width is none.
    prompt_.clear();
    SetEditText(page, CDraloExportDefaultsPage::IDC_PRECISION, "");
    // Refused for the precision, so the sheet stays open and the same script can correct the field
    // and press OK again.
    ClickOk(sheet);
    EXPECT_TRUE(sheet.isVisible());
    ASSERT_EQ(prompt_.shown().size(), 1u);
    EXPECT_EQ(prompt_.shown().front().text, "请输入一个整数。");
    SetEditText(page, CDraloExportDefaultsPage::IDC_PRECISION, "3");
    SetEditText(page, CDraloExportDefaultsPage::IDC_WIDTH, "");
    ClickCheck(page, CDraloExportDefaultsPage::IDC_APPLY_TO_ALL);
    ClickOk(sheet);
  });
  const format::CDraloProfDefault& defaults = *app_->m_pProfile->GetDefaultSettings();
  // An empty width is stored as -1. These four lines look at a different data type each, to show
  // that every one got the page's values.
  EXPECT_EQ(defaults.m_printFFloat.m_nLength, -1);
  EXPECT_EQ(defaults.m_printFInteger.m_nAlign, 1);
  EXPECT_EQ(defaults.m_printFStrings.m_nPrecision, 3);
  EXPECT_EQ(defaults.m_printFChar.m_nLength, -1);
  // The file has a section for each data type, and all of them must hold the same alignment and
  // length.
  for (const char* section : {"PrintFDefaultSettings_Float", "PrintFDefaultSettings_Integer",
                              "PrintFDefaultSettings_String", "PrintFDefaultSettings_Character"}) {
    EXPECT_EQ(ProfileValue(section, "Align"), "1") << section;
    EXPECT_EQ(ProfileValue(section, "Length"), "-1") << section;
  }
  EXPECT_EQ(ProfileValue("PrintFDefaultSettings_String", "Precision"), "3");
}

}  // namespace
}  // namespace dralo::test
