#pragma once
// CNvxAnimateStrip: the animation control of the library's dialogs, playing a frame strip
// (a bitmap resource whose frames stand side by side, each as wide as the strip is high)
// on the window it subclasses. Frames advance on a clock timer (NvxClockTimer) of the
// window, so a test clock decides when the next frame shows.

#include "platform/ui/Wnd.h"
#include "platform/ui/winapi/ResourceModule.h"

#include <QImage>

class CNvxAnimateStrip : public CWnd {
 public:
  CNvxAnimateStrip() = default;
  CNvxAnimateStrip(const CNvxAnimateStrip&) = delete;
  CNvxAnimateStrip& operator=(const CNvxAnimateStrip&) = delete;

  // The strip of frames; FALSE when the module holds no such picture.
  BOOL Open(HINSTANCE module, UINT bitmapId);
  // Plays frames from to last (0-based) once, one per interval; FALSE without a strip or
  // a window, or for frames outside the strip.
  BOOL Play(int from, int last, UINT intervalMs);
  void Stop();
  int FrameCount() const;
  // The frame shown; -1 before the first play.
  int CurrentFrame() const { return m_nFrame; }
  BOOL Playing() const { return m_bPlaying; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  QImage m_strip;
  int m_nFrame = -1;
  int m_nLast = -1;
  BOOL m_bPlaying = FALSE;
};
