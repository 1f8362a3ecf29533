/*
 * Swaps one control of a dialog or form for a window made by the caller's callback, keeping its
 * id, place and tab stop; both entry points pass their control map to one shared helper.
 */
#include "Nvx/Dll/NvxDlgItemExchange.h"

#include "Nvx/Dll/views/NvxFormViewBase.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/Dialog.h"

namespace {

// The exchange in the controls of a dialog or form.
BOOL exchangeIn(platform::ui::ControlMap& controls, UINT id, const NvxDlgItemCreate& create) {
  QWidget* item = controls.find(static_cast<int>(id));
  if (!item) return FALSE;
  QWidget* holder = item->parentWidget();
  if (!holder) return FALSE;
  const QRect where = item->geometry();
  const bool tabStop = item->focusPolicy() & Qt::TabFocus;
  HWND holderHandle = platform::ui::windowHandle(holder);
  CWnd* parent = CWnd::FromHandlePermanent(holderHandle);
  // Stands in as parent when the holder has no permanent CWnd; it is detached again right after
  // the callback, so the callback must not keep the pointer.
  CWnd temporary;
  if (!parent) {
    if (!temporary.SubclassWindow(holderHandle)) return FALSE;
    parent = &temporary;
  }
  platform::ui::DestroyWindow(platform::ui::windowHandle(item));
  // QRect::right() is the last column inside, CRect's right lies one past it: left 10 and width 80
  // give 89, hence 90.
  CWnd* made = create(parent, CRect(where.left(), where.top(), where.right() + 1, where.bottom() + 1), tabStop);
  if (parent == &temporary) temporary.UnsubclassWindow();
  if (!made || !made->widget()) return FALSE;
  controls.add(static_cast<int>(id), made->widget());
  return TRUE;
}

}  // namespace

BOOL NvxExchangeDlgItem(platform::ui::Dialog* dialog, UINT id, const NvxDlgItemCreate& create) {
  return dialog ? exchangeIn(dialog->Controls(), id, create) : FALSE;
}

BOOL NvxExchangeDlgItem(CFormView* form, UINT id, const NvxDlgItemCreate& create) {
  return form ? exchangeIn(form->Controls(), id, create) : FALSE;
}
