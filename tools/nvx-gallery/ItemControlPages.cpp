// A quick-draw report list whose header is the sortable header: sorted by two columns,
// with a shortened title, drop-down buttons and the drop-down list of the code column open.

#include "Nvx/Dll/NvxHeaderCtrlSort.h"
#include "Nvx/Dll/NvxListCtrlQuickDraw.h"
#include "Nvx/Dll/NvxMessages.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QApplication>

#include <string>

namespace gallery {

namespace {

// Fills a column's drop-down list with the codes.
class CodeFiller : public CWnd {
 protected:
  // The header passes its list box in wParam, so the cast holds for this message alone. The
  // message still goes on to the base class after the list is filled.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NVX_HDR_LISTBOX_INITIALIZE) {
      auto* list = reinterpret_cast<CNvxHeaderCtrl::CNvxHeaderCtrlListBox*>(wParam);
      const char* codes[] = {"(all)", "BAUM", "MAST", "ZAUN"};
      for (int n = 0; n < 4; ++n) list->AddString(n, codes[n]);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The constructor does all the work, down to the simulated click, so a finished page already has
// its drop-down list open.
class HeaderCtrlSortPage : public Page {
 public:
  HeaderCtrlSortPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxHeaderCtrlSort"));
    frame_->resize(420, 180);
    // Wraps the Qt frame in a CWnd, because the list takes its parent in that form.
    host_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{8, 8, 412, 172}, &host_, 100);
    const struct {
      // The first title is too long for its 90 pixels, which is what brings out the shortened
      // title. The widths add up to 400 and fit the list's 404.
      const char* title;
      int width;
    } columns[] = {{"Punktnummer des Standpunkts", 90}, {"Code", 90}, {"Rechtswert", 110}, {"Hochwert", 110}};
    for (int c = 0; c < 4; ++c) list_.InsertColumn(c, columns[c].title, LVCFMT_LEFT, columns[c].width);
    for (int row = 0; row < 6; ++row) {
      list_.InsertItem(row, "P" + std::to_string(100 + row));
      list_.SetItemText(row, 1, row % 2 ? "BAUM" : "MAST");
      list_.SetItemText(row, 2, std::to_string(4500120 + row * 7) + ".215");
      list_.SetItemText(row, 3, std::to_string(5600310 - row * 3) + ".482");
    }
    // Attaches to the header window the list already has, so the list must be created first.
    header_.SubclassWindow(list_.GetHeaderWindow());
    header_.ListBoxEnabled(TRUE);
    header_.ListBoxStatus(3, CNvxHeaderCtrl::eListBoxIconHollow);
    header_.ColumnTooltips(TRUE, TRUE);
    header_.SetSortColumns({CNvxHeaderCtrlSort::SORT_COL{1, TRUE}, CNvxHeaderCtrlSort::SORT_COL{2, FALSE}});
    // The filler needs a window before its handle can be passed on, and both steps must precede
    // the click below, or the opened list would have nobody to fill it.
    filler_.SubclassWindow(platform::ui::windowHandle(&fillerWindow_));
    header_.SetListBoxNotify(filler_.m_hWnd);
    frame_->show();
    QApplication::processEvents();
    // The picture is thrown away; the call is there to force a paint before the button's rectangle
    // is read.
    header_.widget()->grab();
    const RECT button = header_.ColumnRecords()[1].button;
    // Presses the middle of the code column's button: edges at 160 and 176 would give x = 168.
    header_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                        MAKELPARAM(static_cast<unsigned>((button.left + button.right) / 2),
                                   static_cast<unsigned>((button.top + button.bottom) / 2)));
    QApplication::processEvents();
  }
  ~HeaderCtrlSortPage() override { filler_.UnsubclassWindow(); }
  QWidget* window() override { return frame_.get(); }

 private:
  // Declared first and so destroyed last, after the controls that sit in it.
  std::unique_ptr<QWidget> frame_;
  CWnd host_;
  CNvxListCtrlQuickDraw list_;
  CNvxHeaderCtrlSort header_;
  // Not shown; it merely lends filler_ a handle to receive messages.
  QWidget fillerWindow_;
  CodeFiller filler_;
};

}  // namespace

std::unique_ptr<Page> makeHeaderCtrlSortPage() { return std::make_unique<HeaderCtrlSortPage>(); }

}  // namespace gallery
