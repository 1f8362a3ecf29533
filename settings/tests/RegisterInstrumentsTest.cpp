// The registration dialog over a temporary ulm.ini: the fixture's instruments Model 6, Model 8,
// Vint600/800 and Levra.

#include "platform/ui/MessageBoxType.h"
#include "settings/dialogs/RegisterInstruments.h"
#include "settings/tests/DialogTestHost.h"

#include "platform/strings/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// Makes OnNeedText callable from the tests and finds buttons by control id. button gives null when
// the id belongs to no push button.
class RegisterDialog : public CRegisterInstruments {
 public:
  using CRegisterInstruments::CRegisterInstruments;
  using CRegisterInstruments::OnNeedText;
  QPushButton* button(int id) const { return qobject_cast<QPushButton*>(GetDlgItem(id)); }
};

QStringList itemsOf(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

class RegisterInstrumentsTest : public SettingsDialogTest {
 protected:
  // The order matters: the file is written, the store loads it, and only then is the dialog built
  // on that store. com is appended as it stands, so it has to bring its own section header.
  void open(const std::string& inUse, const std::string& com = "", int needOne = 0) {
    writeIni("[INSTRUMENTS_IN_USE]\r\nList=" + inUse + "\r\n" + com);
    ASSERT_TRUE(CUlmIni::Initialize());
    dialog_ = std::make_unique<RegisterDialog>(needOne);
  }
  // Needs a successful open before it, since it dereferences dialog_. The dialog outlives the
  // call, so a test can still look at it afterwards.
  int run(const std::function<void(RegisterDialog&)>& script) {
    RegisterDialog& dialog = *dialog_;
    return runModal(dialog, [&] { return dialog.DoModal(); }, [&] { script(dialog); });
  }
  std::unique_ptr<RegisterDialog> dialog_;
};

// COM1 maps Model 8, the middle entry, so this shows that the instruments on both sides of it are
// moved and that it alone stays.
TEST_F(RegisterInstrumentsTest, RemoveAllStopsAtTheMappedInstrumentAndMovesTheOthers) {
  open("Model 6,Model 8,Levra", "[COM]\r\nCOM1=Model 8\r\n");
  const int result = run([](RegisterDialog& dialog) {
    EXPECT_EQ(itemsOf(dialog.m_lbAvailable), (QStringList{"Vint600/800"}));
    EXPECT_EQ(itemsOf(dialog.m_lbInstalled), (QStringList{"Model 6", "Model 8", "Levra"}));
    dialog.button(CRegisterInstruments::IDC_REMOVE_ALL)->click();
    EXPECT_EQ(itemsOf(dialog.m_lbInstalled), (QStringList{"Model 8"}));
    // Moved instruments go to the end of the list in their old order: Model 6 and Levra follow
    // Vint600/800.
    EXPECT_EQ(itemsOf(dialog.m_lbAvailable), (QStringList{"Vint600/800", "Model 6", "Levra"}));
    EXPECT_FALSE(dialog.button(CRegisterInstruments::IDC_REMOVE_ALL)->isEnabled());
    dialog.OkButton()->click();
  });
  EXPECT_EQ(result, IDOK);
  // Three instruments were processed but one is mapped, so the warning appears once.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{57719});
  EXPECT_EQ(prompt_.shown()[0].text,
            "You can not remove a currently mapped instrument. \n If you want to remove this instrument, please "
            "deselect it before in the \n COM settings dialog.");
  EXPECT_EQ(value("INSTRUMENTS_IN_USE", "List"), "Model 8");
}

// With the mapped entry at the front, the removal has to step over it to reach Model 8. A pass
// that kept retrying the first entry would repeat the message or never finish.
TEST_F(RegisterInstrumentsTest, TheMappedInstrumentFirstInTheListShowsOneMessage) {
  open("Model 6,Model 8", "[COM]\r\nCOM1=Model 6\r\n");
  run([](RegisterDialog& dialog) {
    dialog.button(CRegisterInstruments::IDC_REMOVE_ALL)->click();
    EXPECT_EQ(itemsOf(dialog.m_lbInstalled), (QStringList{"Model 6"}));
    EXPECT_EQ(dialog.m_bSkipped, 1);
    dialog.reject();
  });
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{57719});
}

// ADD_ALL changes the lists on screen only. The whole file is compared byte for byte, so a rewrite
// with equal values but another layout would fail as well.
TEST_F(RegisterInstrumentsTest, CancelWritesNothing) {
  open("Model 6");
  const std::string before = suite_.read("Global/ulm.ini");
  const int result = run([](RegisterDialog& dialog) {
    dialog.button(CRegisterInstruments::IDC_ADD_ALL)->click();
    EXPECT_EQ(itemsOf(dialog.m_lbInstalled), (QStringList{"Model 6", "Model 8", "Vint600/800", "Levra"}));
    dialog.CancelButton()->click();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(suite_.read("Global/ulm.ini"), before);
}

TEST_F(RegisterInstrumentsTest, MovesByButtonsAndDoubleClicks) {
  open("Unknown9");
  const int result = run([](RegisterDialog& dialog) {
    // An in-use instrument the store does not know is shown on the right only.
    EXPECT_EQ(itemsOf(dialog.m_lbAvailable), (QStringList{"Model 6", "Model 8", "Vint600/800", "Levra"}));
    EXPECT_EQ(itemsOf(dialog.m_lbInstalled), (QStringList{"Unknown9"}));
    // REMOVE_ALL is disabled with one installed entry and enabled below, once Model 8 makes it
    // two.
    EXPECT_FALSE(dialog.button(CRegisterInstruments::IDC_REMOVE_ALL)->isEnabled());
    EXPECT_TRUE(dialog.button(CRegisterInstruments::IDC_ADD_ALL)->isEnabled());

    // Row 1 is Model 8. After it leaves, the selection falls back to row 0, Model 6.
    dialog.m_lbAvailable->setCurrentRow(1);
    dialog.button(CRegisterInstruments::IDC_ADD)->click();
    EXPECT_EQ(itemsOf(dialog.m_lbInstalled), (QStringList{"Unknown9", "Model 8"}));
    EXPECT_EQ(dialog.m_lbAvailable->currentItem()->text(), "Model 6") << "the entry before the one moved";
    EXPECT_TRUE(dialog.button(CRegisterInstruments::IDC_REMOVE_ALL)->isEnabled());

    // The signal carries item 0, Unknown9, yet Model 8 is what moves: the handler goes by the
    // list's selection and ignores the item passed.
    emit dialog.m_lbInstalled->itemDoubleClicked(dialog.m_lbInstalled->item(0));  // selected: Model 8
    EXPECT_EQ(itemsOf(dialog.m_lbInstalled), (QStringList{"Unknown9"}));
    // Unknown9 is now the only entry, so it is selected explicitly. Removing it empties the list,
    // which then becomes disabled.
    dialog.m_lbInstalled->setCurrentRow(0);
    emit dialog.m_lbInstalled->itemDoubleClicked(dialog.m_lbInstalled->item(0));
    EXPECT_EQ(dialog.m_lbInstalled->count(), 0);
    EXPECT_FALSE(dialog.m_lbInstalled->isEnabled());
    // Returned instruments are appended and not sorted back, so Model 8 no longer stands in second
    // place. Unknown9 is now offered too, although the store does not know it.
    EXPECT_EQ(itemsOf(dialog.m_lbAvailable), (QStringList{"Model 6", "Vint600/800", "Levra", "Model 8", "Unknown9"}));

    // Row 2 of the list above is Levra, which becomes the only installed instrument and so the
    // only one written on OK.
    dialog.m_lbAvailable->setCurrentRow(2);
    emit dialog.m_lbAvailable->itemDoubleClicked(dialog.m_lbAvailable->item(2));
    dialog.OkButton()->click();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_EQ(value("INSTRUMENTS_IN_USE", "List"), "Levra");
}

// With needOne set, OK follows the installed list: disabled while it is empty, enabled after one
// add, disabled again after the remove.
TEST_F(RegisterInstrumentsTest, NeedOneKeepsConfirmForAtLeastOneInstrument) {
  writeIni();
  ASSERT_TRUE(CUlmIni::Initialize());
  RegisterDialog dialog(1);
  runModal(dialog, [&] { return dialog.DoModal(); }, [&] {
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    // No row is selected by the script, so both clicks rely on the dialog having selected an entry
    // itself.
    dialog.button(CRegisterInstruments::IDC_ADD)->click();
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.button(CRegisterInstruments::IDC_REMOVE)->click();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.reject();
  });
}

TEST_F(RegisterInstrumentsTest, ToolTipsComeFromTheLibrarysTexts) {
  open("Model 6");
  run([](RegisterDialog& dialog) {
    const struct {
      int control;
      const char* text;
    } cases[] = {
        {1059, "Install a new instrument"},
        {1060, "De-install an instrument"},
        {1061, "All available Terrak devices"},
        {1062, "Install all instruments at once"},
        {1063, "De-install all currently installed instruments."},
        {57703, "All currently installed devices"},
    };
    // Each text is checked twice, as the answer of OnNeedText and as the tooltip set on the
    // control, so the two cannot drift apart.
    for (const auto& c : cases) {
      std::string text;
      EXPECT_TRUE(dialog.OnNeedText(c.control, text)) << c.control;
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(dialog.GetDlgItem(c.control)->toolTip().toStdString(), c.text);
    }
    // An id without a text returns false and must leave the caller's string untouched.
    std::string none = "unchanged";
    EXPECT_FALSE(dialog.OnNeedText(1, none));
    EXPECT_EQ(none, "unchanged");
    dialog.reject();
  });
}

TEST_F(RegisterInstrumentsTest, AStoreThatCannotBeWrittenIsReportedAndTheDialogCancelled) {
  open("Model 6");
  const std::string before = suite_.read("Global/ulm.ini");
  const int result = run([&](RegisterDialog& dialog) {
    dialog.button(CRegisterInstruments::IDC_ADD)->click();
    // A full disk: the store's atomic rewrite of ulm.ini cannot be written.
    testsupport::FileSizeLimit full(before.size() / 2);
    // The limit is half the file's present size, so a complete rewrite cannot fit. It lasts until
    // the script returns and therefore covers the OK click.
    ASSERT_TRUE(full.ok());
    dialog.OkButton()->click();
  });
  // OK was clicked, but the failed save turns the result into a cancel, and the old file survives
  // whole.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{57710});
  EXPECT_EQ(suite_.read("Global/ulm.ini"), before);
}

// The host program's module is current before the dialog opens. The dialog switches to the
// library's for as long as it is shown, the warning switches once more inside that, and both have
// to be undone at the end.
TEST_F(RegisterInstrumentsTest, RunsWithTheLibrarysTextsAndWarnsUnderTheProgramsTitle) {
  open("Model 6", "[COM]\r\nCOM1=Model 6\r\n");
  platform::strings::setCurrentModule("HostProgram");
  platform::ui::Application program("HostProgram");
  platform::ui::MainFrame frame(0, false);
  frame.setWindowTitle(QStringLiteral("Vexa - 通讯"));
  program.SetMainWnd(&frame);
  run([](RegisterDialog& dialog) {
    EXPECT_EQ(platform::strings::currentModule(), "Ulmo32v10");
    dialog.button(CRegisterInstruments::IDC_REMOVE)->click();
    EXPECT_EQ(platform::strings::currentModule(), "Ulmo32v10") << "the message's switch is nested";
    dialog.reject();
  });
  EXPECT_EQ(platform::strings::currentModule(), "HostProgram");
  EXPECT_EQ(platform::strings::ResourceModuleSwitch::depth(), 0);
  // Model 6 is mapped to COM1, so the REMOVE click raises exactly one warning, captioned with the
  // main window's title.
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].caption, "Vexa - 通讯");
  // frame is destroyed before program because it was declared later, so the pointer is cleared
  // while it is still valid.
  program.SetMainWnd(nullptr);
}

// Names are decoded for display, but saving must return the bytes that were read. The damaged name
// proves it, since converting it to text and back could not restore it.
TEST_F(RegisterInstrumentsTest, ChineseAndDamagedNamesGoBackByteForByte) {
  const std::string chinese = "\xC8\xAB\xD5\xBE\xD2\xC7";  // 全站仪 in GBK
  const std::string damaged = "TC\xFF\xFE";                     // no GBK text
  open("Model 6," + chinese + "," + damaged);
  run([](RegisterDialog& dialog) {
    // A failed assertion leaves only this lambda. runModal then finds the window open and closes
    // it.
    ASSERT_EQ(dialog.m_lbInstalled->count(), 3);
    EXPECT_EQ(dialog.m_lbInstalled->item(1)->text(), QStringLiteral("全站仪"));
    dialog.m_lbInstalled->setCurrentRow(0);
    dialog.button(CRegisterInstruments::IDC_REMOVE)->click();
    dialog.OkButton()->click();
  });
  // Removing Model 6 forces a new list to be written, so this is the saved value and not the
  // untouched original.
  EXPECT_EQ(value("INSTRUMENTS_IN_USE", "List"), chinese + "," + damaged);
}

}  // namespace
