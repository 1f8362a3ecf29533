// Where the keyboard starts in each dialog and sheet of the library, as the dialog manager puts
// it: on the first tab stop of the dialog's template (of the page shown, for a sheet), so that
// a name typed at once lands in the name field and Return does not cancel.

#include "codelist/library/dialogs/DlgCode.h"
#include "codelist/library/dialogs/DlgCodelistType.h"
#include "codelist/library/dialogs/DlgLayer.h"
#include "codelist/library/dialogs/DlgOpenCodelist.h"
#include "codelist/library/dialogs/DlgSaveAsCodelist.h"
#include "codelist/library/dialogs/PPAttributeGeneral.h"
#include "codelist/library/dialogs/PSAttribute.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "codelist/library/dialogs/PSPageSetup.h"
#include "codelist/library/storage/tests/StorageFixture.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/PropertyPage.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using namespace kdrtest;

// One dialog or sheet of the library, made on a manager whose current items its callers chose,
// and the control whose id the keyboard should start on.
struct Opened {
  const char* name;
  // Runs the window modally, calling look with it once it is shown and active; the window is
  // cancelled afterwards.
  std::function<void(CCLObjectManager&, const std::function<void(QWidget& window, QWidget* expected)>&)> run;
};

void PrintTo(const Opened& opened, std::ostream* out) { *out << opened.name; }

// Runs a dialog of the platform (DoModal, EndDialog) and looks at it while it is shown.
template <typename Window>
void lookAtModal(Window& window, const std::function<QWidget*()>& expected,
                 const std::function<void(QWidget&, QWidget*)>& look) {
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    look(window, expected());
    window.EndDialog(platform::ui::IDCANCEL);
  });
  window.DoModal();
}

class FirstFocus : public StorageTest, public ::testing::WithParamInterface<Opened> {
 protected:
  void SetUp() override {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("Terrak\\Gradia");
    manager = newManager();
    buildRoads(*manager, false);
  }
  std::unique_ptr<CCLObjectManager> manager;
};

TEST_P(FirstFocus, TheKeyboardStartsOnTheTemplatesFirstTabStop) {
  bool looked = false;
  GetParam().run(*manager, [&](QWidget& window, QWidget* expected) {
    looked = true;
    ASSERT_NE(expected, nullptr);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(expected, focus) << "the focus is on " << (focus ? focus->metaObject()->className() : "nothing")
                               << " \"" << (focus ? focus->objectName().toStdString() : "") << "\"";
    EXPECT_TRUE(focus != nullptr && window.isAncestorOf(focus));
  });
  EXPECT_TRUE(looked);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FirstFocus,
    ::testing::Values(
        Opened{"NewLayer",
               [](CCLObjectManager& m, const auto& look) {
                 m.AddLayer("");
                 m.SetCurrentLayer("");
                 CDlgLayer dialog(m, nullptr);
                 lookAtModal(dialog, [&] { return dialog.GetDlgItem(CDlgLayer::IDC_LAYER_NAME); }, look);
               }},
        Opened{"LayerProperties",
               [](CCLObjectManager& m, const auto& look) {
                 m.SetCurrentLayer("L1");
                 CDlgLayer dialog(m, nullptr);
                 lookAtModal(dialog, [&] { return dialog.GetDlgItem(CDlgLayer::IDC_LAYER_NAME); }, look);
               }},
        Opened{"NewCode",
               [](CCLObjectManager& m, const auto& look) {
                 m.SetCurrentLayer("L1");
                 m.AddCode("", nullptr);
                 m.SetCurrentCode("");
                 CDlgCode dialog(m, nullptr);
                 lookAtModal(dialog, [&] { return dialog.GetDlgItem(CDlgCode::IDC_CODE_ID); }, look);
               }},
        Opened{"CodelistType",
               [](CCLObjectManager& m, const auto& look) {
                 CDlgCodelistType dialog(&m.GetDefVals(), nullptr);
                 lookAtModal(dialog, [&] { return dialog.GetDlgItem(CDlgCodelistType::IDC_CLASSES); }, look);
               }},
        Opened{"SaveCodelistAs",
               [](CCLObjectManager& m, const auto& look) {
                 m.SetCurrentCodelist("Roads");
                 CDlgSaveAsCodelist dialog(m, nullptr);
                 lookAtModal(dialog, [&] { return dialog.GetDlgItem(CDlgSaveAsCodelist::IDC_NAME); }, look);
               }},
        // Its template leads with OK, off until a list is chosen, and Cancel.
        Opened{"OpenCodelist",
               [](CCLObjectManager&, const auto& look) {
                 CDlgOpenCodelist dialog(nullptr);
                 lookAtModal(dialog, [&] { return dialog.GetDlgItem(platform::ui::IDCANCEL); }, look);
               }},
        Opened{"NewCodeBlock",
               [](CCLObjectManager& m, const auto& look) {
                 m.AddCodelist("");
                 m.SetCurrentCodelist("");
                 CPSCodelist sheet(m, nullptr);
                 lookAtModal(sheet, [&] { return sheet.GetActivePage()->GetDlgItem(CPPCodelistGeneral::IDC_NAME); },
                             look);
               }},
        Opened{"AttributeSheet",
               [](CCLObjectManager& m, const auto& look) {
                 m.SetCurrentLayer("L1");
                 m.SetCurrentCode("1001");
                 m.SetCurrentAttribute("X");
                 CPSAttribute sheet(m, 0, nullptr);
                 lookAtModal(sheet, [&] { return sheet.GetActivePage()->GetDlgItem(CPPAttributeGeneral::IDC_NAME); },
                             look);
               }},
        Opened{"PageSetup",
               [](CCLObjectManager& m, const auto& look) {
                 CPSPageSetup sheet(m);
                 lookAtModal(sheet, [&] { return sheet.GetActivePage()->GetDlgItem(CPPPageSetupMargins::IDC_INCH); },
                             look);
               }}),
    [](const ::testing::TestParamInfo<Opened>& info) { return std::string(info.param.name); });

}  // namespace
