// The list view's interaction services: the custom-draw stages and what the list paints
// from them, context menus of list and header (mouse, Shift+F10, the keyboard's request),
// header right clicks, cell tool tips, drag and drop, paste and the edit commands.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxDropEffect.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "platform/text/qt/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests what a list view asks of its hooks when it is painted, clicked, hovered over, dragged from
// or given a command. HookedListView overrides those hooks, logs many of the calls as text and
// answers from public fields that a test sets beforehand. The fixture shows it with three columns
// and five rows. Tests call the view's handlers directly or send Qt events to the item viewport,
// then compare the log, painted pixels, the tool tip or the clipboard. The log keeps growing, so
// tests empty it between steps.
constexpr UINT kNone = static_cast<UINT>(-1);

std::string pointText(CPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

// A list view that writes down what reaches its hooks.
class HookedListView : public CNvxListView {
 public:
  std::vector<std::string> calls;
  COLORREF rowBack = RGB(255, 0, 0);
  COLORREF cellText = RGB(0, 0, 255);
  // The answer given after owner drawing: skipping the default leaves the cell as the hook painted
  // it, while CDRF_DODEFAULT lets the list paint over it.
  LRESULT ownerDrawResult = CDRF_SKIPDEFAULT;
  QColor ownerDrawFill = QColor(0, 255, 0);
  BOOL acceptDrop = FALSE;
  BOOL acceptPaste = FALSE;
  std::string pasted;
  DWORD dragAnswer = DROPEFFECT_NONE;
  // One entry for each drag started, holding the effects offered; an empty list means that no drag
  // began.
  std::vector<DWORD> dragOffers;
  std::string dragText;

  // The column kNone means the whole row and is logged as -1. The row's call changes only the
  // background and the cell's call only the text colour, so a test can tell from the colours which
  // one ran.
  void OnGetItemColor(UINT row, UINT column, COLORREF& text, COLORREF& back) override {
    calls.push_back("color " + std::to_string(row) + " " + std::to_string(static_cast<int>(column)));
    if (column == kNone) back = rowBack;
    else text = cellText;
  }
  void OnGetItemOwnerDraw(UINT row, UINT column, NvxListCustomDraw* draw, LRESULT* result) override {
    calls.push_back("owner " + std::to_string(row) + " " + std::to_string(column));
    // Tests that call the draw handler directly pass no painter, and then only the log and the
    // result count.
    if (draw->painter)
      draw->painter->fillRect(QRect(draw->rc.left, draw->rc.top, draw->rc.right - draw->rc.left, draw->rc.bottom - draw->rc.top),
                              ownerDrawFill);
    *result = ownerDrawResult;
  }
  BOOL OnGetItemToolTip(UINT row, UINT column, CString& text) override {
    // Covers three answers: column 0 declines, column 2 agrees but gives an empty text, and
    // another column gives "tip row,column".
    if (column == 0) return FALSE;
    text = column == 2 ? std::string() : "tip " + std::to_string(row) + "," + std::to_string(column);
    return TRUE;
  }
  void OnItemContextMenu(UINT row, UINT column, UINT flags, CPoint point) override {
    calls.push_back("item " + std::to_string(row) + " " + std::to_string(column) + " " + std::to_string(flags) + " " +
                    pointText(point));
  }
  void OnItemBkContextMenu(CPoint point) override { calls.push_back("bk " + pointText(point)); }
  void OnHeaderContextMenu(UINT column, CPoint point) override {
    calls.push_back("header " + std::to_string(column) + " " + pointText(point));
  }
  void OnHeaderBkContextMenu(CPoint point) override { calls.push_back("header bk " + pointText(point)); }
  void OnHeaderRClick(UINT column, CPoint point) override {
    calls.push_back("rclick " + std::to_string(column) + " " + pointText(point));
  }
  void OnHeaderBkRClick(CPoint point) override { calls.push_back("rclick bk " + pointText(point)); }
  BOOL DropDataObjectAcceptable(const QMimeData*, BOOL move) override {
    calls.push_back(move ? "acceptable move" : "acceptable copy");
    return acceptDrop;
  }
  BOOL PasteClipboardAcceptable() override { return acceptPaste; }
  // Point and effect come as pointers that may be null, as they are for a paste from the
  // clipboard; null is logged as "-".
  BOOL PasteClipboardData(const QMimeData* data, CPoint* point, DWORD* effect) override {
    pasted = data->text().toStdString();
    calls.push_back("paste " + (point ? pointText(*point) : std::string("-")) + " " +
                    (effect ? std::to_string(*effect) : std::string("-")));
    return TRUE;
  }
  // Takes the place of the real drag loop and answers at once with dragAnswer. It owns the data,
  // so the text is copied before the object is deleted.
  DWORD RunDrag(QMimeData* data, DWORD effects) override {
    dragOffers.push_back(effects);
    dragText = data->text().toStdString();
    delete data;
    return dragAnswer;
  }
};

class ListViewInteractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    // The formats differ on purpose, right here and centred in the next column, because the tool
    // tip's anchor depends on them. Column 2 never gets a text.
    view.GetListCtrl().InsertColumn(1, "Code", 1, 100);  // right aligned
    view.GetListCtrl().InsertColumn(2, "Note", 2, 100);
    for (UINT row = 0; row < 5; ++row) {
      ASSERT_TRUE(view.InsertItem(row, "P" + std::to_string(row), 0, kNone));
      view.SetItem(row, 1, "c" + std::to_string(row), 0);
    }
    // Without this the last column would grow to the window's edge. The columns now end at 300
    // pixels, which leaves free header space to the right for the background clicks.
    tree()->header()->setStretchLastSection(false);
    tree()->show();
  }
  QTreeView* tree() { return view.GetListCtrl().treeView(); }
  // Mouse and drag events of a Qt item view arrive at its viewport, and the rectangles from cell()
  // are in the viewport's coordinates.
  QWidget* items() { return tree()->viewport(); }
  QRect cell(int row, int column) {
    RECT r{};
    view.GetListCtrl().GetSubItemRect(row, column, LVIR_LABEL, r);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  HookedListView view;
};

// Stage, flags (custom colours, per cell, owner drawing), the answer and the hooks asked.
TEST_F(ListViewInteractionTest, TheCustomDrawStagesAnswerByTheFlags) {
  // The cell's stage is the item stage with the subitem bit added, so it has to be told apart from
  // the plain item stage.
  constexpr DWORD kCell = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
  const struct {
    BOOL colors, cells, owner;
    DWORD stage;
    LRESULT result;
    std::vector<std::string> calls;
  } cases[] = {
      {FALSE, FALSE, FALSE, CDDS_PREPAINT, CDRF_DODEFAULT, {}},
      {FALSE, FALSE, FALSE, CDDS_ITEMPREPAINT, CDRF_DODEFAULT, {}},
      {FALSE, FALSE, FALSE, kCell, CDRF_DODEFAULT, {}},
      {FALSE, TRUE, FALSE, CDDS_PREPAINT, CDRF_DODEFAULT, {}},
      {FALSE, TRUE, FALSE, kCell, CDRF_DODEFAULT, {}},
      {TRUE, FALSE, FALSE, CDDS_PREPAINT, CDRF_NOTIFYITEMDRAW, {}},
      {TRUE, FALSE, FALSE, CDDS_ITEMPREPAINT, CDRF_DODEFAULT, {"color 3 -1"}},
      {TRUE, FALSE, FALSE, kCell, CDRF_DODEFAULT, {}},
      {TRUE, FALSE, FALSE, CDDS_POSTPAINT, CDRF_DODEFAULT, {}},
      {TRUE, TRUE, FALSE, CDDS_ITEMPREPAINT, CDRF_NOTIFYSUBITEMDRAW, {}},
      {TRUE, TRUE, FALSE, kCell, CDRF_DODEFAULT, {"color 3 1"}},
      {TRUE, TRUE, FALSE, CDDS_ITEMPOSTPAINT, CDRF_DODEFAULT, {}},
      {FALSE, FALSE, TRUE, CDDS_PREPAINT, CDRF_NOTIFYITEMDRAW, {}},
      {FALSE, FALSE, TRUE, CDDS_ITEMPREPAINT, CDRF_NOTIFYSUBITEMDRAW, {}},
      {FALSE, FALSE, TRUE, kCell, CDRF_SKIPDEFAULT, {"owner 3 1"}},
      {TRUE, FALSE, TRUE, CDDS_ITEMPREPAINT, CDRF_NOTIFYSUBITEMDRAW, {}},
      {TRUE, FALSE, TRUE, kCell, CDRF_SKIPDEFAULT, {"owner 3 1"}},
      {TRUE, TRUE, TRUE, kCell, CDRF_SKIPDEFAULT, {"color 3 1", "owner 3 1"}},
  };
  // Each stage decides whether the next one runs. The paint stage goes on to items when colours or
  // owner drawing are on. The item stage goes on to cells for owner drawing or for colours per
  // cell, and otherwise asks for the row's colours itself. Per-cell colours without custom colours
  // change nothing. In the cell stage the colour hook comes before the owner's.
  for (const auto& c : cases) {
    view.CustomItemColors(c.colors, c.cells);
    view.OwnerDrawItems(c.owner);
    view.calls.clear();
    NvxListCustomDraw draw;
    draw.dwDrawStage = c.stage;
    draw.item = 3;
    draw.subItem = 1;
    // Two different greys that no hook writes, so a colour left untouched can be recognised
    // afterwards.
    draw.clrText = RGB(9, 9, 9);
    draw.clrTextBk = RGB(8, 8, 8);
    EXPECT_EQ(c.result, view.OnNtfyCustomDraw(draw)) << c.colors << c.cells << c.owner << " " << c.stage;
    EXPECT_EQ(c.calls, view.calls) << c.colors << c.cells << c.owner << " " << c.stage;
    // The row's hook writes the row's background, the cell's hook the cell's text colour.
    const bool row = !c.calls.empty() && c.calls[0] == "color 3 -1";
    const bool cellColor = !c.calls.empty() && c.calls[0] == "color 3 1";
    EXPECT_EQ(row ? RGB(255, 0, 0) : RGB(8, 8, 8), draw.clrTextBk);
    EXPECT_EQ(cellColor ? RGB(0, 0, 255) : RGB(9, 9, 9), draw.clrText);
  }
}

// One call has to run a cell through the paint, item and cell stages, stopping as soon as one does
// not ask for the next. With all flags off no hook is reached.
TEST_F(ListViewInteractionTest, ACellRunsThroughThePaintTheRowAndTheCell) {
  NvxListCustomDraw draw;
  draw.item = 2;
  draw.subItem = 1;
  EXPECT_EQ(CDRF_DODEFAULT, NvxListCustomDrawCell(view, draw));
  EXPECT_TRUE(view.calls.empty());
  view.CustomItemColors(TRUE, TRUE);
  view.OwnerDrawItems(TRUE);
  EXPECT_EQ(CDRF_SKIPDEFAULT, NvxListCustomDrawCell(view, draw));
  EXPECT_EQ((std::vector<std::string>{"color 2 1", "owner 2 1"}), view.calls);
  // The structure is left at the last stage reached, which shows that the walk got as far as the
  // cell.
  EXPECT_EQ(static_cast<DWORD>(CDDS_ITEMPREPAINT | CDDS_SUBITEM), draw.dwDrawStage);
  view.calls.clear();
  view.CustomItemColors(TRUE, FALSE);
  view.OwnerDrawItems(FALSE);
  // Without per-cell colours the walk ends at the item stage, so just the row's hook is asked,
  // with -1 for the column.
  EXPECT_EQ(CDRF_DODEFAULT, NvxListCustomDrawCell(view, draw));
  EXPECT_EQ((std::vector<std::string>{"color 2 -1"}), view.calls);
}

TEST_F(ListViewInteractionTest, TheListPaintsTheColoursAndCellsTheHooksGive) {
  // Grabs a new picture for each question, because the flags change between them. The point lies
  // near the cell's top right corner, clear of left-aligned text.
  const auto pixel = [&](int row, int column) {
    const QImage shot = items()->grab().toImage();
    const QRect r = cell(row, column);
    return shot.pixelColor(r.right() - 3, r.top() + 2);
  };
  EXPECT_NE(QColor(255, 0, 0), pixel(1, 2));
  view.CustomItemColors(TRUE, FALSE);
  EXPECT_EQ(QColor(255, 0, 0), pixel(1, 2));
  EXPECT_EQ(QColor(255, 0, 0), pixel(4, 0));
  // A selected row keeps the highlight.
  view.SetItemSelection(2, FALSE);
  EXPECT_NE(QColor(255, 0, 0), pixel(2, 2));
  // Owner drawing fills the whole cell and skips the default painting, so it shows in row 2 as
  // well, which is still selected.
  view.OwnerDrawItems(TRUE);
  EXPECT_EQ(QColor(0, 255, 0), pixel(1, 2));
  EXPECT_EQ(QColor(0, 255, 0), pixel(2, 0));
  // An owner draw that leaves the default painting on: the row's colours are gone (cells are
  // asked, per-cell colours are off), the list paints as usual.
  view.ownerDrawResult = CDRF_DODEFAULT;
  // A fully transparent fill leaves no trace of the hook, so the pixel shows only what the list
  // itself paints.
  view.ownerDrawFill = QColor(0, 0, 0, 0);
  EXPECT_NE(QColor(0, 255, 0), pixel(1, 2));
  EXPECT_NE(QColor(255, 0, 0), pixel(1, 2));
}

TEST_F(ListViewInteractionTest, ShiftF10OnAFocusedRowThatIsNotSelectedAsksTheBackground) {
  view.FocusItem(2, TRUE);
  QTest::keyClick(tree(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ((std::vector<std::string>{"bk 0,0"}), view.calls);
  view.calls.clear();
  // F10 without Shift is not a menu request and must reach no hook.
  QTest::keyClick(tree(), Qt::Key_F10);
  EXPECT_TRUE(view.calls.empty());
  // Selected: the row's menu beside its label.
  view.SetItemSelection(2, FALSE);
  view.FocusItem(2, TRUE);
  // The keyboard's menu key arrives as its own event. Its position is ignored: the menu's point is
  // worked out from the focused row's label.
  QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), items()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(items(), &keyboard);
  const QRect label = cell(2, 0);
  const int middle = label.top() + label.height() / 2;
  // The point lies half a row's height right of the label's left edge and at mid-height. A label
  // at left 0, top 40 and 20 high gives a middle of 50 and an x of 0 + (60 - 50), so (10, 50).
  const CPoint expected(std::max(0, label.left()) + (label.top() + label.height() - middle), middle);
  EXPECT_EQ((std::vector<std::string>{"item 2 0 " + std::to_string(LVHT_ONITEMLABEL) + " " + pointText(expected)}),
            view.calls);
  view.calls.clear();
  // Row 2 is still selected, but after this call it no longer gets the row's menu and the
  // background is asked again.
  view.FocusItem(2, FALSE);
  QTest::keyClick(tree(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ((std::vector<std::string>{"bk 0,0"}), view.calls);
}

TEST_F(ListViewInteractionTest, ARightClickAsksForTheMenuOfTheCellOrTheBackgroundOnce) {
  const QPoint onCell = cell(3, 1).center();
  QTest::mouseClick(items(), Qt::RightButton, {}, onCell);
  EXPECT_EQ((std::vector<std::string>{"item 3 1 " + std::to_string(LVHT_ONITEMLABEL) + " " +
                                      pointText(CPoint(onCell.x(), onCell.y()))}),
            view.calls);
  view.calls.clear();
  // 30 pixels under the last row is inside the viewport but on no item.
  const QPoint below(50, cell(4, 0).bottom() + 30);
  QTest::mouseClick(items(), Qt::RightButton, {}, below);
  EXPECT_EQ((std::vector<std::string>{"bk " + pointText(CPoint(below.x(), below.y()))}), view.calls);
  // Qt's own request of a mouse press is not a second menu.
  view.calls.clear();
  // A right click has already brought its menu, and Qt may send this event for the same press;
  // answering it too would open the menu twice.
  QContextMenuEvent mouse(QContextMenuEvent::Mouse, onCell, items()->mapToGlobal(onCell));
  QApplication::sendEvent(items(), &mouse);
  EXPECT_TRUE(view.calls.empty());
}

// The click hook must come before the menu hook, both with the same column and point, and the
// header's free space must follow the same order.
TEST_F(ListViewInteractionTest, ARightClickOnTheHeaderGivesTheClickThenTheMenu) {
  QWidget* header = tree()->header()->viewport();
  const QPoint onColumn(tree()->header()->sectionViewportPosition(1) + 20, 5);
  QTest::mouseClick(header, Qt::RightButton, {}, onColumn);
  const std::string at = pointText(CPoint(onColumn.x(), onColumn.y()));
  EXPECT_EQ((std::vector<std::string>{"rclick 1 " + at, "header 1 " + at}), view.calls);
  view.calls.clear();
  // The three columns of 100 pixels end at 300, so 350 is past the last one.
  const QPoint beyond(350, 5);
  QTest::mouseClick(header, Qt::RightButton, {}, beyond);
  const std::string bk = pointText(CPoint(beyond.x(), beyond.y()));
  EXPECT_EQ((std::vector<std::string>{"rclick bk " + bk, "header bk " + bk}), view.calls);
}

TEST_F(ListViewInteractionTest, CellToolTipsFollowThePointerAndTheColumnsAlignment) {
  const QPoint onCode = cell(1, 1).center();
  view.OnListCtrlMouseMove(0, CPoint(onCode.x(), onCode.y()));
  // While tool tips are off, moving the pointer must not even create the tip's window.
  EXPECT_FALSE(view.GetItemToolTip().GetSafeHwnd()) << "tool tips are off";
  view.ItemTooltips(TRUE, FALSE);
  view.OnListCtrlMouseEnter(0, CPoint(onCode.x(), onCode.y()));
  CNvxWndToolTip& tip = view.GetItemToolTip();
  ASSERT_TRUE(tip.GetSafeHwnd());
  EXPECT_TRUE(tip.IsTooltipVisible());
  EXPECT_EQ(CNvxWndToolTip::DisplayTextOf("tip 1,1"), tip.DisplayText());
  // Right aligned: the tip's right edge two pixels inside the cell, centred on the row.
  const QRect label = cell(1, 1);
  // For a right-aligned cell with left 100 and width 100 the anchor's x is 198, and its y is the
  // middle of the row.
  const QPoint anchor = items()->mapToGlobal(QPoint(label.left() + label.width() - 2, label.top() + label.height() / 2));
  EXPECT_EQ(CNvxWndToolTip::AnchoredRect(CNvxWndToolTip::Right, CNvxWndToolTip::Centered, anchor.x(), anchor.y(), tip.TextSize()),
            tip.ShownRect());
  // The tip reports whether the click is to be passed on. That follows the second argument of
  // ItemTooltips: FALSE here, TRUE in the later check.
  BOOL route = TRUE;
  EXPECT_TRUE(tip.HideOnClick(&route));
  EXPECT_FALSE(route);
  // Column 0 has none, column 2 an empty one, the background none.
  view.OnListCtrlMouseMove(0, CPoint(cell(1, 0).center().x(), cell(1, 0).center().y()));
  EXPECT_FALSE(tip.IsTooltipVisible());
  // The tip is brought back before each hiding check, otherwise the check would pass on a tip that
  // was hidden already.
  view.OnShowItemToolTip(3, 1);
  EXPECT_TRUE(tip.IsTooltipVisible());
  view.OnListCtrlMouseMove(0, CPoint(cell(3, 2).center().x(), cell(3, 2).center().y()));
  EXPECT_FALSE(tip.IsTooltipVisible());
  view.OnShowItemToolTip(3, 1);
  view.OnListCtrlMouseLeave(CPoint(-5, -5));
  EXPECT_FALSE(tip.IsTooltipVisible());
  // A centred column: the anchor in the middle of the cell less three pixels.
  view.GetListCtrl().SetColumnFormat(1, 2);
  view.ItemTooltips(TRUE, TRUE);
  view.OnShowItemToolTip(0, 1);
  const QRect first = cell(0, 1);
  // With left 100 and width 100 this is 197, and the middle comes to 100 + 97 / 2 = 148, rounded
  // down.
  const int right = first.left() + first.width() - 3;
  const QPoint middle = items()->mapToGlobal(QPoint(first.left() + (right - first.left()) / 2, first.top() + first.height() / 2));
  EXPECT_EQ(CNvxWndToolTip::AnchoredRect(CNvxWndToolTip::Centered, CNvxWndToolTip::Centered, middle.x(), middle.y(), tip.TextSize()),
            tip.ShownRect());
  EXPECT_TRUE(tip.HideOnClick(&route));
  EXPECT_TRUE(route);
  view.ItemTooltips(FALSE, FALSE);
  EXPECT_FALSE(tip.IsTooltipVisible());
}

// Without Ctrl the hook is asked about a move, with Ctrl about a copy, and Shift beside Ctrl
// changes nothing. The hook is asked once each time, and a refusal turns the effect into none.
TEST_F(ListViewInteractionTest, ADragOverOffersWhatTheHookAcceptsByTheControlKey) {
  QMimeData data;
  const struct {
    BOOL accept;
    DWORD keys;
    DWORD effect;
    const char* asked;
  } cases[] = {
      {FALSE, 0, DROPEFFECT_NONE, "acceptable move"},
      {FALSE, MK_CONTROL, DROPEFFECT_NONE, "acceptable copy"},
      {TRUE, 0, DROPEFFECT_MOVE, "acceptable move"},
      {TRUE, MK_CONTROL, DROPEFFECT_COPY, "acceptable copy"},
      {TRUE, MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY, "acceptable copy"},
  };
  for (const auto& c : cases) {
    view.acceptDrop = c.accept;
    view.calls.clear();
    EXPECT_EQ(c.effect, view.OnDragOver(&data, c.keys, CPoint(3, 4))) << c.accept << " " << c.keys;
    EXPECT_EQ((std::vector<std::string>{c.asked}), view.calls);
  }
}

TEST_F(ListViewInteractionTest, ADropOnTheListIsPastedAtItsPointWithItsEffect) {
  QMimeData data;
  data.setText("dropped");
  const QPoint at = cell(2, 1).center();
  // The enter is taken even while the hook refuses: the moves must still come.
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(items(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(items(), &over);
  // Refusing a move event is not final: the next one asks the hook again and is accepted once
  // acceptDrop is set.
  EXPECT_FALSE(over.isAccepted()) << "the hook refuses";
  view.acceptDrop = TRUE;
  QDragMoveEvent accepted(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(items(), &accepted);
  EXPECT_TRUE(accepted.isAccepted());
  EXPECT_EQ(Qt::CopyAction, accepted.dropAction());
  // Drops the entries of the move events, so what follows comes from the drop alone: one paste.
  view.calls.clear();
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
  // The action is set on the event and must arrive as the effect of the paste, here a move,
  // although the drag before it had offered a copy.
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(items(), &drop);
  // The hook receives the point in the view's coordinates, while the event carries the viewport's;
  // the header above the rows makes the two differ.
  const QPoint inView = items()->mapTo(&view, at);
  EXPECT_EQ((std::vector<std::string>{"paste " + pointText(CPoint(inView.x(), inView.y())) + " " +
                                      std::to_string(DROPEFFECT_MOVE)}),
            view.calls);
  EXPECT_EQ("dropped", view.pasted);
}

TEST_F(ListViewInteractionTest, PasteRunsOnlyWhenTheViewTakesTheClipboard) {
  QApplication::clipboard()->setText("from clipboard");
  platform::ui::CmdUI ui(platform::ui::ID_EDIT_PASTE);
  ASSERT_TRUE(view.RunUpdate(ui));
  EXPECT_FALSE(ui.enabled);
  // The command counts as handled even though the view declines the clipboard, but no paste may
  // follow.
  ASSERT_TRUE(view.RunCommand(platform::ui::ID_EDIT_PASTE));
  EXPECT_TRUE(view.calls.empty());
  view.acceptPaste = TRUE;
  ASSERT_TRUE(view.RunUpdate(ui));
  EXPECT_TRUE(ui.enabled);
  view.RunCommand(platform::ui::ID_EDIT_PASTE);
  EXPECT_EQ((std::vector<std::string>{"paste - -"}), view.calls);
  EXPECT_EQ("from clipboard", view.pasted);
}

// Copy needs a selection only; cut needs the selection and the view's permission, which is off at
// the start.
TEST_F(ListViewInteractionTest, CutAndCopyAreEnabledBySelectionAndPermission) {
  const auto enabled = [&](int id) {
    platform::ui::CmdUI ui(id);
    EXPECT_TRUE(view.RunUpdate(ui));
    return ui.enabled;
  };
  EXPECT_FALSE(enabled(platform::ui::ID_EDIT_COPY));
  EXPECT_FALSE(enabled(platform::ui::ID_EDIT_CUT));
  view.SetItemSelection(1, FALSE);
  EXPECT_TRUE(enabled(platform::ui::ID_EDIT_COPY));
  EXPECT_FALSE(enabled(platform::ui::ID_EDIT_CUT));
  view.SetCutAllowed(TRUE);
  EXPECT_TRUE(enabled(platform::ui::ID_EDIT_CUT));
  // Puts a known text there first, so an old clipboard content cannot pass for the copied row.
  QApplication::clipboard()->setText("before");
  view.RunCommand(platform::ui::ID_EDIT_COPY);
  // A tab separates the three columns; the empty third one is why the line ends in a tab before
  // the line break.
  EXPECT_EQ("P1\tc1\t\r\n", QApplication::clipboard()->text().toStdString());
}

// Cut allowed, delete allowed, the drop's answer: what is offered and whether rows go.
TEST_F(ListViewInteractionTest, ADragOffersAMoveOnlyWhereCuttingIsAllowedAndAMoveRemovesTheRows) {
  const struct {
    BOOL cut, remove;
    DWORD answer;
    DWORD offered;
    UINT rowsLeft;
  } cases[] = {
      {FALSE, TRUE, DROPEFFECT_MOVE, DROPEFFECT_COPY, 5},
      {TRUE, TRUE, DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE, 5},
      {TRUE, TRUE, DROPEFFECT_NONE, DROPEFFECT_COPY | DROPEFFECT_MOVE, 5},
      {TRUE, FALSE, DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE, 5},
      {TRUE, TRUE, DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE, 3},
  };
  for (const auto& c : cases) {
    // A new view for each case, since a completed move takes rows away.
    HookedListView list;
    ASSERT_TRUE(list.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    list.OnInitialUpdate();
    list.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (UINT row = 0; row < 5; ++row) list.InsertItem(row, "P" + std::to_string(row), 0, kNone);
    // With no row selected there is nothing to carry, so the call returns FALSE before a drag
    // starts.
    EXPECT_FALSE(list.DoCutCopy(FALSE, TRUE)) << "nothing selected";
    EXPECT_TRUE(list.dragOffers.empty());
    list.SetCutAllowed(c.cut);
    list.SetDeleteAllowed(c.remove);
    list.dragAnswer = c.answer;
    // Selected in the order 3, 1, yet the dragged text lists P1 before P3: it follows the rows and
    // not the order of selection.
    list.SetItemSelection(std::vector<UINT>{3, 1}, FALSE);
    EXPECT_TRUE(list.DoCutCopy(FALSE, TRUE));
    EXPECT_EQ(std::vector<DWORD>{c.offered}, list.dragOffers) << c.cut << c.remove << c.answer;
    EXPECT_EQ("P1\r\nP3\r\n", list.dragText);
    // Rows go only when the drop answers with a move that was offered and deleting is allowed: 5 -
    // 2 = 3. Without the permission to delete, the same answer leaves all five.
    EXPECT_EQ(c.rowsLeft, list.GetItemCount()) << c.cut << c.remove << c.answer;
  }
}

// A press alone starts nothing. Moving by (1, 1) is still taken as an unsteady click, and moving
// by (10, 0) is far enough to begin the drag, which carries the pressed row.
TEST_F(ListViewInteractionTest, PressingOnARowAndMovingStartsTheDrag) {
  view.dragAnswer = DROPEFFECT_COPY;
  const QPoint start = cell(2, 0).center();
  QTest::mousePress(items(), Qt::LeftButton, {}, start);
  QTest::mouseMove(items(), start + QPoint(1, 1));
  EXPECT_TRUE(view.dragOffers.empty()) << "within the drag distance";
  QTest::mouseMove(items(), start + QPoint(10, 0));
  // Cutting is not allowed in this view, so a copy is the only effect offered.
  EXPECT_EQ(std::vector<DWORD>{DROPEFFECT_COPY}, view.dragOffers);
  EXPECT_EQ("P2\tc2\t\r\n", view.dragText);
  QTest::mouseRelease(items(), Qt::LeftButton, {}, start + QPoint(10, 0));
}

// A plain list view's property control: its rows are the view's columns, so a value cell's
// tool tip and colours are the view's for (shown row, property row).
TEST_F(ListViewInteractionTest, APropertyControlAsksTheViewForItsRowAndTheColumnOfEachPropertyRow) {
  CNvxListViewPropCtrl props;
  ASSERT_TRUE(props.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, &view, CNvxListViewPropCtrl::kCtrlId));
  // Shows the view's row 3, so the property rows 0 to 2 stand for its cells (3,0) to (3,2), and
  // the hooks must be asked with those numbers.
  props.ShowProperties(&view, 3);
  ASSERT_EQ(3, props.GetItemCount());
  QTreeView* rows = props.treeView();
  rows->show();
  // The centre of a cell in the property list's own viewport; column 0 holds the titles and column
  // 1 the values.
  const auto at = [&](int row, int column) {
    const QPoint c = rows->visualRect(rows->model()->index(row, column)).center();
    return CPoint(c.x(), c.y());
  };
  props.OnMouseMove(0, at(1, 1));
  EXPECT_FALSE(props.GetToolTip().IsTooltipVisible()) << "tool tips are the view's choice";
  view.ItemTooltips(TRUE, FALSE);
  props.OnMouseMove(0, at(1, 1));
  EXPECT_TRUE(props.GetToolTip().IsTooltipVisible());
  EXPECT_EQ(CNvxWndToolTip::DisplayTextOf("tip 3,1"), props.GetToolTip().DisplayText());
  props.OnMouseMove(0, at(2, 1));
  EXPECT_FALSE(props.GetToolTip().IsTooltipVisible()) << "an empty text";
  // Shows the tip again, so that the move to the title column has something to hide.
  props.OnMouseMove(0, at(1, 1));
  props.OnMouseMove(0, at(1, 0));
  EXPECT_FALSE(props.GetToolTip().IsTooltipVisible()) << "the title column";
  view.CustomItemColors(TRUE, TRUE);
  view.calls.clear();
  // Grabbing the picture forces a paint; each of the three value cells must ask once for its own
  // colours, and the titles not at all.
  rows->viewport()->grab();
  EXPECT_EQ((std::vector<std::string>{"color 3 0", "color 3 1", "color 3 2"}), view.calls);
  view.CustomItemColors(TRUE, FALSE);
  view.calls.clear();
  const QImage shot = rows->viewport()->grab().toImage();
  // Colours per row: the three property rows belong to one row of the view, so a whole paint asks
  // once and uses the answer for each of them.
  EXPECT_EQ((std::vector<std::string>{"color 3 -1"}), view.calls);
  const QRect value = rows->visualRect(rows->model()->index(0, 1));
  EXPECT_EQ(QColor(255, 0, 0), shot.pixelColor(value.right() - 2, value.top() + 2));
}

}  // namespace
