/*
 * Puts a push button in place of a dialog's own one that reports a press at once through a counter
 * and an event, even while the GUI thread is busy with a long job. The job calls PumpInput now and
 * then: presses on the button are handled there, while other widgets' input and the button's
 * WM_COMMAND are held back. The relay delivers those commands to the parent when normal event
 * processing resumes.
 */
#include "Nvx/Dll/dialogs/NvxButtonEvent.h"

#include "Nvx/Dll/NvxMessages.h"
#include "platform/process/Event.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CNvxButtonEvent, CButton)

namespace ui = platform::ui;

namespace {

const QEvent::Type kClickCommandEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

bool isInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// Asks the dialog's own control table first and falls back to a window lookup, which also serves
// parents that are not dialogs.
QWidget* findControl(QWidget* parent, UINT id) {
  if (auto* dialog = dynamic_cast<ui::Dialog*>(parent)) {
    if (QWidget* control = dialog->GetDlgItem(static_cast<int>(id))) return control;
  }
  return ui::widgetFromHandle(ui::GetDlgItem(ui::windowHandle(parent), static_cast<int>(id)));
}

}  // namespace

// Takes the click commands to the parent once the GUI thread processes events again.
class CNvxButtonEvent::Relay : public QObject {
 public:
  Relay(HWND parent, HWND button, UINT id) : m_parent(parent), m_button(button), m_id(id) {}
  void Queue() {
    ++m_pending;
    QCoreApplication::postEvent(this, new QEvent(kClickCommandEvent));
  }
  int Pending() const { return m_pending; }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kClickCommandEvent) return QObject::event(e);
    // Counted down before sending, so a command handler that asks for the pending number does not
    // see its own command.
    --m_pending;
    // The parent may have been destroyed while the command was queued; the command is then
    // dropped.
    if (ui::IsWindow(m_parent))
      ui::SendMessage(m_parent, WM_COMMAND, MAKEWPARAM(m_id, 0), reinterpret_cast<LPARAM>(m_button));
    return true;
  }

 private:
  HWND m_parent;
  HWND m_button;
  UINT m_id;
  int m_pending = 0;
};

// While it lives, input for other objects and the queued commands are taken out of the
// event stream; they are queued again, in their order, when it ends.
class CNvxButtonEvent::InputHold : public QObject {
 public:
  InputHold(QObject* button, QObject* relay) : m_button(button), m_relay(relay) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~InputHold() override {
    QCoreApplication::instance()->removeEventFilter(this);
    // Posting in the order of arrival keeps presses and releases paired. The queue takes ownership
    // of a posted event; if the receiver has died meanwhile, the QPointer is null and the event is
    // freed with the list.
    for (auto& [receiver, event] : m_held) {
      if (receiver)
        QCoreApplication::postEvent(receiver, event.release());
    }
  }
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (receiver == m_button) return false;
    // Events for a QWindow pass, because Qt turns them into widget events, which come through this
    // filter again with the real receiver. Holding them here would also keep presses from the
    // button.
    const bool held = receiver == m_relay ? event->type() == kClickCommandEvent
                                          : isInputEvent(event->type()) && !qobject_cast<QWindow*>(receiver);
    if (!held) return false;
    // Qt still owns the filtered event and frees it after delivery, so a clone is kept.
    m_held.emplace_back(QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone()));
    return true;
  }

 private:
  QObject* m_button;
  QObject* m_relay;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

CNvxButtonEvent::CNvxButtonEvent(UINT id, platform::process::Event* event, std::atomic<long>* counter)
    : m_nID(id), m_hEvent(event), m_plClickCounter(counter) {}

CNvxButtonEvent::~CNvxButtonEvent() {
  m_hEvent = nullptr;
  m_plClickCounter = nullptr;
}

// Returns null if there is no parent or no push button with this id. The text, place, default
// flags and parent are read from the old button before it is destroyed, and the new one takes over
// its id.
std::unique_ptr<CNvxButtonEvent> CNvxButtonEvent::ReplaceButton(UINT id, QWidget* parent,
                                                                platform::process::Event* event,
                                                                std::atomic<long>* counter) {
  if (!parent) return nullptr;
  auto* old = qobject_cast<QPushButton*>(findControl(parent, id));
  if (!old || !old->parentWidget()) return nullptr;
  QWidget* area = old->parentWidget();
  const QRect geometry = old->geometry();
  // CRect's right and bottom lie one past the last pixel, so they are built from width and height,
  // not from QRect's right().
  const CRect rect(geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                   geometry.top() + geometry.height());
  auto* replacement = new QPushButton(old->text(), area);
  replacement->setFont(parent->font());
  replacement->setDefault(old->isDefault());
  replacement->setAutoDefault(old->autoDefault());
  replacement->setCursor(Qt::ArrowCursor);
  const bool parentVisible = parent->isVisible();
  ui::DestroyWindow(ui::windowHandle(old));

  std::unique_ptr<CNvxButtonEvent> button(new CNvxButtonEvent(id, event, counter));
  if (!button->attachNew(replacement, parentVisible ? WS_CHILD | WS_VISIBLE : WS_CHILD, rect, id)) return nullptr;
  // Enters the new widget under the old id, so the dialog's lookups find it.
  if (auto* dialog = dynamic_cast<ui::Dialog*>(parent)) dialog->Controls().add(static_cast<int>(id), replacement);
  button->m_relay = std::make_unique<Relay>(ui::windowHandle(parent), button->m_hWnd, id);
  if (parentVisible) {
    button->CreateImage(&rect);
    replacement->setFocus();
  } else {
    replacement->hide();
    // A hidden button cannot be pictured yet; the rectangle is kept for OnCreateImage, which shows
    // the button and takes the picture.
    button->m_rcImage = rect;
  }
  return button;
}

int CNvxButtonEvent::PendingCommands() const { return m_relay ? m_relay->Pending() : 0; }

// Does nothing if called again from within the events it processes. The inner block ends the hold
// after processEvents has returned, so the events put back wait for the next round of processing.
void CNvxButtonEvent::PumpInput() {
  QWidget* button = widget();
  if (!button || m_bPumping) return;
  m_bPumping = true;
  {
    InputHold hold(button, m_relay.get());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  m_bPumping = false;
}

void CNvxButtonEvent::DestroyButton() { DestroyWindow(); }

// A null rect means the stored one. The old bitmap is deleted only once the new picture has been
// grabbed, and the stored rectangle changes only on success.
BOOL CNvxButtonEvent::CreateImage(const CRect* rect) {
  const CRect area = rect ? *rect : m_rcImage;
  QWidget* button = widget();
  if (!button || area.Width() <= 0 || area.Height() <= 0) return FALSE;
  QImage picture = button->grab(QRect(0, 0, area.Width(), area.Height())).toImage();
  if (picture.isNull()) return FALSE;
  m_bmpImage.DeleteObject();
  if (!m_bmpImage.Attach(ui::bitmapFromImage(picture))) return FALSE;
  if (rect) m_rcImage = *rect;
  return TRUE;
}

void CNvxButtonEvent::OnCreateImage() {
  QWidget* button = widget();
  if (!button || !button->isHidden()) return;
  button->show();
  CreateImage(nullptr);
  button->setFocus();
}

// The counter goes up before the event is set, so a thread woken by the event already finds the
// new click counted.
void CNvxButtonEvent::OnLButtonDown() {
  if (m_plClickCounter) m_plClickCounter->fetch_add(1);
  if (m_hEvent) m_hEvent->set();
  if (m_relay) m_relay->Queue();
}

LRESULT CNvxButtonEvent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The second press of a fast pair arrives as a double-click message and counts as a press too.
  // Acting on the press means that the release has nothing left to do.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    OnLButtonDown();
    return 0;
  }
  if (message == WM_LBUTTONUP) return 0;
  if (message == WM_NVX_BTNEVENT_CREATEIMAGE) {
    OnCreateImage();
    return 0;
  }
  return CButton::WindowProc(message, wParam, lParam);
}
