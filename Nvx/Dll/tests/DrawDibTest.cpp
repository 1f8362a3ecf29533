/*
 * Checks that a drawing object sends bitmaps through a replaceable service and falls back to its
 * own drawing when that service fails or the target is a printer. A stub service counts the draws
 * it refuses, and pixels read back from a small memory bitmap show whether something was drawn
 * anyway. The stub has to be installed before the drawing object is opened and stays installed
 * until that object is gone.
 */
#include "Nvx/Dll/NvxDrawDib.h"

#include <gtest/gtest.h>

namespace {

// A DrawDib service whose draws fail, counting them.
class FailingDrawDib : public NvxDrawDibService {
 public:
  int draws = 0;
  // The stub's own address serves as a non-null handle, so opening succeeds and the failure first
  // shows in Draw.
  HDRAWDIB Open() override { return reinterpret_cast<HDRAWDIB>(this); }
  BOOL Close(HDRAWDIB) override { return TRUE; }
  BOOL Begin(HDRAWDIB, CDC*, int, int, const BITMAPINFOHEADER*, int, int, UINT) override { return FALSE; }
  BOOL End(HDRAWDIB) override { return FALSE; }
  BOOL Draw(HDRAWDIB, CDC*, int, int, int, int, const BITMAPINFOHEADER*, const void*, int, int, int, int,
            UINT) override {
    ++draws;
    return FALSE;
  }
  BOOL Start(HDRAWDIB, LONG) override { return FALSE; }
  BOOL Stop(HDRAWDIB) override { return FALSE; }
  BOOL Time(HDRAWDIB, DRAWDIBTIME*) override { return FALSE; }
  void* GetBuffer(HDRAWDIB, BITMAPINFOHEADER*, DWORD) override { return nullptr; }
  HPALETTE GetPalette(HDRAWDIB) override { return nullptr; }
  BOOL SetPalette(HDRAWDIB, HPALETTE) override { return FALSE; }
  BOOL ChangePalette(HDRAWDIB, int, int, PALETTEENTRY*) override { return FALSE; }
  UINT Realize(HDRAWDIB, CDC*, BOOL) override { return 0; }
  LONG ProfileDisplay(BITMAPINFOHEADER*) override { return 0; }
};

// Installs a service for one test and takes it out again with null. Declare it after the service
// and before the drawing object: destruction runs backwards, so the drawing object goes first and
// the service last.
class ServiceScope {
 public:
  explicit ServiceScope(NvxDrawDibService* service) { NvxSetDrawDibService(service); }
  ~ServiceScope() { NvxSetDrawDibService(nullptr); }
};

struct Canvas {
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(8, 8, 1, 32, nullptr);
    previous = dc.SelectObject(&bitmap);
  }
  // Members are destroyed in reverse order, the bitmap before the dc, so the bitmap is selected
  // out here first.
  ~Canvas() { dc.SelectBitmap(previous); }
  // Masking off the alpha byte lets the tests compare plain 0xRRGGBB values.
  QRgb pixel(int x, int y) const { return bitmap.image()->pixel(x, y) & 0xFFFFFF; }
  CDC dc;
  CBitmap bitmap;
  HBITMAP previous;
};

CNvxDib Red(int w, int h) {
  CNvxDib dib;
  dib.Create(w, -h);
  // One colour everywhere means that neither row order nor scaling can change what the tests read.
  dib.Fill(RGB(255, 0, 0));
  return dib;
}

TEST(NvxDrawDib, DrawsThroughTheServiceAndScales) {
  Canvas canvas;
  CNvxDrawDib drawing;
  ASSERT_NE(nullptr, drawing.Open());
  const CNvxDib dib = Red(2, 2);
  // The 2x2 source is stretched to 4x4 at (1,1) and covers 1 to 4 on both axes, so (4,4) is the
  // last red pixel and (5,5) the first untouched one.
  EXPECT_TRUE(drawing.DrawDib(&canvas.dc, &dib, 1, 1, 4, 4, DDF_HALFTONE));
  EXPECT_EQ(0xFF0000u, canvas.pixel(1, 1));
  EXPECT_EQ(0xFF0000u, canvas.pixel(4, 4));
  EXPECT_EQ(0u, canvas.pixel(5, 5));
  EXPECT_TRUE(drawing.IsUsable());
  EXPECT_TRUE(drawing.Close());
  // Closing an object that is already closed still answers true.
  EXPECT_TRUE(drawing.Close());
}

TEST(NvxDrawDib, AFailedDrawSendsLaterDrawsToTheFallback) {
  FailingDrawDib failing;
  ServiceScope scope(&failing);
  Canvas canvas;
  CNvxDrawDib drawing;
  drawing.Open();
  const CNvxDib dib = Red(2, 2);
  // The service refuses, yet the call answers true because the fallback has drawn the picture.
  EXPECT_TRUE(drawing.DrawDib(&canvas.dc, &dib, 0, 0, 2, 2, 0));
  EXPECT_EQ(1, failing.draws);
  EXPECT_FALSE(drawing.IsUsable());
  EXPECT_EQ(0xFF0000u, canvas.pixel(1, 1));
  EXPECT_EQ(BLACKONWHITE, canvas.dc.GetStretchBltMode());  // the fallback restores the mode
  EXPECT_TRUE(drawing.DrawDib(&canvas.dc, &dib, CRect(2, 2, 4, 4), 0));
  // Still 1: the second draw went to the fallback without asking the service again.
  EXPECT_EQ(1, failing.draws);
  EXPECT_EQ(0xFF0000u, canvas.pixel(3, 3));
}

TEST(NvxDrawDib, APrinterNeverReachesTheService) {
  FailingDrawDib failing;
  ServiceScope scope(&failing);
  Canvas canvas;
  canvas.dc.m_bPrinting = TRUE;
  CNvxDrawDib drawing;
  drawing.Open();
  const CNvxDib dib = Red(2, 2);
  EXPECT_TRUE(drawing.DrawDibRect(&canvas.dc, &dib, 0, 0, 2, 2, 0, 0, 2, 2, 0));
  EXPECT_EQ(0, failing.draws);
  // Skipping the service for a printer is no failure, so the object stays usable for other
  // targets.
  EXPECT_TRUE(drawing.IsUsable());
}

TEST(NvxDrawDib, NothingToDrawAnswersFalse) {
  Canvas canvas;
  CNvxDrawDib drawing;
  const CNvxDib dib = Red(2, 2);
  CNvxDib empty;
  EXPECT_FALSE(drawing.DrawDib(nullptr, &dib, 0, 0, 2, 2, 0));
  EXPECT_FALSE(drawing.DrawDib(&canvas.dc, &empty, 0, 0, 2, 2, 0));
  // The source origin (5,5) lies outside the 2x2 bitmap, which leaves no pixels to copy.
  EXPECT_FALSE(drawing.DrawDibRect(&canvas.dc, &dib, 0, 0, 2, 2, 5, 5, 2, 2, 0));
  EXPECT_EQ(0u, canvas.pixel(0, 0));
  // Without an instance the wrappers answer without a service call.
  EXPECT_FALSE(drawing.Draw(&canvas.dc, 0, 0, 2, 2, nullptr, nullptr, 0, 0, 2, 2, 0));
  EXPECT_FALSE(drawing.Start(10));
  EXPECT_EQ(nullptr, drawing.GetPalette());
}

}  // namespace
