// The small dialogs: Save As type switching, Settings, Row, and the File Open dialog's
// template list on a project database.
#include "MirelFixture.h"

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "coordinate-editor/program/MirelBrowseDlg.h"
#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/RowDialog.h"
#include "coordinate-editor/program/SaveAsDialog.h"
#include "coordinate-editor/program/SettingsDialog.h"
#include "coordinate-editor/program/TemplateComboBox.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "coordinate-editor/templates/StoredTemplates.h"
#include "maker/stores/StoreInterfaces.h"
#include "platform/profile/PrivateProfile.h"
#include "tools/testsupport/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

// Pairs of description and pattern, ended by a double bar. The combo box counts the descriptions
// from 0: ASCII is 0, Ivra 1, Tesk-16 2 and Tesk-8 3.
constexpr const char* kFilter =
    "ASCII Files (*.txt)|*.txt|Ivra Files (*.ivr)|*.ivr|Tesk-16 Files (*.tesk)|*.tesk|Tesk-8 Files (*.tesk)|*.tesk||";

QStringList items(QComboBox* combo) {
  QStringList list;
  for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
  return list;
}

TEST_F(MirelTest, SaveAsInModeFourTurnsATextNameIntoAnIvraName) {
  CSaveAsDialog dialog(false, QStringLiteral("txt"), QString(), 0, QString::fromLatin1(kFilter), nullptr, 4);
  QStringList names;
  const bool ran = testsupport::whileModal<CSaveAsDialog>(
      [&](CSaveAsDialog& shown) {
        auto* types = shown.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        shown.SetFileNameField(QStringLiteral("a.txt"));
        types->setCurrentIndex(1);
        // Qt sends activated only when the user picks an entry, not for setCurrentIndex, so the
        // test emits it itself.
        emit types->activated(1);
        names << shown.FileNameField();
        // A name without an extension is left as it is: choosing a type replaces an extension but
        // adds none here.
        shown.SetFileNameField(QStringLiteral("a"));
        types->setCurrentIndex(2);
        emit types->activated(2);
        names << shown.FileNameField();
        shown.reject();
      },
      [&] { dialog.DoModal(); });
  ASSERT_TRUE(ran);
  EXPECT_EQ(names, (QStringList{QStringLiteral("a.ivr"), QStringLiteral("a")}));
}

// After an Ivra file was saved (mode 3) the list offers Tesk-8, Tesk-16 and ASCII: each type
// chosen gives the name its own extension, never the Ivra one, whose points it does not write.
TEST_F(MirelTest, SaveAsAfterAnIvraSaveGivesTheNameTheExtensionOfTheTypeChosen) {
  // The order differs from kFilter: here index 2 is ASCII, and 0 and 1 are the two Tesk types that
  // share an extension.
  constexpr const char* kAfterIvra = "Tesk-8 Files (*.tesk)|*.tesk|Tesk-16 Files (*.tesk)|*.tesk|ASCII Files (*.txt)|*.txt||";
  CSaveAsDialog dialog(false, QStringLiteral("*.ivr"), QString(), 0, QString::fromLatin1(kAfterIvra), nullptr, 3);
  QStringList names;
  const bool ran = testsupport::whileModal<CSaveAsDialog>(
      [&](CSaveAsDialog& shown) {
        auto* types = shown.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        for (const int index : {0, 2, 1}) {
          // The name is set back in each round, so that each type starts from the Ivra extension
          // and not from the result of the round before.
          shown.SetFileNameField(QStringLiteral("高程.ivr"));
          types->setCurrentIndex(index);
          emit types->activated(index);
          names << shown.FileNameField();
        }
        shown.reject();
      },
      [&] { dialog.DoModal(); });
  ASSERT_TRUE(ran);
  EXPECT_EQ(names, (QStringList{QStringLiteral("高程.tesk"), QStringLiteral("高程.txt"), QStringLiteral("高程.tesk")}));
}

TEST_F(MirelTest, SettingsOfferThreePrecisionsAndPreselectTheStoredDecimals) {
  // Five decimals correspond to 0.00001, the last of the three precisions offered.
  mirel::UnitSettings settings{5, mirel::kUnitMetre};
  CSettingsDialog dialog(nullptr, &settings);
  QStringList offered;
  QString selected;
  testsupport::whileModal<CSettingsDialog>(
      [&](CSettingsDialog& shown) {
        offered = items(shown.Precision());
        selected = shown.Precision()->currentText();
        EXPECT_EQ(items(shown.Units()), QStringList{QStringLiteral("m")});
        // Index 1 is 0.0001, so accepting turns 5 decimals into 4, both in the caller's settings
        // and in the stored text.
        shown.Precision()->setCurrentIndex(1);
        shown.accept();
      },
      [&] { EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK); });
  EXPECT_EQ(offered, (QStringList{"0.001", "0.0001", "0.00001"}));
  EXPECT_EQ(selected, QStringLiteral("0.00001"));
  EXPECT_EQ(settings, (mirel::UnitSettings{4, mirel::kUnitMetre}));
  EXPECT_EQ(platform::registry::getProfileString("Units", "Linear", ""), "1/4");

  // Settings without decimals take the stored ones.
  mirel::UnitSettings empty{0, 0};
  CSettingsDialog fresh(nullptr, &empty);
  testsupport::whileModal<CSettingsDialog>(
      [&](CSettingsDialog& shown) {
        selected = shown.Precision()->currentText();
        shown.reject();
      },
      [&] { fresh.DoModal(); });
  // The four decimals were stored by the first dialog's OK, so this half depends on the one above;
  // Cancel leaves them as they are.
  EXPECT_EQ(selected, QStringLiteral("0.0001"));
}

TEST_F(MirelTest, TheRowDialogShowsAndReturnsTheGroups) {
  CRowDialog dialog;
  mirel::ColumnGroups groups;
  // H is switched off so that the test sees the dialog take over the given groups instead of
  // showing its boxes all ticked.
  groups.h = false;
  dialog.SetGroups(groups);
  bool hShown = true;
  testsupport::whileModal<CRowDialog>(
      [&](CRowDialog& shown) {
        // The box is read before anything is changed, since it has to show the group as SetGroups
        // passed it.
        hShown = qobject_cast<QCheckBox*>(shown.GetDlgItem(CRowDialog::IDC_H))->isChecked();
        // The ids run on from the first attribute, so + 7 is the eighth box and comes back as
        // attributes[7].
        qobject_cast<QCheckBox*>(shown.GetDlgItem(CRowDialog::IDC_ATTRIBUTE1 + 7))->setChecked(true);
        qobject_cast<QCheckBox*>(shown.GetDlgItem(CRowDialog::IDC_XY))->setChecked(false);
        shown.accept();
      },
      [&] { EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK); });
  EXPECT_FALSE(hShown);
  EXPECT_FALSE(dialog.Groups().xy);
  EXPECT_TRUE(dialog.Groups().attributes[7]);
  // Nothing touched the code group, so it has to come back on.
  EXPECT_TRUE(dialog.Groups().code);
}

// Template list tests on the project database: templates are stored straight into it, the last
// used name goes into the profile, and FillTemplates() then has to bring both together.
class TemplateListTest : public MirelTest {
 protected:
  TemplateListTest() { mirel::RegisterMenus(); }
  // Gives the database in which the tests store templates and look for them again after the list
  // has deleted some.
  stores::IProjRecordStore& database() {
    auto* project = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
    EXPECT_NE(project, nullptr);
    return *project;
  }
  // Sets the name that the next FillTemplates() tries to preselect; a list already filled has to
  // be filled again to follow it.
  void remember(const std::string& name) {
    platform::profile::writeString("Mirel.INI", "LastUsedData", "LastUsedTemplate", name);
  }
};

TEST_F(TemplateListTest, WithoutStoredTemplatesOnlyNoneIsOfferedAndBothDeletesAreGreyed) {
  CTemplateComboBox list(nullptr);
  list.FillTemplates();
  EXPECT_EQ(items(&list), QStringList{QStringLiteral("<none>")});
  EXPECT_FALSE(list.GetSelectedTemplateName());
  EXPECT_TRUE(list.Menu().Greyed(mirel::ID_DELETE_TEMPLATE));
  EXPECT_TRUE(list.Menu().Greyed(mirel::ID_DELETE_ALL_TEMPLATES));
}

TEST_F(TemplateListTest, AVanishedNamePreselectsTheFirstAndDeletingTheLastSelectsTheNewLast) {
  mirel::StoreTemplate(database(), "Alpha", "a");
  mirel::StoreTemplate(database(), "Beta", "b");
  mirel::StoreTemplate(database(), "Gamma", "c");
  remember("Vanished");
  CTemplateComboBox list(nullptr);
  list.FillTemplates();
  EXPECT_EQ(items(&list), (QStringList{"<none>", "Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(list.currentIndex(), 1);
  EXPECT_FALSE(list.Menu().Greyed(mirel::ID_DELETE_TEMPLATE));

  remember("Beta");
  list.FillTemplates();
  EXPECT_EQ(list.currentIndex(), 2);
  EXPECT_EQ(list.GetSelectedTemplateName(), std::optional<std::string>("Beta"));

  // Gamma is the last of four entries. Once it is gone index 3 no longer exists, and the selection
  // moves to 2, now the last.
  list.setCurrentIndex(3);
  list.OnDeleteTemplate();
  EXPECT_EQ(items(&list), (QStringList{"<none>", "Alpha", "Beta"}));
  EXPECT_EQ(list.currentIndex(), 2);
  EXPECT_FALSE(mirel::IsTemplateStored(database(), "Gamma"));

  list.setCurrentIndex(0);
  EXPECT_TRUE(list.Menu().Greyed(mirel::ID_DELETE_TEMPLATE));
  EXPECT_FALSE(list.Menu().Greyed(mirel::ID_DELETE_ALL_TEMPLATES));
  list.OnDeleteAllTemplates();
  EXPECT_EQ(items(&list), QStringList{QStringLiteral("<none>")});
  // The templates have to be gone from the database too, not just from the list on screen.
  EXPECT_TRUE(mirel::StoredTemplateNames(database()).empty());
}

TEST_F(TemplateListTest, TheListIsEnabledForTheThirdTypeAlone) {
  CMirelBrowseDlg dialog(mirel::IDD_BROWSE, true, nullptr, QStringLiteral("*.tesk"), QString(), 2,
                         QStringLiteral("Tesk file (*.tesk)|*.tesk|all files (*.*)|*.*|ASCII (*.txt)|*.txt||"),
                         nullptr);
  std::vector<bool> enabled;
  testsupport::whileModal<CMirelBrowseDlg>(
      [&](CMirelBrowseDlg& shown) {
        // nFilterIndex counts the types from 1, unlike a combo box index, so 3 is ASCII, the third
        // pair of the filter.
        for (unsigned index : {1u, 2u, 3u}) {
          shown.m_ofn.nFilterIndex = index;
          // Setting the index alone tells the dialog nothing; this call makes it act on the new
          // type.
          shown.OnTypeChange();
          enabled.push_back(shown.TemplateList()->isEnabled() && shown.TemplateLabel()->isEnabled());
        }
        shown.reject();
      },
      [&] { dialog.DoModal(); });
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
}

}  // namespace
