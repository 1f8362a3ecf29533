// The parts of the library sheet and page around validation: the dialog document handed
// to the pages, the sheet's toolbar and free control ids, the caption's help button,
// change notifications and inherited shortcuts on a page, form views in a page's checks,
// and pages taken out of a shown sheet.
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/dialogs/NvxDlgToolBar.h"
#include "Nvx/Dll/tests/PictureFixtures.h"
#include "PropSheetFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

namespace {

namespace ui = platform::ui;
using nvxtest::FieldPage;
using nvxtest::runShown;

// A page that records the change notifications it is given.
class NotifiedPage : public FieldPage {
 public:
  // The field holds "x", so this page never greys OK, and the null log makes OnApply() record
  // nothing.
  NotifiedPage() : FieldPage("notified", "x", nullptr) {}
  // Each handler appends its kind and the control id, such as "combo sel 1201", and does not call
  // the base handler, so calls holds exactly what the page dispatched, in order.
  void OnComboBoxSelChange(UINT id) override { calls.push_back("combo sel " + std::to_string(id)); }
  void OnComboBoxEditChange(UINT id) override { calls.push_back("combo edit " + std::to_string(id)); }
  void OnListBoxSelChange(UINT id) override { calls.push_back("list sel " + std::to_string(id)); }
  std::vector<std::string> calls;
};

// The document reaches pages by two paths: SetDialogDocument() passes it to the pages already
// added, AddPage() to one that comes later. The sheet never runs here, so neither path needs a
// window. Both pages are declared before the sheet and so outlive it.
TEST(PropSheetDocument, EveryLibraryPageGetsTheSheetsDocumentAlsoWhenAddedLater) {
  FieldPage first("first", "x", nullptr);
  FieldPage later("later", "x", nullptr);
  CNvxPropSheet sheet;
  sheet.AddPage(&first);
  CNvxPtrSmart<CNvxDocument> document(new CNvxDocument);
  sheet.SetDialogDocument(document);
  EXPECT_EQ(sheet.GetDialogDocument(), document);
  EXPECT_EQ(first.GetDialogDocument(), document);
  sheet.AddPage(&later);
  EXPECT_EQ(later.GetDialogDocument(), document) << "a page added afterwards";
  CNvxPtrSmart<CNvxDocument> other(new CNvxDocument);
  sheet.SetDialogDocument(other);
  EXPECT_EQ(first.GetDialogDocument(), other);
  EXPECT_EQ(later.GetDialogDocument(), other);
  sheet.UnsetDialogDocument();
  EXPECT_TRUE(sheet.GetDialogDocument().IsEmpty());
  EXPECT_TRUE(first.GetDialogDocument().IsEmpty());
  EXPECT_TRUE(later.GetDialogDocument().IsEmpty());
}

// Toolbar 400: {10, separator, 11} over a 32 x 15 strip.
HINSTANCE toolbarModule() {
  // The static initialiser runs once, so the resources are added to the module a single time
  // although the test asks for it twice.
  static HINSTANCE module = [] {
    HINSTANCE m = ui::resourceModule("NvxPropSheetTestToolbar");
    m->addResource(ui::ResourceType::Toolbar, 400, {1, 0, 16, 0, 15, 0, 3, 0, 10, 0, 0, 0, 11, 0});
    m->addResource(ui::ResourceType::Bitmap, 400, nvxtest::PictureBytes("toolbar-strip-32x15.bmp"));
    return m;
  }();
  return module;
}

TEST(PropSheetToolbar, TheSheetCarriesAToolbarUntilItIsDisabled) {
  FieldPage page("page", "x", nullptr);
  CNvxPropSheet sheet;
  sheet.AddPage(&page);
  EXPECT_FALSE(sheet.IsToolbarEnabled());
  // The module has no toolbar 401, so the call fails but leaves a toolbar object behind. The next
  // call therefore creates toolbar 400 on a sheet that already counts as having a toolbar.
  EXPECT_FALSE(sheet.CreateToolbar(toolbarModule(), 401, 900)) << "no such toolbar";
  EXPECT_TRUE(sheet.IsToolbarEnabled()) << "the toolbar object is made even so";
  ASSERT_TRUE(sheet.CreateToolbar(toolbarModule(), 400, 900));
  ASSERT_NE(sheet.GetToolbar(), nullptr);
  QToolBar* bar = sheet.GetToolbar()->GetToolbarCtrl();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(sheet.isAncestorOf(bar));
  EXPECT_NE(sheet.GetToolbar()->ButtonOf(11), nullptr);
  // Disabling drops the toolbar from the sheet: GetToolbar() is null afterwards, so bar is not
  // used past this point.
  sheet.EnableToolbar(FALSE);
  EXPECT_FALSE(sheet.IsToolbarEnabled());
  EXPECT_EQ(sheet.GetToolbar(), nullptr);
}

TEST(PropSheetTooltips, MovingTheSheetHidesAPagesTooltip) {
  FieldPage page("page", "", nullptr);
  CNvxPropSheet sheet;
  sheet.AddPage(&page);
  runShown(sheet, [&] {
    page.ShowTextAt(ui::windowHandle(page.edit()), "hint");
    // Without this check the last expectation would also hold for a tooltip that had never
    // appeared.
    ASSERT_TRUE(page.Tooltip().IsTooltipVisible());
    // The target is relative to the current position, so the sheet really moves wherever it was
    // placed; the events are then processed before the tooltip is looked at.
    sheet.move(sheet.pos() + QPoint(40, 30));
    QApplication::processEvents();
    EXPECT_FALSE(page.Tooltip().IsTooltipVisible());
  });
}

// If the first free id is 1000, the new child takes 1000 and the next answer must be 1001. The
// child belongs to the sheet through its Qt parent.
TEST(PropSheetIds, TheNextFreeIdSkipsTheSheetsOwnChildren) {
  CNvxPropSheet sheet;
  const UINT first = sheet.GetNextFreeDlgItemID();
  EXPECT_GE(first, 1000u);
  auto* taken = new QWidget(&sheet);
  ui::SetDlgCtrlID(ui::windowHandle(taken), static_cast<int>(first));
  EXPECT_EQ(sheet.GetNextFreeDlgItemID(), first + 1);
}

struct HelpCase {
  BOOL removeHelpButton;
  UINT hitTest;        // where the caption was pressed before F1
  DWORD expectedData;  // what the help app is asked for
  UINT expectedCommand;
};

class PropSheetContextHelp : public testing::TestWithParam<HelpCase> {};

// A press on the caption's help button sets a state in the sheet, and the next WM_HELP on a page
// reads and clears it. With the state set, the request is a popup for the context id in HELPINFO;
// without it, the page's own help id is asked for.
TEST_P(PropSheetContextHelp, TheCaptionsHelpButtonMakesTheNextRequestAPopup) {
  const HelpCase c = GetParam();
  // Help requests made during the test are recorded here as pairs of data and command.
  nvxtest::RecordingHelpPort help;
  FieldPage page("page", "x", nullptr);
  CNvxPropSheet sheet;
  sheet.AddPage(&page);
  // This has to come before the run, as the flag is fixed once the sheet is shown; the opposite
  // call inside the body must change nothing.
  sheet.RemoveContextHelpButton(c.removeHelpButton);
  runShown(sheet, [&] {
    EXPECT_EQ(sheet.windowFlags().testFlag(Qt::WindowContextHelpButtonHint), !c.removeHelpButton);
    sheet.RemoveContextHelpButton(!c.removeHelpButton);
    EXPECT_EQ(sheet.HasContextHelpButton(), !c.removeHelpButton) << "only before the run";
    page.SetHelpID(100);
    ui::SendMessage(sheet.SheetWnd()->GetSafeHwnd(), WM_NCLBUTTONDOWN, c.hitTest, 0);
    EXPECT_EQ(sheet.HelpState(), c.hitTest == static_cast<UINT>(HTHELP));
    HELPINFO info;
    // Only the popup case uses this id. The others expect the page's help id on top of the
    // resource base: 0x20000 + 100 = 0x20064.
    info.dwContextId = 4711;
    ui::SendMessage(page.PageWnd()->GetSafeHwnd(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    // An assertion, not an expectation, because back() on an empty list would be undefined.
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests.back(), std::make_pair(c.expectedData, c.expectedCommand));
    EXPECT_FALSE(sheet.HelpState()) << "the request clears it";
  });
}

constexpr UINT kCaptionHit = 2;  // HTCAPTION

// The last two rows expect the same request: having the button makes no difference until it is
// pressed.
INSTANTIATE_TEST_SUITE_P(PropSheet, PropSheetContextHelp,
                         testing::Values(HelpCase{FALSE, HTHELP, 4711, HELP_CONTEXTPOPUP},
                                         HelpCase{FALSE, kCaptionHit, 0x20064, HELP_CONTEXT},
                                         HelpCase{TRUE, kCaptionHit, 0x20064, HELP_CONTEXT}));

struct NotificationCase {
  const char* control;  // "combo", "list" or "edit"
  WORD code;
  const char* expected;  // the handler's record, "" for none
};

class PageNotifications : public testing::TestWithParam<NotificationCase> {};

// The message carries the id and code in wParam and the control's window in lParam. The same code
// means different things to different controls, so the page has to find the kind from the window
// before it picks a handler.
TEST_P(PageNotifications, ReachTheHandlerOfTheControlsKind) {
  const NotificationCase c = GetParam();
  NotifiedPage page;
  CNvxPropSheet sheet;
  sheet.AddPage(&page);
  runShown(sheet, [&] {
    QWidget* area = page.TemplateArea();
    ASSERT_NE(area, nullptr);
    // A new combo or list is owned by the template area; the "edit" case uses the page's existing
    // field instead.
    QWidget* control = std::string(c.control) == "combo"  ? static_cast<QWidget*>(new QComboBox(area))
                       : std::string(c.control) == "list" ? static_cast<QWidget*>(new QListWidget(area))
                                                          : page.edit();
    // The id goes in the low word and the code in the high word: code 5 gives 0x000504B1, where
    // 0x4B1 is 1201. The control itself is never given that id.
    ui::SendMessage(page.PageWnd()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1201u, c.code),
                    reinterpret_cast<LPARAM>(ui::windowHandle(control)));
    // Comparing the whole vector also catches a second, unwanted call. In the other branch front()
    // is evaluated only when the expectation fails, so it never runs on an empty vector.
    if (*c.expected) EXPECT_EQ(page.calls, std::vector<std::string>{c.expected});
    else EXPECT_TRUE(page.calls.empty()) << page.calls.front();
  });
}

// Code 1 is a selection change for a combo and a list alike but nothing for an edit; code 5 is an
// edit change for a combo and nothing for a list.
INSTANTIATE_TEST_SUITE_P(PropSheet, PageNotifications,
                         testing::Values(NotificationCase{"combo", 1, "combo sel 1201"},
                                         NotificationCase{"combo", 5, "combo edit 1201"},
                                         NotificationCase{"combo", 2, ""}, NotificationCase{"list", 1, "list sel 1201"},
                                         NotificationCase{"list", 5, ""}, NotificationCase{"edit", 1, ""}));

class PageAccelerators : public testing::TestWithParam<BOOL> {};

// The shortcut belongs to an action of the main frame, while the key goes to a field in the modal
// sheet. It can only fire if the page passes the key on to the frame's shortcuts.
TEST_P(PageAccelerators, TheMainFramesShortcutWorksOnThePageOnlyWhenAskedFor) {
  ui::Application program("NvxPropSheetHost");
  ui::MainFrame frame(0, false);
  program.SetMainWnd(&frame);
  auto* refresh = new QAction(QStringLiteral("Refresh"), &frame);
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  frame.addAction(refresh);
  int triggered = 0;
  QObject::connect(refresh, &QAction::triggered, [&] { ++triggered; });
  FieldPage page("page", "x", nullptr);
  // Set before the sheet runs; the parameter is both the setting and the expected outcome, one
  // trigger or none.
  page.UseInheritedAccelerators(GetParam());
  CNvxPropSheet sheet;
  sheet.AddPage(&page);
  runShown(sheet, [&] {
    page.edit()->setFocus();
    QTest::keyClick(page.edit(), Qt::Key_F5);
  });
  EXPECT_EQ(triggered, GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(PropSheet, PageAccelerators, testing::Values(TRUE, FALSE));

// A validating form view on a page: its own container over one required field, whose
// empty changes are reported to the window around it.
class FormPart : public QWidget, public INvxDialogFormView {
 public:
  // The window is attached first, because the container reports through it, and the field is
  // attached to its edit before Hook() goes over the controls.
  explicit FormPart(QWidget* parent) : QWidget(parent), edit(new QLineEdit(this)) {
    wnd.SubclassWindow(ui::windowHandle(this));
    field.Attach(edit);
    container.Hook();
  }
  // The proposed state is ignored, so a test can set the view's answer through verdict alone.
  BOOL OnEnableOkButton(BOOL) override { return verdict; }
  CNvxInputControlContainer* GetFormViewContainer() override { return &container; }

  struct Container : CNvxInputControlContainer {
    explicit Container(CWnd* host) : CNvxInputControlContainer(host), host_(host) {}
    void Hook() {
      HookContainer();
      HookAllDlgCtrls();
    }
    // After the base handling, the change is sent on to the parent of the form view's window,
    // which is the page's template area, with the id in wParam and the empty state in lParam.
    // Without it the page would not hear that the field was filled, and OK would stay grey.
    void OnDlgCtrlEmptyChanged(UINT id, int empty) override {
      CNvxInputControlContainer::OnDlgCtrlEmptyChanged(id, empty);
      ui::SendMessage(ui::GetParent(host_->GetSafeHwnd()), WM_NVX_INPUT_CONTROL_EMPTY_CHANGED, id, empty);
    }
    // Not owned; it points to FormPart::wnd.
    CWnd* host_;
  };
  BOOL verdict = TRUE;
  // Must stay declared before container, which takes its address on construction and is destroyed
  // before it.
  CWnd wnd;
  QLineEdit* edit;
  nvxtest::RequiredField field;
  Container container{&wnd};
};

class FormPage : public FieldPage {
 public:
  FormPage() : FieldPage("form", "x", nullptr) {}
  // Null until OnInitDialog() has run; the template area owns it as its Qt parent.
  FormPart* form = nullptr;

 protected:
  // The base runs first, so the form view is added to a page whose template area and own field are
  // already there.
  bool OnInitDialog() override {
    FieldPage::OnInitDialog();
    form = new FormPart(TemplateArea());
    return true;
  }
};

TEST(PropPageFormViews, AFormViewOnAPageTakesPartInItsChecks) {
  FormPage page;
  CNvxPropSheetCV sheet;
  sheet.AddPage(&page);
  runShown(sheet, [&] {
    ASSERT_NE(page.form, nullptr);
    unsigned long value = 0;
    // The page's own field holds "x", so the search can only succeed by going into the form view's
    // container.
    CWnd* empty = page.GetFirstEmptyDlgItem(value);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSafeHwnd(), page.form->field.GetSafeHwnd());
    EXPECT_FALSE(sheet.OkButton()->isEnabled()) << "the form view's field is empty";
    // "bad" is filled but not valid: the search for empty fields now finds nothing, while
    // validation still returns this field. OK becomes enabled all the same, since it follows
    // emptiness and not validity.
    page.form->edit->setText("bad");
    EXPECT_EQ(page.GetFirstEmptyDlgItem(value), nullptr);
    CString message;
    CWnd* invalid = page.ValidateAllDlgCtrls(0, IDOK, value, message);
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->GetSafeHwnd(), page.form->field.GetSafeHwnd());
    EXPECT_EQ(message, "bad value");
    EXPECT_TRUE(sheet.OkButton()->isEnabled()) << "the filled field reached the page";
    page.form->edit->setText("good");
    // The base page's verdict asks the form views on the page.
    EXPECT_TRUE(page.CNvxPropPage::OnEnableOkButton(TRUE));
    page.form->verdict = FALSE;
    // The qualified name bypasses virtual dispatch, so CNvxPropPage's own version answers and not
    // an override in a derived page.
    EXPECT_FALSE(page.CNvxPropPage::OnEnableOkButton(TRUE)) << "the view's own verdict counts";
  });
}

TEST(PropSheetRemovePage, RemovingAndAddingAPageAgainFollowsItsEmptyField) {
  FieldPage first("first", "x", nullptr);
  FieldPage second("second", "", nullptr);
  CNvxPropSheetCV sheet;
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  runShown(sheet, [&] {
    // OK must start disabled, or its being enabled after the removal would prove nothing.
    ASSERT_FALSE(sheet.OkButton()->isEnabled());
    sheet.RemovePage(&second);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_TRUE(sheet.OkButton()->isEnabled()) << "the empty field left with its page";
    sheet.AddPage(&second);
    EXPECT_EQ(sheet.GetActivePage(), &first) << "the new page does not stay in front";
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
    // The edit is fetched from the page again after it was added back, not kept from before the
    // removal.
    second.edit()->setText("filled");
    EXPECT_TRUE(sheet.OkButton()->isEnabled()) << "the page's controls are hooked again";
  });
}

}  // namespace
