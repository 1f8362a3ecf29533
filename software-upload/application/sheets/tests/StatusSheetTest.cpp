// The instrument status sheet offscreen against the simulator's upload personality: each
// page reads the instrument when it is first shown.

#include "SimulatedOlderInstrument.h"

#include "platform/ui/MessageBoxType.h"
#include "software-upload/application/sheets/PSView.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "software-upload/application/windows/tests/ModalDriver.h"
#include "tools/testsupport/ModalScript.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <QTextCursor>

#include <chrono>
#include <map>
#include <QPushButton>

namespace fenlo {
namespace {

using nlohmann::json;

// The upload object the simulator answers from; tests vary only the device class and the EDM and
// system versions. The languages leave slot 1 empty on purpose of the field order check, and the
// program carries both a type (100) and an identifier (4000), so a test can tell which of the two
// a family's list prints.
json instrument(int deviceClass, json edmVersion, json version = {2, 20, 7}) {
  return json{{"version", version},
              {"instrumentNo", 612345},
              {"userName", "NORTH"},
              {"creationDate", "2003-05-12 10:11"},
              {"device", {{"class", deviceClass}, {"type", 0x808}}},
              {"edm", {{"class", 2}, {"guideLight", true}, {"version", edmVersion}}},
              {"krex", {{"version", {1, 8, 0}}}},
              {"scanra", {{"version", {1, 2, 3}}}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}},
                             {{"slot", 2}, {"name", "DEUTSCH"}, {"charSet", 0}}}},
              {"charSets", {{{"id", 0}, {"name", "LATIN"}}}},
              {"programs", {{{"slot", 0}, {"name", "APP1"}, {"type", 100}, {"major", 2}, {"minor", 10},
                             {"build", 4}, {"identifier", 4000}}}}};
}

// The keys come from UTF-16 literals, so the text is decoded as UTF-8 to match heads such as "版本".
int xOf(const std::map<QString, int>& where, const char* text) {
  const auto found = where.find(QString::fromUtf8(text));
  return found == where.end() ? -1 : found->second;
}

// What the pages show, read once every page was shown.
struct Shown {
  // Keyed by control id. The tests read with at(), so an id that show() did not collect throws
  // instead of passing as an empty text.
  std::map<int, QString> general, environment;
  std::map<int, bool> environmentVisible;
  QString software;
  // Where the heads and the list show a text (x in the page), by text; -1 when not shown.
  std::map<QString, int> headX, listX;
  // These flags, and result below, start at values the tests reject, so a script that ended early
  // cannot look like a good sheet.
  bool listScrollsSideways = true;
  bool applyVisible = true, cancelVisible = true;
  QString okText;
  int result = -1;
  QSize size, sizeWithSoftware;
};

class StatusSheetTest : public testing::SimulatedOlderInstrument {
 protected:
  // Opens the sheet for one family, walks its three pages and copies what they show. DoModal
  // blocks until the sheet closes, so the reading is done by the script that runs while it is
  // open; everything is copied into out because the widgets end with the local sheet.
  Shown show(int family) {
    Shown out;
    CPSView sheet(InstrumentLink{3, 19200, family});
    EXPECT_TRUE(testsupport::whileModal<CPSView>(
        [&](CPSView& s) {
          // The sheet is already on screen while it still reads the instrument, so the texts count
          // only once Read() holds.
          ASSERT_TRUE(testing::pumpUntil([&] { return s.Read(); }));
          out.size = s.size();
          for (int id : {CGeneralStatusPage::kType, CGeneralStatusPage::kNumber, CGeneralStatusPage::kSeries,
                         CGeneralStatusPage::kName})
            out.general[id] = s.GeneralPage().GetDlgItemText(id);
          s.SetActivePage(1);
          CEnvironmentStatusPage& env = s.EnvironmentPage();
          // This relies on the ids from kSystemVersion to kEdmType being consecutive and each
          // having a control, as GetDlgItem's result is used unchecked.
          for (int id = CEnvironmentStatusPage::kSystemVersion; id <= CEnvironmentStatusPage::kEdmType; ++id) {
            out.environment[id] = env.GetDlgItemText(id);
            // isVisibleTo asks whether the control itself is hidden within its page, whatever the
            // state of the windows around the page.
            out.environmentVisible[id] = env.GetDlgItem(id)->isVisibleTo(&env);
          }
          for (int id : {int(CEnvironmentStatusPage::kScanra), int(CEnvironmentStatusPage::kBoardLabel),
                         int(CEnvironmentStatusPage::kEdmTypeLabel), int(CEnvironmentStatusPage::kScanraLabel)}) {
            out.environment[id] = env.GetDlgItemText(id);
            out.environmentVisible[id] = env.GetDlgItem(id)->isVisibleTo(&env);
          }
          s.SetActivePage(2);
          // Taken again on the last page: a sheet that grew or shrank for the program list would
          // differ from the size taken on the first.
          out.sizeWithSoftware = s.size();
          out.software = s.SoftwarePage().GetDlgItemText(CSoftwareStatusPage::kList);
          auto* list = qobject_cast<QPlainTextEdit*>(s.SoftwarePage().GetDlgItem(CSoftwareStatusPage::kList));
          // The list is known by its id; any other text box on the page counts as a head. If two
          // heads hold the same text, the later one's position stays.
          for (QPlainTextEdit* box : s.SoftwarePage().findChildren<QPlainTextEdit*>()) {
            auto& where = box == list ? out.listX : out.headX;
            for (const QString& text : {QStringLiteral("Art.No."), QStringLiteral("版本"), QStringLiteral("语言"),
                                        QStringLiteral("名称"), QStringLiteral("4000"), QStringLiteral("V 2")}) {
              // The first match is used, so "V 2" finds the start of "V 2.10", which is the left
              // edge of the version.
              const int at = box->toPlainText().indexOf(text);
              if (at < 0) continue;
              // A cursor at the match gives its place within the box; mapping that to the page
              // puts heads and list in one coordinate system, so their x values can be compared.
              QTextCursor cursor(box->document());
              cursor.setPosition(at);
              where[text] = box->mapTo(&s.SoftwarePage(), box->cursorRect(cursor).topLeft()).x();
            }
          }
          // isVisible is true only while the whole chain of parents is shown, so this has to be
          // read with the software page active and the sheet open.
          out.listScrollsSideways = list->horizontalScrollBar()->isVisible();
          out.applyVisible = s.ApplyButton()->isVisibleTo(&s);
          out.cancelVisible = s.GetDlgItem(platform::ui::IDCANCEL)->isVisibleTo(&s);
          out.okText = s.OkButton()->text();
          // Last, since the click ends DoModal.
          s.OkButton()->click();
        },
        [&] { out.result = sheet.DoModal(); }));
    return out;
  }
};

TEST_F(StatusSheetTest, FamilyZeroShowsEveryLine) {
  writeSettings("OstraE");
  startInstrument(instrument(6, {1, 43, 0}));
  const Shown s = show(0);
  EXPECT_EQ(s.general.at(CGeneralStatusPage::kSeries), "OstraH");
  EXPECT_EQ(s.general.at(CGeneralStatusPage::kType), "OstraE");
  EXPECT_EQ(s.general.at(CGeneralStatusPage::kNumber), "612345");
  EXPECT_EQ(s.general.at(CGeneralStatusPage::kName), "NORTH");
  // The parts 2, 20 and 7 read 2.20.07: the third is padded to two digits.
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kSystemVersion), "2.20.07");
  // The instrument's creation date also holds a time, 10:11, which the page drops.
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kSystemDate), "2003-05-12");
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kBoard), "Small");
  // Languages in slots 0 and 2: the first two fields.
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kLanguage1), "ENGLISH Version 2.20");
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kLanguage2), "DEUTSCH Version 2.20");
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kLanguage3), "");
  // Version 1, 8, 0 reads 1.08: the minor part is padded and a subversion of zero is left out.
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kKrex), "Version 1.08");
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kEdm), "Version 1.43");
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kEdmType), "EDM VintR + Glimo");
  EXPECT_TRUE(s.environmentVisible.at(CEnvironmentStatusPage::kEdmType));
  EXPECT_TRUE(s.environmentVisible.at(CEnvironmentStatusPage::kBoard));
  // The instrument does report a version for this line (1, 2, 3), so it is the family that hides
  // it.
  EXPECT_FALSE(s.environmentVisible.at(CEnvironmentStatusPage::kScanra));
  EXPECT_FALSE(s.environmentVisible.at(CEnvironmentStatusPage::kScanraLabel));
  // Family 0 prints the identifier 4000 and leaves out the build, 4.
  EXPECT_TRUE(s.software.startsWith(QStringLiteral("APP1\t\t4000\nV 2.10\n"))) << s.software.toStdString();
  EXPECT_TRUE(s.software.contains(QString(74, '-')));
  // Each head stands over its column: the article number under "Art.No.", the version under
  // "版本", and "语言" at the stop where a program's languages follow its version; the dashes
  // fit without a sideways scroll.
  EXPECT_EQ(xOf(s.listX, "4000"), xOf(s.headX, "Art.No."));
  EXPECT_EQ(xOf(s.listX, "V 2"), xOf(s.headX, "版本"));
  EXPECT_EQ(xOf(s.headX, "语言"), xOf(s.headX, "Art.No."));
  EXPECT_EQ(xOf(s.headX, "名称"), xOf(s.headX, "版本"));
  EXPECT_FALSE(s.listScrollsSideways);
  EXPECT_EQ(s.result, platform::ui::IDOK);
  EXPECT_FALSE(s.applyVisible);
  EXPECT_FALSE(s.cancelVisible);
  EXPECT_EQ(s.okText, "Close");
  // One connection for the whole sheet, and a size that fits every page from the start.
  EXPECT_EQ(count("COM_OpenConnection"), 1);
  EXPECT_EQ(s.size, s.sizeWithSoftware);
}

TEST_F(StatusSheetTest, UnknownClassShortFirmwareVersionAndEdmByItsVersion) {
  writeSettings("OstraE");
  // Class 104 has no series name. The EDM data differs from the test above only in its version,
  // 1.41 for 1.43, and that alone changes the EDM type's text.
  startInstrument(instrument(104, {1, 41, 0}, {2, 20, 0}));
  const Shown s = show(0);
  EXPECT_EQ(s.general.at(CGeneralStatusPage::kSeries), "unknown");
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kEdm), "Version 1.41");  // subversion 0: two parts
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kSystemVersion), "2.20.00");  // always three
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kEdmType), "EDM 1");
}

TEST_F(StatusSheetTest, FamilyOneShowsTargetSearchAndSubversions) {
  writeSettings("OstraF");
  // The EDM subversion is 5 here, so the version gains a third part: 1.43.05.
  startInstrument(instrument(100, {1, 43, 5}));
  const Shown s = show(1);
  EXPECT_EQ(s.general.at(CGeneralStatusPage::kSeries), "OstraF");
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kScanra), "Version 1.02.03");
  EXPECT_TRUE(s.environmentVisible.at(CEnvironmentStatusPage::kScanra));
  EXPECT_EQ(s.environment.at(CEnvironmentStatusPage::kEdm), "Version 1.43.05");
  EXPECT_FALSE(s.environmentVisible.at(CEnvironmentStatusPage::kBoard));
  EXPECT_FALSE(s.environmentVisible.at(CEnvironmentStatusPage::kEdmType));
  // The same program as for family 0, but listed by its type, 100, and with its build as a third
  // part, 04.
  EXPECT_TRUE(s.software.startsWith(QStringLiteral("APP1\t\t100\nV 2.10.04\n"))) << s.software.toStdString();
}

TEST_F(StatusSheetTest, FamilyFourHidesBoardEdmTypeAndTargetSearchAndListsNoPrograms) {
  writeSettings("RemvoF");
  startInstrument(instrument(100, {1, 43, 0}));
  const Shown s = show(4);
  EXPECT_EQ(s.general.at(CGeneralStatusPage::kNumber), "612345");
  for (int id : {int(CEnvironmentStatusPage::kBoard), int(CEnvironmentStatusPage::kBoardLabel),
                 int(CEnvironmentStatusPage::kEdmType), int(CEnvironmentStatusPage::kEdmTypeLabel),
                 int(CEnvironmentStatusPage::kScanra), int(CEnvironmentStatusPage::kScanraLabel)})
    EXPECT_FALSE(s.environmentVisible.at(id)) << id;
  // The instrument holds APP1, so the empty text comes from the family and not from an instrument
  // without programs.
  EXPECT_EQ(s.software, "");
  // Target recognition was switched on all the same.
  EXPECT_EQ(peer->state().value("krexStatus", 0), 1);
}

TEST_F(StatusSheetTest, OtherFamiliesAndFailedConnectionsKeepTheTemplateTexts) {
  writeSettings("OstraE");
  startInstrument(instrument(6, {1, 43, 0}));
  // Family 5 makes no connection at all, though the instrument would answer; the count below shows
  // it.
  const Shown levra = show(5);
  EXPECT_EQ(levra.general.at(CGeneralStatusPage::kSeries), "未知");
  EXPECT_EQ(levra.environment.at(CEnvironmentStatusPage::kKrex), "没装载");
  EXPECT_EQ(count("COM_OpenConnection"), 0);
  // From here the instrument gives no answer. The second show() builds a new sheet, so its texts
  // cannot be left over from the first.
  peer->silent();
  const Shown silent = show(0);
  EXPECT_EQ(silent.general.at(CGeneralStatusPage::kSeries), "未知");
  EXPECT_EQ(silent.environment.at(CEnvironmentStatusPage::kSystemDate), "数据未知");
  EXPECT_EQ(silent.environment.at(CEnvironmentStatusPage::kEdm), "没装载");
}

// A silent instrument: the sheet is on screen and the window's thread serves its events
// (a timer keeps firing) while the connection waits; the wait box's Cancel, the only window
// that takes input meanwhile, ends the reading at once and quietly.
TEST_F(StatusSheetTest, ASilentInstrumentKeepsTheWindowsThreadServingAndCancelEndsTheReading) {
  writeSettings("OstraE");
  startInstrument(instrument(6, {1, 43, 0}));
  peer->silent();
  CPSView sheet(InstrumentLink{3, 19200, 0});
  int ticksWhileReading = 0;
  bool closeHeld = false;
  // Real time, since the fixture puts a test clock in place of the program's own.
  std::chrono::steady_clock::time_point cancelledAt{};
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    // Only ticks during the reading count, so their number shows that events were served while the
    // connection waited.
    if (!sheet.Reading()) return;
    ++ticksWhileReading;
    // Escape goes first, on a tick of its own, so that whether the sheet stayed open is recorded
    // before Cancel ends the reading.
    if (ticksWhileReading == 2) {
      QTest::keyClick(&sheet, Qt::Key_Escape);
      closeHeld = sheet.isVisible();
    }
    // The equality makes this a single click, on the third tick.
    if (ticksWhileReading == 3 && sheet.WaitBox() != nullptr) {
      cancelledAt = std::chrono::steady_clock::now();
      QTest::mouseClick(sheet.WaitBox()->CancelButton(), Qt::LeftButton);
    }
  });
  ticker.start(5);
  QString series;
  std::chrono::steady_clock::duration cancelTook{};
  EXPECT_TRUE(testsupport::whileModal<CPSView>(
      [&](CPSView& s) {
        // Read() also turns true when the reading was cancelled, so this wait ends in both cases.
        ASSERT_TRUE(testing::pumpUntil([&] { return s.Read(); }));
        cancelTook = std::chrono::steady_clock::now() - cancelledAt;
        series = s.GeneralPage().GetDlgItemText(CGeneralStatusPage::kSeries);
        s.OkButton()->click();
      },
      [&] { sheet.DoModal(); }));
  EXPECT_GE(ticksWhileReading, 3) << "the window's thread waited for the instrument";
  EXPECT_TRUE(closeHeld) << "Escape closed the sheet while it was reading";
  EXPECT_LT(cancelTook, std::chrono::seconds(3));
  // Still the template's text: a cancelled reading fills in nothing here.
  EXPECT_EQ(series, QStringLiteral("未知"));
  // The message is built only when the check fails, that is when a box was shown, so element 0
  // exists then.
  EXPECT_TRUE(prompt.shown().empty()) << prompt.shown()[0].text;
}

TEST(StatusSheet, HelpContextsByPage) {
  EXPECT_EQ(CPSView::HelpContext(147), 0x20093u);
  // The topic is 0x20000 plus the page's id: 178 is 0xB2, giving 0x200B2.
  EXPECT_EQ(CPSView::HelpContext(178), 0x200B2u);
  EXPECT_EQ(CPSView::HelpContext(179), 0x200B3u);
  // 181 would be 0x200B5 by that sum, but it is no page of this sheet and gets the topic of 147.
  EXPECT_EQ(CPSView::HelpContext(181), 0x20093u);
}

}  // namespace
}  // namespace fenlo
