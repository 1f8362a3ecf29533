/*
 * Builds a toolbar from a bitmap resource inside a dialog, property sheet or property page and
 * sends its clicks to that host. The host's type steers the rest: a dialog also gets the toolbar
 * registered among its controls, a sheet has it placed by its buttons, the others in a corner.
 * EnableButton and ArrangeToolbar do nothing until Create has made the toolbar.
 */
#include "Nvx/Dll/dialogs/NvxDlgToolBar.h"

#include "Nvx/Dll/NvxToolbarBmp.h"
#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QPixmap>

IMPLEMENT_DYNAMIC(CNvxDlgToolBar, CObject)

namespace {

constexpr int kApplyNow = 0x3021;   // ID_APPLY_NOW
constexpr int kWizardFinish = 0x3025;  // ID_WIZFINISH
constexpr int kWizardNext = 0x3024;    // ID_WIZNEXT

// The rectangle of a widget in the coordinates of host's client area.
QRect rectIn(const QWidget* widget, const QWidget* host) {
  return QRect(widget->mapTo(host, QPoint(0, 0)), widget->size());
}

}  // namespace

CNvxDlgToolBar::CNvxDlgToolBar(platform::ui::Dialog* dialog) : m_pWnd(dialog), m_pDialog(dialog) {}
CNvxDlgToolBar::CNvxDlgToolBar(platform::ui::PropertySheet* sheet) : m_pWnd(sheet), m_pSheet(sheet) {}
CNvxDlgToolBar::CNvxDlgToolBar(platform::ui::PropertyPage* page) : m_pWnd(page), m_pPage(page) {}

CNvxDlgToolBar::~CNvxDlgToolBar() {
  Destroy();
  m_pWnd = nullptr;
  m_pDialog = nullptr;
  m_pSheet = nullptr;
  m_pPage = nullptr;
}

BOOL CNvxDlgToolBar::Create(HINSTANCE module, UINT bitmapId, UINT controlId, int alignment, DWORD) {
  if (m_pToolBarCtrl || !m_pWnd || !module) return FALSE;
  CNvxToolbarBmp resource;
  if (!resource.LoadBitmap(module, bitmapId) || !resource.IdVector()) return FALSE;
  if (!resource.CreateImageList(ILC_COLOR32 | ILC_MASK, RGB(192, 192, 192))) return FALSE;
  auto* bar = new QToolBar(m_pWnd);
  bar->setIconSize(QSize(resource.ImageSize().cx, resource.ImageSize().cy));
  bar->setMovable(false);
  bar->setFloatable(false);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(bar), static_cast<int>(controlId));
  if (m_pDialog) m_pDialog->Controls().add(static_cast<int>(controlId), bar);
  // Separators take no picture from the strip, so ids 101, 0, 102 use pictures 0 and 1. The count
  // advances even when an icon is not extracted, which keeps later buttons on their own pictures.
  int image = 0;
  for (const UINT id : *resource.IdVector()) {
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(QString());
    action->setData(id);
    if (HICON icon = resource.ExtractIcon(image++)) {
      action->setIcon(QIcon(QPixmap::fromImage(icon->image)));
      DestroyIcon(icon);
    }
    // The whole string of the command, where the module has one, is its tooltip.
    std::string tip;
    action->setToolTip(module->findString(id, tip) ? QString::fromStdString(tip) : QString());
    // The toolbar is the connection's context and Destroy deletes it, so the lambda's use of this
    // ends with the toolbar.
    QObject::connect(action, &QAction::triggered, bar, [this, id, bar] {
      platform::ui::SendMessage(platform::ui::windowHandle(m_pWnd), WM_COMMAND, MAKEWPARAM(id, 0),
                                reinterpret_cast<LPARAM>(platform::ui::windowHandle(bar)));
    });
  }
  // Set before the call below, since ArrangeToolbar returns at once while this pointer is null.
  m_pToolBarCtrl = bar;
  bar->adjustSize();
  bar->show();
  ArrangeToolbar(alignment);
  return TRUE;
}

void CNvxDlgToolBar::Destroy() {
  if (m_pToolBarCtrl) {
    // The id is looked up by the widget, so the entry is removed while the toolbar still exists.
    // When the host has already deleted its child, the QPointer is null and the dialog is not
    // touched.
    if (m_pDialog) m_pDialog->Controls().remove(m_pDialog->Controls().idOf(m_pToolBarCtrl));
    delete m_pToolBarCtrl.data();
  }
  m_pToolBarCtrl = nullptr;
}

QAction* CNvxDlgToolBar::ButtonOf(UINT commandId) const {
  if (!m_pToolBarCtrl) return nullptr;
  // A separator's empty data would read as 0, so separators are skipped by kind; with repeated ids
  // the first button wins.
  for (QAction* action : m_pToolBarCtrl->actions())
    if (!action->isSeparator() && action->data().toUInt() == commandId) return action;
  return nullptr;
}

void CNvxDlgToolBar::EnableButton(UINT commandId, BOOL enable) {
  if (QAction* action = ButtonOf(commandId)) action->setEnabled(enable != FALSE);
}

void CNvxDlgToolBar::ArrangeToolbar(int alignment) {
  if (!m_pToolBarCtrl || !m_pWnd) return;
  QToolBar* bar = m_pToolBarCtrl.data();
  const QSize size(bar->sizeHint().width(), bar->sizeHint().height() + 2);
  const QRect client = m_pWnd->rect();
  const int margin = CNvxDialogMetrics::Margin();
  int left = 0, top = 0;
  if (m_pSheet) {
    // QRect's bottom is the last pixel inside, hence the + 1. This is the fallback; the first
    // visible button in the order below replaces it.
    top = client.bottom() + 1 - margin / 2 - size.height();
    for (const int id : {int{platform::ui::IDCANCEL}, int{platform::ui::IDOK}, kApplyNow, kWizardFinish, kWizardNext}) {
      QWidget* button = m_pSheet->GetDlgItem(id);
      if (button && button->isVisible()) {
        top = rectIn(button, m_pSheet).top() - 2;
        break;
      }
    }
    QWidget* first = m_pSheet->GetPageCount() > 0 ? m_pSheet->GetPage(0) : nullptr;
    left = first && first->isVisible() ? rectIn(first, m_pSheet).left() - 4 : client.left() + margin / 2;
  } else {
    // An embedded dialog (a child window inside another) touches its edges.
    const bool embedded = m_pDialog && !m_pDialog->isWindow();
    const int m = embedded ? 0 : margin;
    // For a 200 by 100 dialog, margin 10 and size 60 by 24, alignment 0 gives top 99 + 1 - 10 - 24
    // = 66 and left 199 + 1 - 10 - 60 + 1 = 131. A property page does not count as embedded, so it
    // keeps the margin.
    top = (alignment & AlignTop) ? client.top() + m - 2 : client.bottom() + 1 - m - size.height();
    left = (alignment & AlignLeft) ? client.left() + m : client.right() + 1 - m - size.width() + 1;
  }
  bar->setGeometry(QRect(QPoint(left, top), size));
}
