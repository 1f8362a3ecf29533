#pragma once
// CListViewEx: a view holding a list in report mode; it can take the place and size of a
// control of a dialog or page (ExchangeDlgItem), as the library's views were put into
// dialog templates.

#include "maker/uxk002/UavClient.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/View.h"

class QTreeWidget;

class CListViewEx : public platform::ui::View, public CUavClient {
  Q_OBJECT

 public:
  explicit CListViewEx(QWidget* parent = nullptr);
  QTreeWidget& GetListCtrl() const { return *list_; }
  // Puts the view in place of control id of the dialog's controls; the control is hidden.
  // False when the dialog has no such control.
  bool ExchangeDlgItem(platform::ui::ControlMap& dialogControls, int id, int border = 1, int margin = 5);
  bool ExchangeDlgItem(platform::ui::Dialog* dialog, int id, int border = 1, int margin = 5) {
    return ExchangeDlgItem(dialog->Controls(), id, border, margin);
  }
  bool ExchangeDlgItem(platform::ui::PropertyPage* page, int id, int border = 1, int margin = 5) {
    return ExchangeDlgItem(page->Controls(), id, border, margin);
  }

 private:
  QTreeWidget* list_;
};
