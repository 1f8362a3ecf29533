// The validated edits: a distance with a display form and a spin control, an integer
// count with discrete spin values, and a text edit with a "..." button.

#include "Nvx/Dll/controls/NvxEditFloating.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QLabel>

namespace gallery {

namespace {

// The text edit's protected button maker, for the picture.
class BrowseEdit : public CNvxEditString {
 public:
  using CNvxEditString::CreateEditButton;
};

class EditFloatingPage : public Page {
 public:
  EditFloatingPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxEditFloating"));
    frame_->resize(360, 130);
    host_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    label("Distance", 12);
    label("Repetitions", 48);
    label("Tesk file", 84);
    // The text edit first: it takes the focus, so the distance shows its display form.
    file_.Create(WS_CHILD | WS_VISIBLE, RECT{120, 82, 300, 106}, &host_, 1003);
    file_.SetString("Station_12.tesk");
    file_.CreateEditButton("...");
    distance_.SetRange(0.0, 1000.0);
    distance_.SetDisplayFormat(CString("%.3f m"));
    distance_.SetSpinDeltaFloating(0.5);
    distance_.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{120, 10, 300, 34}, &host_, 1001);
    distance_.CreateSpinButton();
    distance_.SetDouble(125.4);
    count_.Create(WS_CHILD | WS_VISIBLE, RECT{120, 46, 300, 70}, &host_, 1002);
    count_.CreateSpinButton(std::vector<long>{1, 2, 5, 10});
    count_.SetLong(5);
  }
  QWidget* window() override { return frame_.get(); }

 private:
  void label(const char* text, int y) { (new QLabel(QString::fromUtf8(text), frame_.get()))->move(12, y + 4); }

  std::unique_ptr<QWidget> frame_;
  CWnd host_;
  CNvxEditFloating distance_;
  CNvxEditInteger count_;
  BrowseEdit file_;
};

}  // namespace

std::unique_ptr<Page> makeEditFloatingPage() { return std::make_unique<EditFloatingPage>(); }

}  // namespace gallery
