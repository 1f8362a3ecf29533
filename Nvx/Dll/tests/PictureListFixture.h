/*
 * Gives a test a live list to drive with mouse messages and to read back as screen order, posted
 * messages or pixels. Send and Click reach the control directly; what it posts to its host ends in
 * RecordingHost::posted once events are processed. Time stands still until the test moves the
 * clock.
 */
#pragma once
// A picture list inside a shown host window, with a 32 x 32 image list and the test clock.
#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxPictureListCtrl.h"
#include "platform/process/Clock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <vector>

// The host's window object: records the messages posted to it.
class RecordingHost : public CWnd {
 public:
  struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Posted> posted;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Other window messages are left out, so showing or focusing the host does not spoil checks
    // that nothing was posted.
    if (message >= WM_USER || message == WM_COMMAND) posted.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

inline LPARAM At(int x, int y) { return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); }

// Two 32 x 32 pictures: red and blue.
inline void FillImageList(CImageList& list) {
  list.Create(32, 32, ILC_COLOR32, 0, 0);
  // One 64 x 32 strip is cut by the list's picture width of 32: index 0 is red, index 1 blue.
  QImage strip(64, 32, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 0));
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) strip.setPixel(x, y, qRgb(0, 0, 255));
  CBitmap bitmap;
  bitmap.Attach(platform::ui::bitmapFromImage(strip));
  list.Add(&bitmap, nullptr);
}

class PictureListFixture {
 public:
  explicit PictureListFixture(int width = 120, int height = 200) : guard(clock) {
    host.resize(width + 20, height + 20);
    hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
    FillImageList(images);
    list.AddImageList(&images);
    list.SetCurrentImageList(0, FALSE);
    list.Create(&hostWnd, 7, WS_VISIBLE, 0, nullptr, CRect(10, 10, 10 + width, 10 + height));
    host.show();
    // Qt gives a widget the focus only in the active window, and the scroll tests depend on focus.
    QApplication::setActiveWindow(&host);
    QCoreApplication::processEvents();
  }
  ~PictureListFixture() {
    list.DestroyWindow();
    hostWnd.UnsubclassWindow();
  }

  // The caller owns the item until the list accepts it.
  CNvxPictureListCtrlItem* Item(const char* caption, UINT image = 0, UINT message = 0) {
    return new CNvxPictureListCtrlItem(&list, image, caption, message);
  }
  LRESULT Send(UINT message, int x, int y, WPARAM keys = 0) {
    return platform::ui::SendMessage(list.GetSafeHwnd(), message, keys, At(x, y));
  }
  void Click(int x, int y) {
    Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Send(WM_LBUTTONUP, x, y);
  }
  std::vector<UINT> Screen() const {
    std::vector<UINT> order;
    for (UINT pos = 0; pos < list.GetScreenItemCount(); ++pos) order.push_back(list.ScreenItemToReal(pos));
    return order;
  }
  QImage Shot() { return list.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // Declared before the guard, so the clock exists when the guard takes it and outlives it.
  platform::process::ManualClock clock;
  platform::process::ScopedClock guard;
  QWidget host;
  RecordingHost hostWnd;
  CImageList images;
  CNvxPictureListCtrl list;
};
