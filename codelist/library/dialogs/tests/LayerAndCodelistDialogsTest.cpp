// The layer dialog, the code-list property sheet and the interchange export dialog.

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/DlgLayer.h"
#include "codelist/library/dialogs/DlgSaveCodelistToIvra.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "codelist/library/model/tests/ModelFixture.h"
#include "DialogRun.h"
#include "platform/process/LoginName.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace kdrtest;

// Starts each test on the roads list with layer L1 current. The dialogs and the sheet edit the
// manager's current items, so a test that needs a new or different one makes it current before it
// builds the window.
class LayerAndCodelistDialogs : public ModelTest {
 protected:
  std::unique_ptr<CCLObjectManager> manager;

  void SetUp() override {
    manager = makeManager();
    buildRoads(*manager, false);
    manager->SetCurrentLayer("L1");
  }
};

TEST_F(LayerAndCodelistDialogs, LayerNameStopsAtThirtyBytesOfChineseCharacters) {
  CDlgLayer dialog(*manager, nullptr);
  kdrtest::runModal(dialog, [&] {
    CPicEdit* name = dialog.PicEdit(CDlgLayer::IDC_LAYER_NAME);
    ASSERT_NE(name, nullptr);
    // Text already in the field would use up room: the two bytes of L1 would leave 28, enough for
    // 14 characters instead of 15.
    name->clear();
    // Sixteen characters need 32 bytes, two more than a layer name holds, so the last one typed is
    // dropped whole.
    const QString sixteen = QString::fromUtf8("一二三四五六七八九十甲乙丙丁戊己");
    kdrtest::typeText(name, sixteen);
    EXPECT_EQ(name->text(), sixteen.left(15));
    kdrtest::saveShot(dialog, "layer-dialog-chinese.png");
    dialog.OkButton()->click();
  });
  EXPECT_EQ(utf8(manager->GetCurrentLayer()), "一二三四五六七八九十甲乙丙丁戊");
}

TEST_F(LayerAndCodelistDialogs, LayerOkIsDisabledForAnotherLayersNameInAnyCase) {
  CDlgLayer dialog(*manager, nullptr);
  const int result = kdrtest::runModal(dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), "Layer attribute");
    CPicEdit* name = dialog.PicEdit(CDlgLayer::IDC_LAYER_NAME);
    ASSERT_NE(name, nullptr);
    // The layer's own name passes in either case, while L2 is refused in either case and with
    // blanks around it. OK therefore tests the trimmed name against the other layers, and an empty
    // name is refused too.
    const struct {
      const char* text;
      bool ok;
    } cases[] = {{"L1", true}, {"l1", true}, {"L2", false}, {"l2", false}, {" L2 ", false}, {"", false}, {"L9", true}};
    for (const auto& c : cases) {
      name->setText(QString::fromLatin1(c.text));
      EXPECT_EQ(dialog.OkButton()->isEnabled(), c.ok) << c.text;
    }
    // A change of case only goes to the model, which refuses it: the dialog stays open.
    name->setText("l1");
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(manager->GetCurrentLayer(), "L1");
    // The dialog that stayed open takes a second try. The blanks around the name are cut before it
    // is stored, so the model gets Rails.
    name->setText(" Rails ");
    dialog.OkButton()->click();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(manager->GetCurrentLayer(), "Rails");
}

TEST_F(LayerAndCodelistDialogs, NewLayerCaption) {
  // A layer with an empty name, made current, is what the dialog shows as a new one. OK starts
  // disabled because the empty name is not valid.
  manager->AddLayer("");
  manager->SetCurrentLayer("");
  CDlgLayer dialog(*manager, nullptr);
  kdrtest::runModal(dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), "New Layer");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.EndDialog(platform::ui::IDCANCEL);
  });
}

TEST_F(LayerAndCodelistDialogs, CodelistSheetAppliesNameAndAuthorTogetherOrNotAtAll) {
  // Gives the author a known old value, so the refused OK below can be seen to leave it in place.
  manager->UpdateCurrentCodelistAuthor("Surveyor");
  CPSCodelist sheet(*manager, nullptr);
  const int result = kdrtest::runModal(sheet, [&] {
    EXPECT_EQ(sheet.windowTitle(), "Code block attribute");
    CPPCodelistGeneral& general = sheet.GetPPCodelistGeneral();
    CPicEdit* name = general.PicEdit(CPPCodelistGeneral::IDC_NAME);
    CPicEdit* author = general.PicEdit(CPPCodelistGeneral::IDC_AUTHOR);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(author, nullptr);
    EXPECT_EQ(author->text(), "Surveyor");
    // Streets would be accepted by itself. Finding Roads in the model after the first OK shows
    // that a bad author holds back the good name as well.
    name->setText("Streets");
    // An author the model cannot store (31 bytes): neither is applied, the sheet stays.
    author->setText(QString(31, QLatin1Char('a')));
    sheet.OkButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(manager->GetCurrentCodelist(), "Roads");
    EXPECT_EQ(manager->GetCurrentCodelistAuthor(), "Surveyor");
    // The name is not typed again: the sheet still holds Streets from the refused try, so the
    // second OK stores both values.
    author->setText("Mapper");
    sheet.OkButton()->click();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(manager->GetCurrentCodelist(), "Streets");
  EXPECT_EQ(manager->GetCurrentCodelistAuthor(), "Mapper");
}

TEST_F(LayerAndCodelistDialogs, CodelistSheetRefusesInvalidAndTakenNames) {
  manager->AddCodelist("Rivers");
  // Roads has to be the current list, so that the sheet edits it and Rivers is the name it can
  // collide with.
  manager->SetCurrentCodelist("Roads");
  CPSCodelist sheet(*manager, nullptr);
  kdrtest::runModal(sheet, [&] {
    CPicEdit* name = sheet.GetPPCodelistGeneral().PicEdit(CPPCodelistGeneral::IDC_NAME);
    ASSERT_NE(name, nullptr);
    // The list's own name passes in any case, but rivers is refused although the other list is
    // spelt Rivers. The characters ; ? and | are not allowed in a name.
    const struct {
      const char* text;
      bool ok;
    } cases[] = {{"Roads", true}, {"ROADS", true}, {"rivers", false}, {"a;b", false}, {"a?", false},
                 {"a|b", false},   {"", false},     {"Lanes", true}};
    for (const auto& c : cases) {
      name->setText(QString::fromLatin1(c.text));
      EXPECT_EQ(sheet.OkButton()->isEnabled(), c.ok) << c.text;
    }
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
  // Typing changes just the field. The model keeps its name because the sheet was cancelled after
  // the last, valid text.
  EXPECT_EQ(manager->GetCurrentCodelist(), "Roads");
}

TEST_F(LayerAndCodelistDialogs, NewCodelistShowsTheLoginNameAndAReadOnlyDirectory) {
  manager->AddCodelist("");
  manager->SetCurrentCodelist("");
  CPSCodelist sheet(*manager, nullptr);
  kdrtest::runModal(sheet, [&] {
    EXPECT_EQ(sheet.windowTitle(), "New code block");
    CPicEdit* author = sheet.GetPPCodelistGeneral().PicEdit(CPPCodelistGeneral::IDC_AUTHOR);
    ASSERT_NE(author, nullptr);
    // Compared with a fresh call instead of a fixed text, so the test holds under any account.
    EXPECT_EQ(author->text().toStdString(), platform::process::loginName());
    // Pages count from 0, so this shows the second page before its directory field is looked up.
    sheet.SetActivePage(1);
    CPicEdit* directory = sheet.GetPPCodelistExtended().PicEdit(CPPCodelistExtended::IDC_DIRECTORY);
    ASSERT_NE(directory, nullptr);
    EXPECT_TRUE(directory->isReadOnly());
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
}

TEST(IvraExportDialog, AFilterWithoutIvrGivesWayToTheBuiltInOne) {
  EXPECT_EQ(CDlgSaveCodelistToIvra::FilterFor("Ivra file *.ivr|*.ivr||"), "Ivra file *.ivr|*.ivr||");
  EXPECT_EQ(CDlgSaveCodelistToIvra::FilterFor("Text *.txt|*.txt||"), "Ivra files *.ivr|*.ivr|All files *.*|*.*||");
  EXPECT_EQ(CDlgSaveCodelistToIvra::FilterFor(""), "Ivra files *.ivr|*.ivr|All files *.*|*.*||");
  EXPECT_EQ(CDlgSaveCodelistToIvra::FilterFor("IVRA *.IVR|*.IVR||"), "IVRA *.IVR|*.IVR||");
}

TEST(IvraExportDialog, TitleExtensionAndFileName) {
  // Nothing is shown here: the constructor alone fills m_ofn, so the values can be read at once.
  CDlgSaveCodelistToIvra dialog(204, nullptr, "Roads", 61284);
  EXPECT_EQ(dialog.m_ofn.lpstrTitle, "Save as Ivra file");
  EXPECT_EQ(dialog.m_ofn.lpstrDefExt, "ivr");
  EXPECT_EQ(dialog.m_ofn.lpstrFilter, "Ivra file *.ivr|*.ivr||");
  // The flags are tested bit by bit, so others may be set beside them.
  EXPECT_TRUE(dialog.m_ofn.Flags & CCustomFileDialog::OFN_OVERWRITEPROMPT);
  EXPECT_TRUE(dialog.m_ofn.Flags & CCustomFileDialog::OFN_PATHMUSTEXIST);
}

}  // namespace
