#include "Nvx/Dll/NvxDlgItemExchange.h"

#include "platform/ui/Dialog.h"

BOOL NvxExchangeDlgItem(platform::ui::Dialog* dialog, UINT id, const NvxDlgItemCreate& create) {
  if (!dialog) return FALSE;
  QWidget* item = dialog->GetDlgItem(static_cast<int>(id));
  if (!item) return FALSE;
  QWidget* holder = item->parentWidget();
  if (!holder) return FALSE;
  const QRect where = item->geometry();
  const bool tabStop = item->focusPolicy() & Qt::TabFocus;
  HWND holderHandle = platform::ui::windowHandle(holder);
  CWnd* parent = CWnd::FromHandlePermanent(holderHandle);
  CWnd temporary;
  if (!parent) {
    if (!temporary.SubclassWindow(holderHandle)) return FALSE;
    parent = &temporary;
  }
  platform::ui::DestroyWindow(platform::ui::windowHandle(item));
  CWnd* made = create(parent, CRect(where.left(), where.top(), where.right() + 1, where.bottom() + 1), tabStop);
  if (parent == &temporary) temporary.UnsubclassWindow();
  if (!made || !made->widget()) return FALSE;
  dialog->Controls().add(static_cast<int>(id), made->widget());
  return TRUE;
}
