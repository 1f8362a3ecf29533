// Pages of the library's first window classes: the size gripper in a resizable panel, two
// owner-draw buttons whose owner paints them, and a hook that frames a label.

#include "Nvx/Dll/NvxButtonOwnerDraw.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxSizeGripper.h"
#include "Nvx/Dll/NvxSubclassWnd.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace gallery {

namespace {

// Returns a widget without a parent, which the caller must own; the pages here put it straight
// into a unique_ptr.
QWidget* makeFrame(const char* title, int width, int height) {
  auto* frame = new QWidget;
  frame->setWindowTitle(QString::fromUtf8(title));
  frame->resize(width, height);
  frame->setAutoFillBackground(true);
  return frame;
}

class SizeGripperPage : public Page {
 public:
  SizeGripperPage() : frame_(makeFrame("CNvxSizeGripper", 240, 160)) {
    auto* label = new QLabel(QStringLiteral("Drag the corner to resize."), frame_.get());
    label->move(12, 12);
    // The gripper takes a CWnd as its parent, so the Qt frame is attached to parent_ before
    // gripper_ is created.
    parent_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    gripper_.Create(&parent_);
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  CWnd parent_;
  CNvxSizeGripper gripper_;
};

// Shows how drawing is passed to the owner: the two buttons have the owner-draw style, and the
// handler set on the owner's window paints both, telling them apart by control id.
class ButtonOwnerDrawPage : public Page {
 public:
  ButtonOwnerDrawPage() : frame_(makeFrame("CNvxButtonOwnerDraw", 240, 110)), first_(&owner_), second_(&owner_) {
    // The ids must match the ones given to SubclassButton at the end of the constructor and the
    // 101 tested in the draw handler.
    const struct {
      int id;
      const char* text;
      int top;
    } buttons[] = {{101, "First", 12}, {102, "Second", 58}};
    for (const auto& b : buttons) {
      auto* button = new QPushButton(QString::fromUtf8(b.text), frame_.get());
      button->setGeometry(12, b.top, 216, 36);
      HWND h = platform::ui::windowHandle(button);
      platform::ui::SetDlgCtrlID(h, b.id);
      CButton::SetButtonStyle(h, BS_OWNERDRAW);
    }
    // The owner gets its window and its draw handler before the buttons are subclassed, so the
    // handler is in place for the first drawing request.
    owner_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    // The handler captures nothing and so does not depend on the page's lifetime. The button id
    // arrives in WPARAM and a pointer to the DRAWITEMSTRUCT in LPARAM.
    platform::ui::setMessageHandler(owner_.GetSafeHwnd(), WM_NVX_BUTTON_OWNER_DRAW_DRAWBUTTON, [](WPARAM id, LPARAM l) {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      QPainter* painter = platform::ui::painterOfDc(item->hDC);
      // A RECT holds edges while QRect takes a width and a height, hence the subtractions: left 0
      // and right 216 give a width of 216.
      const QRect rect(item->rcItem.left, item->rcItem.top, item->rcItem.right - item->rcItem.left,
                       item->rcItem.bottom - item->rcItem.top);
      painter->fillRect(rect, id == 101 ? QColor(0x2e, 0x7d, 0x32) : QColor(0x15, 0x65, 0xc0));
      painter->setPen(Qt::white);
      painter->drawText(rect, Qt::AlignCenter, QStringLiteral("drawn by the owner, id %1").arg(id));
      return LRESULT{0};
    });
    first_.SubclassButton(101);
    second_.SubclassButton(102);
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  // Both buttons receive &owner_ in the initializer list, so owner_ is declared before them; it is
  // also destroyed after them.
  CWnd owner_;
  CNvxButtonOwnerDraw first_;
  CNvxButtonOwnerDraw second_;
};

// A hook that lets the label paint itself and then draws a frame over it.
class FramingHook : public CNvxSubclassWnd {
 protected:
  // The base class runs first, so the label's own painting is finished before the frame goes on
  // top; drawn earlier, the frame could be painted over. The base's result is returned unchanged
  // for all messages.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = CNvxSubclassWnd::WindowProc(message, wParam, lParam);
    if (message == WM_PAINT)
      if (QWidget* widget = platform::ui::widgetFromHandle(GetHookedWindow())) {
        QPainter painter(widget);
        painter.setPen(QPen(Qt::red, 2));
        // The 2-pixel pen is centred on the outline, so the rectangle is moved in by one pixel to
        // keep the line inside the widget. For the 216 x 56 label the outline runs from 1 to 215
        // across, and the stroke covers 0 to 216.
        painter.drawRect(widget->rect().adjusted(1, 1, -1, -1));
      }
    return result;
  }
};

class SubclassWndPage : public Page {
 public:
  SubclassWndPage() : frame_(makeFrame("CNvxSubclassWnd", 240, 80)) {
    auto* label = new QLabel(QStringLiteral("A hooked label"), frame_.get());
    label->setGeometry(12, 12, 216, 56);
    label->setAlignment(Qt::AlignCenter);
    hook_.HookWindow(platform::ui::windowHandle(label));
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  // Declared after frame_, so the hook is destroyed while the label it is attached to still
  // exists.
  FramingHook hook_;
};

}  // namespace

std::unique_ptr<Page> makeSizeGripperPage() { return std::make_unique<SizeGripperPage>(); }
std::unique_ptr<Page> makeButtonOwnerDrawPage() { return std::make_unique<ButtonOwnerDrawPage>(); }
std::unique_ptr<Page> makeSubclassWndPage() { return std::make_unique<SubclassWndPage>(); }

}  // namespace gallery
