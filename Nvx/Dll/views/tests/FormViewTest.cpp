// Form views: the template's style word, the template module, OK and Apply, the initial
// entries of combo and list boxes.

#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/views/NvxFormTemplateStyle.h"
#include "Nvx/Dll/views/NvxFormView.h"
#include "Nvx/Dll/views/NvxScrollView.h"
#include "NvxFormFixtures.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The fixtures are set up in the module once, on the first call, and the tests of this file then
// share one handle.
HINSTANCE Fixtures() {
  static HINSTANCE module = [] {
    HINSTANCE m = platform::ui::resourceModule("NvxFormFixtures");
    NvxFormFixtures(m);
    return m;
  }();
  return module;
}

// A style word going in, the kind of parent, and the whole style word expected back.
struct StyleCase {
  const char* name;
  DWORD style;
  BOOL parentIsDialog;
  DWORD expected;
};

class FormStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(FormStyleTest, DialogsGetDsControlAndFramesLoseIt) {
  const StyleCase& c = GetParam();
  EXPECT_EQ(NvxFormViewTemplateStyle(c.style, c.parentIsDialog), c.expected);
}

// PopupInDialog traced: 0x80C800C4 loses popup, caption and system menu, leaving 0xC4; child and
// clip-siblings add 0x44000000, and the dialog parent adds DS_CONTROL, 0x400, giving 0x440004C4.
// With a frame as parent 0x400 is not added, and is taken away if present, as in
// ControlVisibleInFrame. The visible bit 0x10000000 is kept.
INSTANTIATE_TEST_SUITE_P(
    Styles, FormStyleTest,
    ::testing::Values(StyleCase{"PopupInDialog", 0x80C800C4, TRUE, 0x440004C4},
                      StyleCase{"PopupInFrame", 0x80C800C4, FALSE, 0x440000C4},
                      StyleCase{"ControlVisibleInDialog", 0x10000400, TRUE, 0x54000400},
                      StyleCase{"ControlVisibleInFrame", 0x10000400, FALSE, 0x54000000},
                      StyleCase{"BoxBitsGo", 0x00030000, FALSE, 0x44000000}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset is where the style word starts: byte 0 in a standard template, byte 12 in an extended
// one, after version, signature, help id and extended style.
struct TemplateCase {
  const char* name;
  UINT id;
  BOOL parentIsDialog;
  DWORD expected;
  size_t offset;
};

class FormTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(FormTemplateTest, TheStyleWordOfStandardAndExtendedTemplates) {
  const TemplateCase& c = GetParam();
  const std::vector<std::uint8_t>* bytes = Fixtures()->findResource(platform::ui::ResourceType::Dialog, c.id);
  ASSERT_NE(bytes, nullptr);
  // The fix works in place, so it gets a copy. The module's own bytes stay as they were for other
  // tests and serve as the reference below.
  std::vector<std::uint8_t> copy = *bytes;
  ASSERT_TRUE(NvxFixFormViewTemplate(copy, c.parentIsDialog));
  DWORD style = 0;
  // Copied out bytewise because a byte buffer promises no alignment for a DWORD.
  std::memcpy(&style, copy.data() + c.offset, sizeof style);
  EXPECT_EQ(style, c.expected);
  // Everything after the four style bytes must be unchanged; for an extended template the
  // comparison starts at byte 16.
  EXPECT_EQ(std::memcmp(copy.data() + c.offset + 4, bytes->data() + c.offset + 4, copy.size() - c.offset - 4), 0);
}

// 400: DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU = 0x80C800C0;
// 401: DS_SETFONT | WS_POPUP | WS_CAPTION | WS_BORDER = 0x80C00040.
INSTANTIATE_TEST_SUITE_P(Templates, FormTemplateTest,
                         ::testing::Values(TemplateCase{"StandardInDialog", 400, TRUE, 0x440004C0, 0},
                                           TemplateCase{"StandardInFrame", 400, FALSE, 0x440000C0, 0},
                                           TemplateCase{"ExtendedInDialog", 401, TRUE, 0x44000440, 12},
                                           TemplateCase{"ExtendedInFrame", 401, FALSE, 0x44000040, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormTemplateTest, ATooShortTemplateIsRefused) {
  // The bytes open like an extended template, with version 1 and signature 0xFFFF, but stop long
  // before the style word at byte 12.
  std::vector<std::uint8_t> shortTemplate = {1, 0, 0xFF, 0xFF, 0};
  EXPECT_FALSE(NvxFixFormViewTemplate(shortTemplate, FALSE));
  // An empty buffer has not even a signature to look at and must be refused as well.
  std::vector<std::uint8_t> empty;
  EXPECT_FALSE(NvxFixFormViewTemplate(empty, TRUE));
}

// Lets a test choose the answer of the OK hook, whatever argument the hook is given.
class OkState : public CNvxFormView {
 public:
  using CNvxFormView::CNvxFormView;
  BOOL ok = TRUE;

  BOOL OnEnableOkButton(BOOL) override { return ok; }
};

TEST(FormViewTest, TheTemplateComesFromTheGivenModuleOnly) {
  // Declared before the views, so it is destroyed after them and never deletes a view that lives
  // on the stack.
  QWidget parent;
  // Template 400 exists in the fixtures module, as the second form shows, so a failure here means
  // no other module was searched.
  CNvxFormView view(platform::ui::resourceModule("NvxFormEmptyModule"), 400);
  EXPECT_FALSE(view.Create(0, CRect(0, 0, 300, 200), &parent, 7));
  CNvxFormView form(Fixtures(), 400);
  ASSERT_TRUE(form.Create(0, CRect(0, 0, 300, 200), &parent, 7));
  EXPECT_NE(form.GetDlgItem(1001), nullptr);
  // The parent is a plain widget and not a dialog, so the style comes out without DS_CONTROL.
  EXPECT_EQ(form.Form().style, 0x440000C0u);
  EXPECT_EQ(platform::ui::GetDlgCtrlID(platform::ui::windowHandle(&form)), 7);
  // The lookup starts from a bare QObject pointer. Both sides are CNvxViewExtensions pointers,
  // since a base class may sit at another address than the whole object.
  EXPECT_EQ(CNvxViewExtensions::CastObjectSafe(static_cast<QObject*>(&form)), static_cast<CNvxViewExtensions*>(&form));
}

TEST(FormViewTest, OkAndApplyFollowTheHook) {
  QWidget parent;
  OkState form(Fixtures(), 400);
  ASSERT_TRUE(form.Create(0, CRect(0, 0, 300, 200), &parent, 7));
  form.ok = FALSE;
  // EnableOkButton returns the hook's answer and applies it to both buttons, 1 being IDOK and
  // 12321 ID_APPLY_NOW.
  EXPECT_FALSE(form.EnableOkButton());
  EXPECT_FALSE(form.GetDlgItem(1)->isEnabled());
  EXPECT_FALSE(form.GetDlgItem(12321)->isEnabled());
  form.ok = TRUE;
  EXPECT_TRUE(form.EnableOkButton());
  EXPECT_TRUE(form.GetDlgItem(1)->isEnabled());
}

TEST(FormViewTest, AFormInALibraryDialogLeavesOkToTheDialog) {
  CNvxDialog dialog;
  OkState form(Fixtures(), 401);
  ASSERT_TRUE(form.Create(0, CRect(0, 0, 300, 200), &dialog, 7));
  // Template 401 has 0x40 left after the cleaning; with 0x44000000 and the 0x400 for a dialog
  // parent this makes 0x44000440.
  EXPECT_EQ(form.Form().style, 0x44000440u);
  ASSERT_NE(dialog.GetDlgItem(1), nullptr);
  form.ok = FALSE;
  EXPECT_FALSE(form.EnableOkButton());
  EXPECT_FALSE(dialog.GetDlgItem(1)->isEnabled());
  // The hook's answer goes to the dialog's OK alone; the form's own button stays enabled even
  // while the answer is FALSE.
  EXPECT_TRUE(form.GetDlgItem(1)->isEnabled());
  form.ok = TRUE;
  EXPECT_TRUE(form.EnableOkButton());
  EXPECT_TRUE(dialog.GetDlgItem(1)->isEnabled());
}

struct ScrollCase {
  const char* name;
  CPoint to;
  CPoint expected;
};

class ScrollViewTest : public ::testing::TestWithParam<ScrollCase> {};

// With a total of 300 x 200 and a view of 100 x 80, positions run from 0 to 200 across and 0 to
// 120 down. A request for (500, 500) ends at (200, 120), and the child placed at (10, 10) then
// sits at (-190, -110).
TEST_P(ScrollViewTest, PositionsStayInsideTheTotalSize) {
  CNvxScrollView view;
  view.resize(100, 80);
  // The view owns the child as its Qt parent and deletes it.
  auto* child = new QWidget(&view);
  child->setGeometry(10, 10, 20, 20);
  view.SetScrollSizes(CSize(300, 200));
  view.ScrollToPosition(GetParam().to);
  EXPECT_EQ(view.GetScrollPosition().x, GetParam().expected.x);
  EXPECT_EQ(view.GetScrollPosition().y, GetParam().expected.y);
  EXPECT_EQ(child->pos(), QPoint(10 - GetParam().expected.x, 10 - GetParam().expected.y));
}

INSTANTIATE_TEST_SUITE_P(Positions, ScrollViewTest,
                         ::testing::Values(ScrollCase{"Inside", {50, 40}, {50, 40}},
                                           ScrollCase{"PastTheEnd", {500, 500}, {200, 120}},
                                           ScrollCase{"Negative", {-5, -1}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The entries of a combo or list box, in order.
std::vector<std::string> entriesOf(QWidget* control) {
  // A control that is neither a combo nor a list box, or a null pointer, gives an empty vector, so
  // callers must check for the control themselves. The texts are UTF-8.
  std::vector<std::string> entries;
  if (auto* combo = qobject_cast<QComboBox*>(control))
    for (int i = 0; i < combo->count(); ++i) entries.push_back(combo->itemText(i).toStdString());
  if (auto* list = qobject_cast<QListWidget*>(control))
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
  return entries;
}

// Notes the change hooks, which the initial entries must not call.
class InitForm : public CNvxFormView {
 public:
  using CNvxFormView::CNvxFormView;
  // Ids from the three hooks. Create runs after construction is complete, so hook calls made
  // during it would reach these overrides and be noted.
  std::vector<UINT> changes;

 protected:
  void OnComboBoxSelChange(UINT nID) override { changes.push_back(nID); }
  void OnComboBoxEditChange(UINT nID) override { changes.push_back(nID); }
  void OnListBoxSelChange(UINT nID) override { changes.push_back(nID); }
};

struct InitCase {
  const char* name;
  int control;
  std::vector<std::string> entries;
};

// Makes a failing case print its name instead of raw bytes. GoogleTest finds it by
// argument-dependent lookup, so it must stay in the namespace of InitCase.
void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }

class FormInitDataTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(FormInitDataTest, TheInitDataFillsTheCombosAndListsOfTheForm) {
  const InitCase& c = GetParam();
  QWidget parent;
  InitForm form(Fixtures(), 404);
  ASSERT_TRUE(form.Create(0, CRect(0, 0, 300, 200), &parent, 7));
  // Without this check a missing control would pass the EditIsLeftAlone case, because entriesOf
  // gives no entries for null.
  ASSERT_NE(form.GetDlgItem(c.control), nullptr);
  EXPECT_EQ(c.entries, entriesOf(form.GetDlgItem(c.control)));
  // Filling the boxes is not a user's change, so no hook may have been called by the end of
  // Create.
  EXPECT_EQ(std::vector<UINT>{}, form.changes);
}

// The Chinese entry is compared as UTF-8, so this source has to be kept in that encoding.
INSTANTIATE_TEST_SUITE_P(
    Controls, FormInitDataTest,
    ::testing::Values(InitCase{"DropDownListWithGbk", 1403, {"Prism", "棱镜"}},
                      InitCase{"DropDown", 1404, {"Reflectorless"}},
                      // Both add-string numbers reach the list; a combo's message does not.
                      InitCase{"ListBox", 1405, {"360", "Mini"}},
                      InitCase{"EditIsLeftAlone", 1401, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormViewTest, AFormWithoutInitDataHasEmptyCombos) {
  QWidget parent;
  CNvxFormView form(Fixtures(), 402);
  // Missing init data is no error: creation succeeds and the boxes just start empty, unlike the
  // damaged data in the next test.
  ASSERT_TRUE(form.Create(0, CRect(0, 0, 300, 200), &parent, 7));
  EXPECT_EQ(std::vector<std::string>{}, entriesOf(form.GetDlgItem(1403)));
  EXPECT_EQ(std::vector<std::string>{}, entriesOf(form.GetDlgItem(1405)));
}

TEST(FormViewTest, DamagedInitDataEndsCreationWithNoEntryAdded) {
  QWidget parent;
  CNvxFormView form(Fixtures(), 405);
  EXPECT_FALSE(form.Create(0, CRect(0, 0, 300, 200), &parent, 7));
  // After the failure the form no longer hangs on the parent it was given.
  EXPECT_NE(form.parentWidget(), &parent);
  // The controls can still be reached after the failed Create, which lets the test show that the
  // combo got no entry at all, not even a first one.
  ASSERT_NE(form.GetDlgItem(1403), nullptr);
  EXPECT_EQ(std::vector<std::string>{}, entriesOf(form.GetDlgItem(1403)));
}

}  // namespace
