#pragma once
// CNvxButtonEvent: a push button that keeps counting clicks while the GUI thread is busy
// with a long operation. It replaces a button of a dialog (same parent, id, caption,
// geometry, font, default state) and on a press raises a counter atomically, sets an event
// and queues the click command (WM_COMMAND, BN_CLICKED) for the parent. Widgets live on the
// GUI thread only, so the busy caller calls PumpInput from its loop: that delivers the
// button's own pending input and holds all other input (and the queued commands) back
// until control is back in the event loop, where they arrive in their order.
// The button never shows a pressed state: presses and releases are swallowed.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

#include <atomic>
#include <memory>

class QObject;
class QWidget;

namespace platform::process {
class Event;
}

class NVX_API CNvxButtonEvent : public CButton {
  DECLARE_DYNAMIC(CNvxButtonEvent)

 public:
  ~CNvxButtonEvent() override;
  CNvxButtonEvent(const CNvxButtonEvent&) = delete;
  CNvxButtonEvent& operator=(const CNvxButtonEvent&) = delete;

  // Replaces control id of parent; null when parent is null or has no such control (the
  // parent is then unchanged). The event and the counter may be null; neither is owned.
  static std::unique_ptr<CNvxButtonEvent> ReplaceButton(UINT id, QWidget* parent, platform::process::Event* event,
                                                        std::atomic<long>* counter);

  // Delivers this button's pending input now; every other input event and the queued
  // click commands are held back and queued again afterwards.
  void PumpInput();
  // Ends the replacement button (the replaced button is not restored).
  void DestroyButton();

  void SetButtonRect(const CRect& rect) { m_rcImage = rect; }
  UINT GetID() const { return m_nID; }
  const CRect& ImageRect() const { return m_rcImage; }
  const CBitmap& Image() const { return m_bmpImage; }
  // Captures the button's picture; null rect: the stored image rectangle (FALSE when it
  // is empty). A given rectangle is stored on success.
  BOOL CreateImage(const CRect* rect);
  // Click commands queued for the parent and not delivered yet.
  int PendingCommands() const;

 protected:
  CNvxButtonEvent(UINT id, platform::process::Event* event, std::atomic<long>* counter);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class Relay;
  class InputHold;
  void OnLButtonDown();
  void OnCreateImage();

  UINT m_nID;
  CBitmap m_bmpImage;
  CRect m_rcImage;
  platform::process::Event* m_hEvent;
  std::atomic<long>* m_plClickCounter;
  std::unique_ptr<Relay> m_relay;
  bool m_bPumping = false;
};
