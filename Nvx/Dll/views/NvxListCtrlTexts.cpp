/*
 * Reads column titles and cell texts of a list control, either plainly or strictly. A cell read
 * asks the owner view first through ownerText and falls back to the control's own text, or to the
 * Qt model in the strict case, when that gives nothing. Titles come from the model's horizontal
 * header data.
 */
#include "Nvx/Dll/views/NvxListCtrlTexts.h"

#include "Nvx/Dll/views/NvxListViewListCtrl.h"
#include "platform/text/qt/QtText.h"

#include <QStandardItemModel>

namespace {

QStandardItemModel* modelOf(const CListCtrl& list) {
  platform::ui::ControlTreeView* view = list.treeView();
  return view ? view->itemModel() : nullptr;
}

std::optional<CString> strictGbk(const QString& text) { return platform::text::toGbkStrict(text); }

// The owner view's text of a cell of a list with owner data; nothing for another list.
std::optional<CString> ownerText(const CListCtrl& list, int row, int column) {
  // A plain CListCtrl fails this cast, which sends the caller to its fallback.
  const auto* viewList = dynamic_cast<const CNvxListViewListCtrl*>(&list);
  if (!viewList || !viewList->IsOwnerData()) return std::nullopt;
  NvxListDispInfo info;
  info.mask = LVIF_TEXT;
  info.item = row;
  info.subItem = column;
  info.cchTextMax = 0;
  if (!viewList->GetDispInfo(info)) return std::nullopt;
  return info.text;
}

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

CString NvxListCellText(const CListCtrl& list, int row, int column) {
  if (std::optional<CString> owned = ownerText(list, row, column)) return *owned;
  return list.GetItemText(row, column);
}

std::optional<CString> NvxListCellTextStrict(const CListCtrl& list, int row, int column) {
  // Owner text skips the strict conversion because it is GBK already.
  if (std::optional<CString> owned = ownerText(list, row, column)) return owned;
  QStandardItemModel* model = modelOf(list);
  // No model or no such cell gives an empty string; nullopt is kept for text that GBK cannot hold.
  if (!model || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
    return CString();
  return strictGbk(model->index(row, column).data().toString());
}
