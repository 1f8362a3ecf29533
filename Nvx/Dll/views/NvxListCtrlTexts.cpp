#include "Nvx/Dll/views/NvxListCtrlTexts.h"

#include "platform/text/qt/QtText.h"

#include <QStandardItemModel>

namespace {

QStandardItemModel* modelOf(const CListCtrl& list) {
  platform::ui::ControlTreeView* view = list.treeView();
  return view ? view->itemModel() : nullptr;
}

std::optional<CString> strictGbk(const QString& text) { return platform::text::toGbkStrict(text); }

QString titleOf(const CListCtrl& list, int column) {
  QStandardItemModel* model = modelOf(list);
  if (!model || column < 0 || column >= model->columnCount()) return {};
  return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

}  // namespace

CString NvxListColumnTitle(const CListCtrl& list, int column) { return platform::text::toGbk(titleOf(list, column)); }

std::optional<CString> NvxListColumnTitleStrict(const CListCtrl& list, int column) {
  return strictGbk(titleOf(list, column));
}

std::optional<CString> NvxListCellTextStrict(const CListCtrl& list, int row, int column) {
  QStandardItemModel* model = modelOf(list);
  if (!model || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
    return CString();
  return strictGbk(model->index(row, column).data().toString());
}
