/*
 * Plays a range of square frames from one bitmap once. Open loads the strip, Play sets the first
 * frame and starts the clock timer, and each timer message advances a frame and requests a
 * repaint, until the last frame stops the timer and stays shown.
 */
#include "Nvx/Dll/dialogs/NvxAnimateStrip.h"

#include "Nvx/Dll/NvxClockTimer.h"
#include "platform/ui/winapi/ResourceModule.h"

#include <QPainter>
#include <QWidget>

namespace {
constexpr WPARAM kFrameTimerId = 1;
}

// Stops a running animation before dropping its strip; after a failed load there is no strip and
// no current frame.
BOOL CNvxAnimateStrip::Open(HINSTANCE module, UINT bitmapId) {
  Stop();
  m_strip = QImage();
  m_nFrame = -1;
  const std::vector<std::uint8_t>* bytes = module ? module->findResource(platform::ui::ResourceType::Bitmap, bitmapId) : nullptr;
  if (!bytes || bytes->empty()) return FALSE;
  m_strip = QImage::fromData(bytes->data(), static_cast<int>(bytes->size()));
  if (m_strip.isNull() || m_strip.height() <= 0) {
    m_strip = QImage();
    return FALSE;
  }
  return TRUE;
}

int CNvxAnimateStrip::FrameCount() const { return m_strip.isNull() ? 0 : m_strip.width() / m_strip.height(); }

BOOL CNvxAnimateStrip::Play(int from, int last, UINT intervalMs) {
  if (!GetSafeHwnd() || from < 0 || last < from || last >= FrameCount()) return FALSE;
  m_nFrame = from;
  m_nLast = last;
  // A range of a single frame is shown without a timer.
  m_bPlaying = from < last;
  if (m_bPlaying) NvxSetClockTimer(GetSafeHwnd(), kFrameTimerId, intervalMs);
  if (QWidget* window = widget()) window->update();
  return TRUE;
}

void CNvxAnimateStrip::Stop() {
  if (m_bPlaying && GetSafeHwnd()) NvxKillClockTimer(GetSafeHwnd(), kFrameTimerId);
  m_bPlaying = FALSE;
}

LRESULT CNvxAnimateStrip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kFrameTimerId) {
    if (m_bPlaying && m_nFrame < m_nLast) ++m_nFrame;
    // Stops on the tick that reaches the last frame, so frames 0 to 17 take 17 intervals.
    if (m_nFrame >= m_nLast) Stop();
    if (QWidget* window = widget()) window->update();
    return 0;
  }
  if (message == WM_PAINT) {
    QWidget* window = widget();
    if (window && m_nFrame >= 0 && !m_strip.isNull()) {
      QPainter painter(window);
      const int size = m_strip.height();
      // Stretches the frame to fill the window, whatever its size.
      painter.drawImage(window->rect(), m_strip, QRect(m_nFrame * size, 0, size, size));
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
