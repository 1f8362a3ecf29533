// The owner-drawn combo boxes, photographed with their list dropped: the list (a window
// of its own) is photographed while open and shown in the page under the combo.

#include "Nvx/Dll/controls/NvxComboBoxGraphic.h"
#include "Nvx/Dll/controls/NvxComboBoxMulti.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include <string>
#include <vector>

namespace gallery {

namespace {

// Opens the combo's list, photographs it into a label under the combo and closes it.
void showDroppedList(CComboBox& combo, QWidget* frame) {
  auto* box = qobject_cast<QComboBox*>(combo.widget());
  if (!box) return;
  frame->show();
  combo.ShowDropDown(TRUE);
  QWidget* popup = box->view()->window();
  const QPixmap picture = popup->grab();
  combo.ShowDropDown(FALSE);
  auto* label = new QLabel(frame);
  label->setPixmap(picture);
  label->move(box->x(), box->y() + box->height());
  label->resize(picture.size());
  label->show();
}

class ComboBoxMultiPage : public Page {
 public:
  ComboBoxMultiPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxComboBoxMulti"));
    frame_->resize(360, 240);
    host_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    combo_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{8, 8, 248, 32}, &host_, 100);
    combo_.SetColumnCount(3);
    combo_.SetColumnWidth(0, 70);
    combo_.SetColumnWidth(1, 60);
    combo_.SetColumnWidth(2, 150);
    for (int row = 0; row < 7; ++row)
      combo_.AddString(row + 1, std::vector<CString>{"P" + std::to_string(100 + row), row % 2 ? "BAUM" : "MAST",
                                                     std::to_string(4500120 + row * 7) + ".215"});
    combo_.SetLong(3);
    showDroppedList(combo_, frame_.get());
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  CWnd host_;
  CNvxComboBoxMulti combo_;
};

// The colour, hatch, line-style and line-width combos side by side, each dropped.
class ComboBoxGraphicPage : public Page {
 public:
  ComboBoxGraphicPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxComboBoxColor, HatchStyle, LineStyle, LineWidth"));
    frame_->resize(500, 260);
    host_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    CNvxComboBoxGraphic* combos[] = {&colour_, &hatch_, &line_, &width_};
    for (int n = 0; n < 4; ++n)
      combos[n]->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{8 + n * 122, 8, 122 + n * 122, 32}, &host_,
                        static_cast<UINT>(100 + n));
    colour_.SetColor(RGB(0, 128, 255));
    hatch_.SetLong(4);
    line_.SetLong(2);
    width_.SetLong(150);
    for (CNvxComboBoxGraphic* combo : combos) showDroppedList(*combo, frame_.get());
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  CWnd host_;
  CNvxComboBoxColor colour_;
  CNvxComboBoxHatchStyle hatch_;
  CNvxComboBoxLineStyle line_;
  CNvxComboBoxLineWidth width_;
};

}  // namespace

std::unique_ptr<Page> makeComboBoxGraphicPage() { return std::make_unique<ComboBoxGraphicPage>(); }

std::unique_ptr<Page> makeComboBoxMultiPage() { return std::make_unique<ComboBoxMultiPage>(); }

}  // namespace gallery
