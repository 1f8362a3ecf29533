// The communication settings page in its sheet, over a temporary ulm.ini with two
// pseudo-terminals registered as COM1 and COM10.

#include "platform/strings/StringTable.h"
#include "platform/ui/MessageBoxType.h"
#include "settings/dialogs/ComSettingsPage.h"
#include "settings/dialogs/MySheet.h"
#include "settings/tests/DialogTestHost.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <termios.h>

namespace {

using platform::ui::IDCANCEL;
using platform::ui::IDOK;

QStringList itemsOf(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The user picks the item at position in a drop-down list.
void choose(QComboBox* combo, int position) {
  // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so the
  // helper emits it as well.
  combo->setCurrentIndex(position);
  emit combo->activated(position);
}

void choose(QComboBox* combo, const QString& text) {
  const int position = combo->findText(text);
  // A failed ASSERT leaves only this helper, not the calling test: the test goes on with the old
  // item still selected.
  ASSERT_GE(position, 0) << text.toStdString();
  choose(combo, position);
}

class ComSettingsPageTest : public SettingsDialogTest {
 protected:
  CComSettingsPage page;
  CMySheet sheet{""};

  ComSettingsPageTest() {
    // A new page is read-only (mode 1); these tests edit it unless they set the mode back.
    page.m_nMode = 0;
    sheet.AddPage(&page);
  }
  // Runs script against the open sheet and returns the result of DoModal. The scripts close the
  // sheet themselves, through OK or reject.
  int run(const std::function<void()>& script) {
    return runModal(sheet, [&] { return sheet.DoModal(); }, script);
  }
};

// COM1 carries Model 6 with its own settings; what the page never showed must not change.
const char* const kTc600OnCom1 =
    "[COM]\r\nSelected=1\r\nCOM1=Model 6\r\n"
    "[CURRENTSETTINGS_Model 6]\r\nBaudrate=4800\r\nParity=3\r\nDatabits=7\r\nEndmark=CR\r\nStopbits=2\r\n"
    "[CURRENTSETTINGS_Model 8]\r\nBaudrate=2400\r\nParity=2\r\nDatabits=7\r\nEndmark=CRLF\r\nStopbits=1\r\n";

// The keys COM1 and COM2 in [COM] name slots, not ports: COM10 sorts second, so its name goes to
// Portname2 and its instrument to COM2.
TEST_F(ComSettingsPageTest, ListsSlotsSortedAndStoresTheChosenPortOnly) {
  writeIni(std::string(kOstraClassIni) + kTc600OnCom1);
  const std::string model6 = sectionBytes("CURRENTSETTINGS_Model 6");
  const std::string model8 = sectionBytes("CURRENTSETTINGS_Model 8");
  // Without this check, the comparison at the end would also pass if the section were absent both
  // times.
  ASSERT_NE(model6, "<no section>");

  const int result = run([&] {
    EXPECT_EQ(itemsOf(page.m_cbPort), (QStringList{"COM1", "COM10"}));
    EXPECT_EQ(page.m_nPorts, 2);
    // COM1 shows Model 6's own settings, not fixed ones.
    EXPECT_EQ(page.m_cbBaudrate->currentText(), "4800");
    EXPECT_EQ(page.m_cbParity->currentText(), "Odd");
    EXPECT_EQ(page.m_cbEndmark->currentText(), "CR") << "an exact match, not the first item starting with CR";
    EXPECT_EQ(page.m_cbStopbits->currentText(), "2");

    choose(page.m_cbPort, "COM10");
    // m_nPort is the 1-based slot, so the second list position, index 1, reads as 2.
    EXPECT_EQ(page.m_nPort, 2);
    EXPECT_EQ(page.m_cbBaudrate->currentText(), "19200") << "the class defaults";
    EXPECT_EQ(page.m_cbParity->currentText(), "None");
    choose(page.m_cbBaudrate, "9600");
    choose(page.m_cbParity, "Even");
    choose(page.m_cbDatabits, "7");
    sheet.OkButton()->click();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(value("COM", "Selected"), "2");
  EXPECT_EQ(value("COM", "Portname1"), "COM1");
  EXPECT_EQ(value("COM", "Portname2"), "COM10");
  EXPECT_EQ(value("COM", "COM1"), "Model 6");
  EXPECT_EQ(value("COM", "COM2"), "OstraB/D");
  // The script changes baud rate, parity and data bits only; the end mark and stop bits expected
  // here are those the page started COM10 with.
  const struct {
    const char* key;
    const char* value;
  } shown[] = {{"Baudrate", "9600"}, {"Parity", "2"}, {"Databits", "7"}, {"Endmark", "CRLF"}, {"Stopbits", "1"}};
  for (const auto& c : shown) EXPECT_EQ(value("CURRENTSETTINGS_OstraB/D", c.key), c.value) << c.key;
  // Model 6 was shown but not changed, and Model 8 is on no port, so both sections must keep their
  // exact bytes.
  EXPECT_EQ(sectionBytes("CURRENTSETTINGS_Model 6"), model6);
  EXPECT_EQ(sectionBytes("CURRENTSETTINGS_Model 8"), model8);
  EXPECT_TRUE(prompt_.shown().empty());
  // A depth of 0 shows that the library's resources were given back as often as they were made
  // current.
  EXPECT_EQ(platform::strings::ResourceModuleSwitch::depth(), 0);
}

TEST_F(ComSettingsPageTest, CancelWritesNothing) {
  writeIni(std::string(kOstraClassIni) + kTc600OnCom1);
  // The whole file is compared, so even a rewritten line with the same meaning would fail the
  // test.
  const std::string before = suite_.read("Global/ulm.ini");
  const int result = run([&] {
    choose(page.m_cbPort, "COM10");
    choose(page.m_cbBaudrate, "2400");
    sheet.reject();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(suite_.read("Global/ulm.ini"), before);
}

TEST_F(ComSettingsPageTest, ShowingThePageLeavesThePortsLineSettingsAlone) {
  writeIni(std::string(kOstraClassIni) + kTc600OnCom1);
  termios before{};
  ASSERT_EQ(::tcgetattr(com10_.masterFd(), &before), 0);
  // Seven data bits, parity and 1200 baud are set up front. That speed is in neither instrument
  // section and is not the default of 19200, so a page that applied its settings to the line would
  // be noticed.
  before.c_cflag = (before.c_cflag & ~CSIZE) | CS7 | PARENB;
  ASSERT_EQ(::cfsetspeed(&before, B1200), 0);
  ASSERT_EQ(::tcsetattr(com10_.masterFd(), TCSANOW, &before), 0);
  // Read back because tcsetattr succeeds when it could make any of the requested changes; the
  // baseline has to be what the terminal really accepted.
  ASSERT_EQ(::tcgetattr(com10_.masterFd(), &before), 0);
  run([&] {
    // Visits both ports and confirms, so selecting a port, leaving it and storing are all covered.
    choose(page.m_cbPort, "COM10");
    choose(page.m_cbPort, "COM1");
    sheet.OkButton()->click();
  });
  termios after{};
  ASSERT_EQ(::tcgetattr(com10_.masterFd(), &after), 0);
  EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before));
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST_F(ComSettingsPageTest, ASelectionBeyondThePortsFoundIsReportedAndTheFirstPortShown) {
  // Only two ports exist, so slot 5 cannot be shown and the page has to fall back to slot 1.
  writeIni(std::string(kOstraClassIni) + "[COM]\r\nSelected=5\r\n");
  run([&] {
    EXPECT_EQ(page.m_nPort, 1);
    EXPECT_EQ(page.m_cbPort->currentText(), "COM1");
    sheet.reject();
  });
  const auto shown = prompt_.shown();
  // Exactly one message: the fallback must not be reported a second time while the page fills its
  // controls.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "An invalid port selection was found (selected port : COM5).\n\nIt is now set by default to COM1, but you can "
            "change this.");
  EXPECT_EQ(shown[0].icon, platform::prompt::Icon::Warning);
  EXPECT_EQ(shown[0].caption, "Error message");
}

TEST_F(ComSettingsPageTest, APortAnotherProcessHoldsKeepsItsSlotAndCannotBeEdited) {
  // The selected slot is the held port itself, so the page opens on it and has to show it locked
  // from the start.
  writeIni(std::string(kOstraClassIni) + "[COM]\r\nSelected=2\r\nCOM2=OstraB/D\r\n");
  ASSERT_TRUE(holdPortInChild("COM10"));
  run([&] {
    EXPECT_EQ(itemsOf(page.m_cbPort), (QStringList{"COM1", "COM10"})) << "the held port keeps slot 2";
    EXPECT_EQ(page.m_cbPort->currentText(), "COM10");
    const QLabel* note = qobject_cast<QLabel*>(page.GetDlgItem(CComSettingsPage::IDC_PORT_HELD));
    ASSERT_NE(note, nullptr);
    // isHidden looks at the note's own state, whereas isVisible would also depend on its parents
    // being shown.
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "In use by another program: its settings cannot be changed.");
    EXPECT_TRUE(sheet.grab().save(QString::fromStdString(testsupport::artifactPath("ulmo-port-held.png"))));
    // These ids are the five value lists and the defaults button. The port list is left out
    // because the user must still be able to move to a free port.
    for (int id : {1029, 1030, 1000, 1031, 1032, 1028}) EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
    EXPECT_TRUE(page.m_cbPort->isEnabled());

    choose(page.m_cbPort, "COM1");
    EXPECT_TRUE(note->isHidden());
    // Choosing a free port has to undo the lock, so the enabled state follows the current port and
    // is not fixed when the page opens.
    for (int id : {1029, 1030, 1000, 1031, 1032, 1028}) EXPECT_TRUE(page.GetDlgItem(id)->isEnabled()) << id;
    sheet.reject();
  });
}

TEST_F(ComSettingsPageTest, ReadOnlyModeLeavesOnlyThePortListEnabled) {
  writeIni(std::string(kOstraClassIni) + kTc600OnCom1);
  page.SetMode(1);
  run([&] {
    EXPECT_TRUE(page.m_cbPort->isEnabled());
    for (int id : {1029, 1030, 1000, 1031, 1032, 1028}) EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
    // The controls are disabled here because of the mode; the note belongs to held ports only and
    // must not appear.
    EXPECT_TRUE(page.GetDlgItem(CComSettingsPage::IDC_PORT_HELD)->isHidden());
    sheet.OkButton()->click();
  });
  // OK on a read-only page still writes the port names, while the instrument's own settings keep
  // their values.
  EXPECT_EQ(value("COM", "Portname2"), "COM10");
  EXPECT_EQ(value("CURRENTSETTINGS_Model 6", "Parity"), "3");
}

TEST_F(ComSettingsPageTest, ParityItemsShowTheNameAndStoreTheCode) {
  writeIni(std::string(kOstraClassIni) + "[COM]\r\nSelected=1\r\nCOM1=OstraB/D\r\n");
  run([&] {
    EXPECT_EQ(itemsOf(page.m_cbParity), (QStringList{"None", "Even", "Odd"}));
    // "Odd" is item 2 of the list but is stored as 3: the code goes into the file, neither the
    // position nor the name.
    choose(page.m_cbParity, "Odd");
    sheet.OkButton()->click();
  });
  EXPECT_EQ(value("CURRENTSETTINGS_OstraB/D", "Parity"), "3");
}

TEST_F(ComSettingsPageTest, WithoutASelectionTheFirstPortCarriesTheClass) {
  writeIni(kOstraClassIni);
  run([&] { sheet.OkButton()->click(); });
  EXPECT_EQ(value("COM", "Selected"), "1");
  EXPECT_EQ(value("COM", "COM1"), "OstraB/D");
  // An empty string means the key is there without a value; a key that was not written reads as
  // "<missing>".
  EXPECT_EQ(value("COM", "COM2"), "") << "every slot found is written, an empty one too";
  EXPECT_EQ(value("COM", "Portname2"), "COM10");
  EXPECT_EQ(value("CURRENTSETTINGS_OstraB/D", "Parity"), "1") << "never the placeholder code 0";
}

TEST_F(ComSettingsPageTest, DefaultsButtonAndMissingDefaults) {
  writeIni(std::string(kOstraClassIni) + kTc600OnCom1);
  run([&] {
    qobject_cast<QPushButton*>(page.GetDlgItem(CComSettingsPage::IDC_DEFAULTS))->click();
    EXPECT_EQ(page.m_cbBaudrate->currentText(), "19200");
    EXPECT_EQ(page.m_cbParity->currentText(), "None");
    // The defaults are spoiled while the page is open, after one successful click, so only the
    // second click meets parity code 0.
    setValue("SETTINGS_OstraB/D", "Parity", "0");
    qobject_cast<QPushButton*>(page.GetDlgItem(CComSettingsPage::IDC_DEFAULTS))->click();
    EXPECT_EQ(page.m_bError, 1);
    sheet.OkButton()->click();
  });
  // A single message is expected: OK after the failed click stays silent and, as the next check
  // shows, writes no port names.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{57713});
  EXPECT_EQ(value("COM", "Portname1"), "<missing>") << "after an error OK stores nothing";
}

TEST_F(ComSettingsPageTest, UnreadableValueListsAreReportedAndNothingIsStored) {
  // This store has settings for the class but does not include kOstraClassIni, so the page cannot
  // fill its value lists.
  writeIni("[SETTINGS_OstraB/D]\r\nBaudrate=19200\r\n[COM]\r\nSelected=1\r\n");
  run([&] { sheet.OkButton()->click(); });
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{57710});
  EXPECT_EQ(value("COM", "Portname1"), "<missing>");
}

TEST_F(ComSettingsPageTest, ClassesGoneSinceStartUpDisableThePortListAndStoreNothing) {
  writeIni(std::string(kOstraClassIni) + kTc600OnCom1);
  // Initialised while the classes are still listed, so that the page, not the start-up, is what
  // finds them gone.
  ASSERT_TRUE(CUlmIni::Initialize());
  setValue("INSTRUMENT_CLASSES", "List", "");  // another program emptied the list since
  run([&] {
    EXPECT_FALSE(page.m_cbPort->isEnabled());
    sheet.OkButton()->click();
  });
  const auto shown = prompt_.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].stringId, 57739u);
  EXPECT_EQ(shown[0].text, "Could not find any valid instrument classes.");
  EXPECT_EQ(shown[0].icon, platform::prompt::Icon::None) << "a plain box, not the warning box";
  EXPECT_EQ(value("COM", "Portname1"), "<missing>");
}

TEST(SettingsWindows, RuntimeClassesAndDynamicCreation) {
  // The caller owns the page CreateObject returns, hence the unique_ptr.
  std::unique_ptr<CComSettingsPage> created(CComSettingsPage::CreateObject());
  // className comes from the meta-object that Q_OBJECT adds; without the macro the page would
  // report its base class here.
  EXPECT_STREQ(created->metaObject()->className(), "CComSettingsPage");
  EXPECT_STREQ(created->metaObject()->superClass()->className(), "CPropertyPageEx");
  EXPECT_EQ(created->templateId(), 165u);
  EXPECT_EQ(created->m_nMode, 1) << "read-only unless the caller says otherwise";
  EXPECT_EQ(created->m_bRefreshPorts, 1);
  EXPECT_EQ(created->m_nPort, -1);
  CMySheet sheet("");
  EXPECT_STREQ(sheet.metaObject()->className(), "CMySheet");
  EXPECT_STREQ(sheet.metaObject()->superClass()->className(), "CPropertySheetEx");
}

TEST(MySheet, TitleAndButtons) {
  // The third caption is the GBK form of the title beside it and checks the conversion; "" and
  // null must both give the default title.
  const struct {
    const char* caption;
    const char* title;
  } cases[] = {{"", "属性表单"}, {nullptr, "属性表单"}, {"\xCD\xA8\xD1\xB6\xC9\xE8\xD6\xC3", "通讯设置"}, {"Ports", "Ports"}};
  for (const auto& c : cases) {
    CMySheet sheet(c.caption);
    EXPECT_EQ(sheet.windowTitle().toStdString(), c.title);
    EXPECT_TRUE(sheet.ApplyButton()->isHidden());
    EXPECT_TRUE(sheet.HelpButton()->isHidden());
  }
}

// The software loading program's page: its own class, in a modeless child sheet of one of its
// dialogs, confirmed by that dialog calling the page's OnOK.
class LoaderPage : public CComSettingsPage {
 public:
  // OnOK is protected in the page, so the derived class opens a public way to it, as a confirming
  // dialog would need.
  void ConfirmFromDialog() { OnOK(); }
};

TEST_F(SettingsDialogTest, ADerivedPageInAChildSheetStoresWhenItsHostCallsOnOK) {
  writeIni(std::string(kOstraClassIni) + kTc600OnCom1);
  QDialog host;
  auto* layout = new QVBoxLayout(&host);
  auto* place = new QWidget(&host);
  layout->addWidget(place);
  LoaderPage page;
  page.SetMode(0);
  // A plain CPropertySheetEx, not CMySheet, so the page has to manage without the resource
  // handling that CMySheet adds.
  CPropertySheetEx child;
  child.AddPage(&page);
  // Create returns with the sheet open and no modal loop running, so the checks follow directly
  // instead of inside a script.
  ASSERT_TRUE(child.Create(place));
  host.show();
  EXPECT_EQ(child.parentWidget(), place);
  EXPECT_TRUE(page.isVisible());
  EXPECT_FALSE(child.OkButton()->isVisible()) << "its owner confirms it";
  EXPECT_EQ(page.m_cbBaudrate->currentText(), "4800");
  choose(page.m_cbBaudrate, page.m_cbBaudrate->findText("38400"));
  page.ConfirmFromDialog();
  // Only the baud rate was changed; parity must come back as the 3 it was loaded with.
  EXPECT_EQ(value("CURRENTSETTINGS_Model 6", "Baudrate"), "38400");
  EXPECT_EQ(value("CURRENTSETTINGS_Model 6", "Parity"), "3");
  EXPECT_EQ(value("COM", "Portname2"), "COM10");
  EXPECT_EQ(value("CURRENTSETTINGS_OstraB/D", "Baudrate"), "<missing>") << "COM10 was never shown";
}

// Pixels of the area that differ from its background: drawn text.
int inkIn(const QImage& shot, const QRect& area, QRgb background) {
  // Counts exact colour differences, so softened glyph edges count too; points outside the image
  // are skipped.
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.valid(x, y) && shot.pixel(x, y) != background) ++ink;
  return ink;
}

TEST_F(ComSettingsPageTest, ScreenshotShowsTheChineseTitleAndEnglishPage) {
  writeIni(std::string(kOstraClassIni) + kTc600OnCom1);
  const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  // Without such a font the caption checks below could not pass, and front() needs a list that is
  // not empty.
  ASSERT_FALSE(chinese.isEmpty()) << "no font for Chinese texts";
  CMySheet titled("\xCD\xA8\xD1\xB6\xC9\xE8\xD6\xC3");  // 通讯设置 from the caller's table
  CComSettingsPage shownPage;
  shownPage.m_nMode = 0;
  titled.AddPage(&shownPage);
  runModal(titled, [&] { return titled.DoModal(); }, [&] {
    // Lets pending layout and paint events finish before the sheet is grabbed.
    QApplication::processEvents();
    const QImage body = titled.grab().toImage();
    // Offscreen windows have no frame: the caption bar is drawn above the sheet as the
    // window manager would show it.
    QFont captionFont(chinese.front());
    captionFont.setPointSize(10);
    const int captionHeight = QFontMetrics(captionFont).height() + 10;
    QImage shot(body.width(), body.height() + captionHeight, QImage::Format_RGB32);
    // The same colour is handed to inkIn as the background of the caption, so the two must be
    // changed together.
    shot.fill(QColor(0, 84, 166));
    {
      QPainter painter(&shot);
      painter.setFont(captionFont);
      painter.setPen(Qt::white);
      painter.drawText(QRect(8, 0, body.width() - 16, captionHeight), Qt::AlignVCenter, titled.windowTitle());
      painter.drawImage(0, captionHeight, body);
    }
    const QString path = QString::fromStdString(testsupport::artifactPath("ulmo-communication-settings.png"));
    EXPECT_TRUE(shot.save(path));
    // The checks run on the file as read back, so they cover what was saved. Converting to RGB32
    // gives the pixels the same form as the colours they are compared with.
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), shot.size());

    const int titleWidth = QFontMetrics(captionFont).horizontalAdvance(titled.windowTitle());
    EXPECT_GT(inkIn(saved, QRect(8, 2, titleWidth, captionHeight - 4), QColor(0, 84, 166).rgb()), 40)
        << "the Chinese caption is drawn";
    // Boxes drawn for missing characters would count as ink as well, so each character is also
    // looked up in the font.
    for (const QChar character : titled.windowTitle())
      EXPECT_TRUE(QFontMetrics(captionFont).inFont(character)) << "a glyph, not a box";
    QTabBar* tabs = titled.GetTabControl();
    ASSERT_EQ(tabs->tabText(0), "Communication Settings");
    // The tab's rectangle goes from tab bar to sheet coordinates and then down by the height of
    // the caption drawn above.
    const QRect tab = tabs->tabRect(0).translated(tabs->mapTo(&titled, QPoint(0, 0))).translated(0, captionHeight);
    // Four pixels are cut off each side to keep the tab's border out of the count; the background
    // is sampled two pixels inside its left edge.
    EXPECT_GT(inkIn(saved, tab.adjusted(4, 4, -4, -4), saved.pixel(tab.left() + 2, tab.center().y())), 40);
    QLabel* baud = nullptr;
    // The label has no id among the page's ControlId values, so it is found by its text.
    for (QLabel* label : shownPage.findChildren<QLabel*>())
      if (label->text() == "Baudrate:") baud = label;
    ASSERT_NE(baud, nullptr);
    const QRect label = QRect(baud->mapTo(&titled, QPoint(0, 0)), baud->size()).translated(0, captionHeight);
    EXPECT_GT(inkIn(saved, label, saved.pixel(label.topLeft())), 20) << "the English label is drawn";
    titled.reject();
  });
}

}  // namespace
