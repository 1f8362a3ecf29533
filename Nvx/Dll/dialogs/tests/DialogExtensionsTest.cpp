// The dialog mix-in on a real dialog: embedded child dialogs, the style of an embedded
// template, the dialog document, ownership of the children, arranging controls, the
// tooltip and its timer, free control ids.
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"

#include "DialogHostFixture.h"
#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "platform/process/Clock.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace nvxtest;
namespace ui = platform::ui;

// Host for the mix-in tests. The using-declarations make three mix-in operations publicly
// callable, and the two counters record how often the document hooks run.
class HostDialog : public CNvxDialog {
 public:
  explicit HostDialog(UINT templateId = kHostTemplate) : CNvxDialog(templateId, nullptr) { AutoDelete(FALSE); }
  using CNvxDialogExtensions::AddItemToArrange;
  using CNvxDialogExtensions::ArrangeItems;
  using CNvxDialogExtensions::RemoveItemToArrange;
  // The base version still has to run after the count, so that the hook's normal work is done as
  // well as observed.
  void OnSetDialogDocument() override {
    ++sets;
    CNvxDialog::OnSetDialogDocument();
  }
  void OnUnsetDialogDocument() override {
    ++unsets;
    CNvxDialog::OnUnsetDialogDocument();
  }
  // Children are embedded while the window is being created, so tests that expect them in place
  // register them and the placeholder id before this call.
  BOOL openModeless() {
    const BOOL made = Create(dialogHostModule(), nullptr);
    QApplication::processEvents();
    return made;
  }
  int sets = 0;
  int unsets = 0;
};

// Measures the placeholder in a second, plain dialog, because a host that embeds children no
// longer has that control once it is open. The geometry is relative to the parent, so it can be
// compared with a child's geometry in another host.
QRect placeholderRect(HostDialog& probe) {
  HostDialog plain;
  EXPECT_TRUE(plain.openModeless());
  return plain.GetDlgItem(kPlaceholder)->geometry();
}

TEST(DialogExtensions, TwoChildrenOfOneTemplateTheFirstShownWithItsDefaultButtonMadePlain) {
  HostDialog host;
  const QRect placeholder = placeholderRect(host);
  // TRUE asks for the children to be placed on the placeholder's rectangle; with FALSE they stay
  // at the origin.
  host.ExchangeChildDialogId(kPlaceholder, TRUE);
  host.AddChildDialog(dialogHostModule(), kChildTemplate);
  host.AddChildDialog(RUNTIME_CLASS(CNvxDialog), dialogHostModule(), kChildTemplate);
  host.AddChildDialog(dialogHostModule(), kSecondChildTemplate);
  ASSERT_TRUE(host.openModeless());
  EXPECT_EQ(nullptr, host.GetDlgItem(kPlaceholder)) << "the placeholder gives way";
  ASSERT_EQ(3u, host.GetChildDialogCount());
  CDialog* first = host.ChildDialog(0, FALSE);
  CDialog* second = host.ChildDialog(1, FALSE);
  EXPECT_EQ(first, host.CurrentChildDialog());
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(second->isVisible());
  // Not being a window of its own shows that the child is embedded in the host instead of floating
  // as a top-level dialog.
  EXPECT_FALSE(first->isWindow());
  EXPECT_EQ(static_cast<QWidget*>(&host), first->parentWidget());
  EXPECT_EQ(placeholder, first->geometry());
  EXPECT_EQ(placeholder, second->geometry());
  for (CDialog* child : {first, second}) {
    auto* measure = qobject_cast<QPushButton*>(child->GetDlgItem(1102));
    ASSERT_NE(nullptr, measure);
    EXPECT_FALSE(measure->isDefault()) << "the host's OK stays the only default button";
  }
  EXPECT_TRUE(qobject_cast<QPushButton*>(host.GetDlgItem(ui::IDOK))->isDefault());
  // The last argument tells how the number is read: TRUE means a template id, FALSE a position.
  // Positions 0 and 1 share kChildTemplate, and the lookup stops at 0.
  EXPECT_EQ(0u, host.ChildDialogIndex(kChildTemplate, TRUE)) << "the first of a template id";
  EXPECT_EQ(2u, host.ChildDialogIndex(kSecondChildTemplate, TRUE));
  // The largest UINT marks "not found", both for position 7 among three children and for the
  // unregistered template id 999.
  EXPECT_EQ(static_cast<UINT>(-1), host.ChildDialogIndex(7, FALSE));
  EXPECT_EQ(static_cast<UINT>(-1), host.ChildDialogIndex(999, TRUE));
}

TEST(DialogExtensions, SwitchingShowsOneChildAtATime) {
  HostDialog host;
  host.ExchangeChildDialogId(kPlaceholder, TRUE);
  host.AddChildDialog(dialogHostModule(), kChildTemplate);
  // The trailing TRUE makes this child the first visible one, so position 1 is shown on opening
  // instead of position 0.
  host.AddChildDialog(dialogHostModule(), kSecondChildTemplate, TRUE);
  ASSERT_TRUE(host.openModeless());
  EXPECT_EQ(host.ChildDialog(1, FALSE), host.CurrentChildDialog()) << "the first-visible mark";
  EXPECT_TRUE(host.SwitchChildDialog(1, FALSE)) << "already visible";
  EXPECT_TRUE(host.ChildDialog(1, FALSE)->isVisible());
  // Found by template id, which leads to position 0. The child shown before is hidden in the same
  // step.
  EXPECT_TRUE(host.SwitchChildDialog(kChildTemplate, TRUE));
  EXPECT_TRUE(host.ChildDialog(0, FALSE)->isVisible());
  EXPECT_FALSE(host.ChildDialog(1, FALSE)->isVisible());
  // Position 5 does not exist among two children. The call reports FALSE and leaves the current
  // child as it was.
  EXPECT_FALSE(host.SwitchChildDialog(5, FALSE));
  EXPECT_EQ(host.ChildDialog(0, FALSE), host.CurrentChildDialog());
}

TEST(DialogExtensions, WithoutPlaceholderOrFirstVisibleNothingIsShown) {
  // No placeholder id was exchanged, so the child is registered but gets no window, and the
  // placeholder control stays in the dialog.
  HostDialog noPlaceholder;
  noPlaceholder.AddChildDialog(dialogHostModule(), kChildTemplate);
  ASSERT_TRUE(noPlaceholder.openModeless());
  EXPECT_EQ(nullptr, noPlaceholder.CurrentChildDialog());
  EXPECT_FALSE(noPlaceholder.ChildDialog(0, FALSE)->IsWindowCreated());
  EXPECT_NE(nullptr, noPlaceholder.GetDlgItem(kPlaceholder));

  HostDialog pastTheEnd;
  pastTheEnd.ExchangeChildDialogId(kPlaceholder, TRUE);
  pastTheEnd.AddChildDialog(dialogHostModule(), kChildTemplate);
  // Position 1 lies just past the single child at 0. The child window is still created, but no
  // child becomes current or visible.
  pastTheEnd.FirstVisibleChildDialog(1);
  ASSERT_TRUE(pastTheEnd.openModeless());
  EXPECT_EQ(nullptr, pastTheEnd.CurrentChildDialog());
  EXPECT_FALSE(pastTheEnd.ChildDialog(0, FALSE)->isVisible());
  EXPECT_TRUE(pastTheEnd.ChildDialog(0, FALSE)->IsWindowCreated());

  HostDialog missingTemplate;
  missingTemplate.ExchangeChildDialogId(kPlaceholder, TRUE);
  // The child's template cannot be found in this module. That must not keep the host itself from
  // opening.
  missingTemplate.AddChildDialog(emptyModule(), kChildTemplate);
  ASSERT_TRUE(missingTemplate.openModeless());
  EXPECT_FALSE(missingTemplate.ChildDialog(0, FALSE)->isVisible());
}

TEST(DialogExtensions, AClassThatMakesNoDialogRegistersNothing) {
  HostDialog host;
  // CNvxDocument has a runtime class but is no dialog, and the next call has no class at all.
  // Neither may leave an empty entry behind, so the count stays 0 even with the first-visible
  // mark.
  host.AddChildDialog(RUNTIME_CLASS(CNvxDocument), dialogHostModule(), kChildTemplate, TRUE);
  host.AddChildDialog(nullptr, dialogHostModule(), kChildTemplate, TRUE);
  EXPECT_EQ(0u, host.GetChildDialogCount());
}

// One row of the table: the style going in, whether the dialog is to become an embedded child or a
// popup, and the style coming out.
struct StyleCase {
  DWORD style;
  BOOL asChild;
  DWORD expected;
};

class EmbeddedStyle : public testing::TestWithParam<StyleCase> {};

// As a child, 0x80C80040 loses the popup bit 0x80000000 and the frame bits 0x00C80000, keeps 0x40
// and gains 0x44000400, which gives 0x44000440. As a popup, 0x10C80040 keeps its frame and gains
// only 0x80000000, which gives 0x90C80040.
TEST_P(EmbeddedStyle, MasksTheFrameAndSetsChildBits) {
  EXPECT_EQ(GetParam().expected, CNvxDialogExtensions::EmbeddedStyle(GetParam().style, GetParam().asChild));
}

// Popup, caption, system menu and set-font; visible and disabled stay; a popup loses
// WS_CHILD and DS_CONTROL.
INSTANTIATE_TEST_SUITE_P(Table, EmbeddedStyle,
                         testing::Values(StyleCase{0x80C80040, TRUE, 0x44000440},
                                         StyleCase{0x98C80040, TRUE, 0x5C000440},
                                         StyleCase{0x00CF0000, TRUE, 0x44000400},
                                         StyleCase{0x44000440, FALSE, 0x84000040},
                                         StyleCase{0x10C80040, FALSE, 0x90C80040}));

TEST(DialogExtensions, AnEmbeddedChildIsMadeFromTheChangedCopy) {
  HostDialog host;
  host.ExchangeChildDialogId(kPlaceholder, FALSE);
  host.AddChildDialog(dialogHostModule(), kChildTemplate, TRUE);
  ASSERT_TRUE(host.openModeless());
  auto* child = dynamic_cast<CNvxTemplateDialog*>(host.ChildDialog(0, FALSE));
  ASSERT_NE(nullptr, child);
  // 0x80C80040 is the style the child template starts with. The dialog must report the converted
  // style, which shows that it was built from the changed copy.
  EXPECT_EQ(CNvxDialogExtensions::EmbeddedStyle(0x80C80040, TRUE), child->TemplateStyle());
  EXPECT_EQ(QPoint(0, 0), child->pos()) << "not moved onto the placeholder";
  // The original rectangle starts at 0, 0 and has the child's size. The check for emptiness below
  // is needed because two empty rectangles would also compare equal.
  EXPECT_EQ(CRect(0, 0, child->width(), child->height()), host.ChildDialogRectOriginal(kChildTemplate, TRUE));
  EXPECT_FALSE(host.ChildDialogRectOriginal(kChildTemplate, TRUE).IsRectEmpty());
}

TEST(DialogExtensions, TheDocumentIsSetOncePassedDownAndUnsetThroughTheChildren) {
  HostDialog host;
  host.ExchangeChildDialogId(kPlaceholder, TRUE);
  host.AddChildDialog(RUNTIME_CLASS(CNvxDialog), dialogHostModule(), kChildTemplate, TRUE);
  CNvxPtrSmart<CNvxDocument> document(new CNvxDocument);
  // The host is never opened in this test: passing the document down works on the registered child
  // objects and needs no windows.
  host.SetDialogDocument(document);
  EXPECT_EQ(1, host.sets);
  auto* child = dynamic_cast<CNvxDialog*>(host.ChildDialog(0, FALSE));
  ASSERT_NE(nullptr, child);
  EXPECT_EQ(document, child->GetDialogDocument());
  host.SetDialogDocument(document);
  EXPECT_EQ(1, host.sets) << "the same document again changes nothing";
  EXPECT_EQ(0, host.unsets);
  // A child registered later gets the document too.
  host.AddChildDialog(RUNTIME_CLASS(CNvxDialog), dialogHostModule(), kSecondChildTemplate);
  // The host remembers its document and hands it to the new child during registration, without a
  // further SetDialogDocument.
  EXPECT_EQ(document, dynamic_cast<CNvxDialog*>(host.ChildDialog(1, FALSE))->GetDialogDocument());
  CNvxPtrSmart<CNvxDocument> other(new CNvxDocument);
  // A different document first unsets the old one and then sets the new one, so unsets rises to 1
  // and sets to 2.
  host.SetDialogDocument(other);
  EXPECT_EQ(1, host.unsets);
  EXPECT_EQ(2, host.sets);
  EXPECT_EQ(other, child->GetDialogDocument());
  // The one reference left is this test's own pointer. A higher count would mean that the host or
  // one of the two children still held the document.
  EXPECT_EQ(1, document.GetRefCount()) << "nobody holds the old document any more";
  host.UnsetDialogDocument();
  EXPECT_TRUE(child->GetDialogDocument().IsEmpty());
  // After the unset, too, only the test's pointer keeps the second document alive.
  EXPECT_EQ(1, other.GetRefCount());
}

TEST(DialogExtensions, TheMixInOwnsItsChildrenWindowFirstThenObject) {
  auto* host = new HostDialog;
  host->ExchangeChildDialogId(kPlaceholder, TRUE);
  host->AddChildDialog(dialogHostModule(), kChildTemplate, TRUE);
  host->AddChildDialog(RUNTIME_CLASS(CNvxDialog), dialogHostModule(), kSecondChildTemplate);
  host->AddChildDialog(dialogHostModule(), kChildTemplate);
  ASSERT_TRUE(host->openModeless());
  // The placeholder id is replaced after the children were embedded, so their destruction must not
  // depend on that id still being the one they were created with.
  host->ExchangeChildDialogId(static_cast<UINT>(-1), TRUE);
  // QPointers turn null when their object is destroyed, so they can be checked after the host is
  // gone. They must be collected before the delete, while ChildDialog can still be asked.
  std::vector<QPointer<CDialog>> children;
  for (UINT index = 0; index < host->GetChildDialogCount(); ++index) children.emplace_back(host->ChildDialog(index, FALSE));
  // This host is never opened, so its child is an object without a window. It has to be deleted
  // all the same.
  auto* unmade = new HostDialog;
  unmade->AddChildDialog(dialogHostModule(), kChildTemplate);
  QPointer<CDialog> neverCreated = unmade->ChildDialog(0, FALSE);
  delete host;
  delete unmade;
  for (const auto& child : children) EXPECT_TRUE(child.isNull());
  EXPECT_TRUE(neverCreated.isNull());
}

TEST(DialogExtensions, ArrangedControlsFollowTheSizeNotBelowTheMinimum) {
  HostDialog host;
  ASSERT_TRUE(host.openModeless());
  QWidget* field = host.GetDlgItem(kHostField);
  QWidget* ok = host.GetDlgItem(ui::IDOK);
  const QRect fieldAt = field->geometry();
  const QRect okAt = ok->geometry();
  // Grow and move in the same direction are combined here, and growing wins: the left edge stays
  // and only the width changes.
  host.AddItemToArrange(CNvxDialogExtensions::ArrangeGrowX | CNvxDialogExtensions::ArrangeMoveX, kHostField);
  host.AddItemToArrange(CNvxDialogExtensions::ArrangeMoveX | CNvxDialogExtensions::ArrangeMoveY, ui::IDOK);
  host.AddItemToArrange(1, 4242);
  EXPECT_EQ(2u, host.ArrangedItems().size()) << "a missing control is not registered";
  const CSize initial(400, 300);
  // The offset is the new size minus the initial one: 450 - 400 = 50 across and 320 - 300 = 20
  // down.
  host.ArrangeItems(CSize(450, 320), initial, CSize(380, 280));
  EXPECT_EQ(fieldAt.adjusted(0, 0, 50, 0), field->geometry()) << "flags 3 grow without moving";
  EXPECT_EQ(okAt.translated(50, 20), ok->geometry()) << "flags 10 move right and down";
  // 100 x 100 is raised to the minimum of 380 x 280 first, so the offset is -20 in both directions
  // and not -300 and -200.
  host.ArrangeItems(CSize(100, 100), initial, CSize(380, 280));
  EXPECT_EQ(fieldAt.adjusted(0, 0, -20, 0), field->geometry()) << "placed as for the minimum size";
  EXPECT_EQ(okAt.translated(-20, -20), ok->geometry());
  // Back at the initial size the offset is zero and both controls return exactly to their first
  // places. Positions are derived from the remembered rectangles, so earlier calls do not add up.
  host.ArrangeItems(initial, initial, CSize(0, 0));
  EXPECT_EQ(fieldAt, field->geometry());
  EXPECT_EQ(okAt, ok->geometry());
  host.RemoveItemToArrange(kHostField);
  // The width is 100 more than the initial one, which would widen the field if it were still
  // registered.
  host.ArrangeItems(CSize(500, 300), initial, CSize(0, 0));
  EXPECT_EQ(fieldAt, field->geometry());
}

TEST(DialogExtensions, ThePlaceholderIdArrangesTheChildDialogs) {
  HostDialog host;
  host.ExchangeChildDialogId(kPlaceholder, TRUE);
  host.AddChildDialog(dialogHostModule(), kChildTemplate, TRUE);
  host.AddChildDialog(dialogHostModule(), kSecondChildTemplate);
  ASSERT_TRUE(host.openModeless());
  // Both children lie on the same placeholder rectangle, so one start value serves for the two
  // comparisons.
  const QRect at = host.ChildDialog(0, FALSE)->geometry();
  // The placeholder control is gone by now, yet its id is accepted: a single entry stands for the
  // children that took its place.
  host.AddItemToArrange(CNvxDialogExtensions::ArrangeGrowX | CNvxDialogExtensions::ArrangeGrowY, kPlaceholder);
  ASSERT_EQ(1u, host.ArrangedItems().size());
  // The growth is 130 - 100 = 30 across and 110 - 100 = 10 down. The hidden second child follows
  // as well, so it fits when it is switched to.
  host.ArrangeItems(CSize(130, 110), CSize(100, 100), CSize(0, 0));
  EXPECT_EQ(at.adjusted(0, 0, 30, 10), host.ChildDialog(0, FALSE)->geometry());
  EXPECT_EQ(at.adjusted(0, 0, 30, 10), host.ChildDialog(1, FALSE)->geometry());
}

using ShowOperation = void (CNvxDialogExtensions::*)(const std::string&, int, int, UINT);

// Pairs a show operation with the two anchors it is expected to use.
struct TooltipCase {
  ShowOperation show;
  int horizontal, vertical;
};

// Runs the tooltip on a clock that moves only when the test advances it. The clock is declared
// before the guard because members are built in declaration order and destroyed in reverse, so the
// guard never outlives the clock it refers to.
class TooltipPlacement : public testing::TestWithParam<TooltipCase> {
 protected:
  TooltipPlacement() : guard(clock) {}
  platform::process::ManualClock clock;
  platform::process::ScopedClock guard;
};

// Each show operation anchors the tip by its corner or edge and hides it by timer 1.
TEST_P(TooltipPlacement, AnchorsTheTipAndTimerOneHidesIt) {
  HostDialog host;
  ASSERT_TRUE(host.openModeless());
  (host.*GetParam().show)("Point 12", 300, 200, 500);
  CNvxWndToolTip& tip = host.Tooltip();
  ASSERT_TRUE(tip.IsTooltipVisible());
  // The expected rectangle is computed from the row's anchors, the point 300, 200 and the measured
  // text size, so an operation that used another corner or edge would give a different rectangle.
  EXPECT_EQ(CNvxWndToolTip::AnchoredRect(GetParam().horizontal, GetParam().vertical, 300, 200, tip.TextSize()),
            tip.ShownRect());
  // Advances by exactly the display time of 500 ms, at which the timer already counts as due.
  clock.advanceMs(500);
  // Advancing the clock fires nothing by itself; due timers run in this call. The result 1 says
  // that just one timer was delivered.
  EXPECT_EQ(1, NvxDeliverDueTimers());
  EXPECT_FALSE(tip.IsTooltipVisible());
}

using E = CNvxDialogExtensions;
using T = CNvxWndToolTip;
// The nine rows pair left, centered and right with top, centered and bottom, so each combination
// occurs once.
INSTANTIATE_TEST_SUITE_P(
    Table, TooltipPlacement,
    testing::Values(TooltipCase{&E::ShowToolTipLeftTop, T::Left, T::Top},
                    TooltipCase{&E::ShowToolTipLeftCentered, T::Left, T::Centered},
                    TooltipCase{&E::ShowToolTipLeftBottom, T::Left, T::Bottom},
                    TooltipCase{&E::ShowToolTipCenteredTop, T::Centered, T::Top},
                    TooltipCase{&E::ShowToolTipCenteredCentered, T::Centered, T::Centered},
                    TooltipCase{&E::ShowToolTipCenteredBottom, T::Centered, T::Bottom},
                    TooltipCase{&E::ShowToolTipRightTop, T::Right, T::Top},
                    TooltipCase{&E::ShowToolTipRightCentered, T::Right, T::Centered},
                    TooltipCase{&E::ShowToolTipRightBottom, T::Right, T::Bottom}));

TEST(DialogExtensions, MovingTheDialogHidesTheTooltip) {
  HostDialog host;
  ASSERT_TRUE(host.openModeless());
  // The display time of 3000 ms is long compared with the test, so it is the move that hides the
  // tip and not the timer.
  host.ShowToolTipLeftTop("Point 12", 50, 50, 3000);
  ASSERT_TRUE(host.Tooltip().IsTooltipVisible());
  host.move(host.pos() + QPoint(15, 5));
  QApplication::processEvents();
  EXPECT_FALSE(host.Tooltip().IsTooltipVisible());
}

TEST(DialogExtensions, FreeControlIdsSkipThoseInUse) {
  HostDialog host;
  ASSERT_TRUE(host.openModeless());
  EXPECT_EQ(1000u, host.GetNextFreeDlgItemID());
  // The host is the parent, so it deletes this widget. As a child it also takes part in the search
  // for free ids, although it is not from the template.
  auto* extra = new QWidget(&host);
  ui::SetDlgCtrlID(ui::windowHandle(extra), 1000);
  // The search begins at 1000, which the extra widget now holds, then passes 1001 to 1004 and ends
  // at 1005.
  EXPECT_EQ(1005u, host.GetNextFreeDlgItemID()) << "1001 to 1004 are the template's";
}

}  // namespace
