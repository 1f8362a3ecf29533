// The folder content view's columns and their table model.

#include "Nvx/Dll/shell/NvxFolderContentModel.h"

#include "Nvx/Dll/NvxTime.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"

#include <algorithm>
#include <numeric>

namespace NvxFolderContent {
namespace {

// Turns a caller's vector of records into a sortable Qt table without copying it. m_rows maps each
// row to a record number, so sorting rearranges those numbers while the vector stays as it is. The
// caller must report changes to the vector: RecordAppended after a push, BeginRemoveRecord and
// EndRemoveRecord around an erase, RecordChanged after an edit. These reports and SetItems also
// drop the name set that cell texts are checked against, and it is built again when next needed.
constexpr UINT kFirstHeadingId = 26175;
constexpr int kDefaultWidths[kColumnCount] = {250, 80, 120, 115, 60};

QString ColumnText(const ITEM_DATA& item, int column, const std::function<bool(const std::string&)>& holdsName) {
  switch (column) {
    case 0:
      return platform::text::shownFileNameBeside(item.strDisplayName, holdsName);
    case 1:
      // An entry whose size is not to be displayed gets an empty cell rather than a zero.
      return DisplaySize(item) ? QString::fromStdString(FormatSize(item.dSize, item.eMagnitude)) : QString();
    case 2:
      return QString::fromStdString(item.strTypeName);
    case 3:
      return QString::fromStdString(GetStringModified(item));
    case 4:
      return QString::fromStdString(GetStringAttributes(item.findData.dwFileAttributes));
    default:
      return {};
  }
}

}  // namespace

std::string ColumnHeading(int column) {
  if (column < 0 || column >= kColumnCount) return "";
  std::string text;
  NvxLoadStringUtf8(NvxGetNvxResourceHandle(), kFirstHeadingId + static_cast<UINT>(column), text);
  return text;
}

std::vector<int> ColumnWidths(const std::vector<int>& stored) {
  std::vector<int> widths(std::begin(kDefaultWidths), std::end(kDefaultWidths));
  // A short list keeps the remaining defaults and extra values are ignored: {300, 90} gives {300,
  // 90, 120, 115, 60}.
  for (std::size_t i = 0; i < widths.size() && i < stored.size(); ++i) widths[i] = stored[i];
  return widths;
}

BOOL SortStateOf(const std::vector<int>& stored, int& column, BOOL& ascending) {
  if (stored.size() != 2) return FALSE;
  // {1, 0} reads as column 1, descending.
  column = stored[0];
  ascending = stored[1] != 0;
  return TRUE;
}

std::string GetStringModified(const ITEM_DATA& item) {
  // Format yields GBK text, so it is converted before it leaves as UTF-8.
  return platform::text::fromGbk(CNvxTime(item.findData.ftLastWriteTime, -1).Format(0)).toStdString();
}

CNvxFolderContentModel::CNvxFolderContentModel(QObject* parent) : QAbstractTableModel(parent) {}

// The set is built on the first question after a change and kept for later ones, so drawing many
// cells costs one pass over the records. Without items it is empty and the answer is false.
bool CNvxFolderContentModel::HoldsName(const std::string& shownText) const {
  if (!m_namesKnown) {
    m_names.clear();
    if (m_pItems)
      for (const ITEM_DATA& item : *m_pItems) m_names.insert(item.strDisplayName);
    m_namesKnown = true;
  }
  return m_names.count(shownText) != 0;
}

void CNvxFolderContentModel::SetItems(const std::vector<ITEM_DATA>* items) {
  NamesChanged();
  beginResetModel();
  m_pItems = items;
  m_rows.resize(items ? items->size() : 0);
  // Row i starts out showing record i; a null vector leaves no rows.
  std::iota(m_rows.begin(), m_rows.end(), 0);
  endResetModel();
}

void CNvxFolderContentModel::SortItems(int column, BOOL ascending) {
  if (!m_pItems) return;
  // CompareForSort is given the direction, so its result is not negated here.
  SortItems([&](int a, int b) { return CompareForSort((*m_pItems)[a], (*m_pItems)[b], column, ascending); });
}

void CNvxFolderContentModel::SortItems(const std::function<int(int, int)>& compare) {
  if (!m_pItems) return;
  const auto precedes = [&](int a, int b) { return compare(a, b) < 0; };
  // Rows already in order (changes that moved no row) cost the view no new layout.
  if (std::is_sorted(m_rows.begin(), m_rows.end(), precedes)) return;
  emit layoutAboutToBeChanged();
  // Qt views hold the selection and current cell as persistent indexes, so each is moved along
  // with its record. If rows {0, 1, 2} become {2, 0, 1}, an index on row 0 held record 0 and is
  // pointed at row 1.
  const QModelIndexList before = persistentIndexList();
  std::vector<int> records;
  for (const QModelIndex& index : before) records.push_back(RecordOfRow(index.row()));
  std::stable_sort(m_rows.begin(), m_rows.end(), precedes);
  for (int i = 0; i < before.size(); ++i) {
    const auto at = std::find(m_rows.begin(), m_rows.end(), records[i]);
    changePersistentIndex(before[i], index(static_cast<int>(at - m_rows.begin()), before[i].column()));
  }
  emit layoutChanged();
}

void CNvxFolderContentModel::RecordChanged(int record) {
  NamesChanged();
  const auto at = std::find(m_rows.begin(), m_rows.end(), record);
  if (at == m_rows.end()) return;
  const int row = static_cast<int>(at - m_rows.begin());
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void CNvxFolderContentModel::RecordAppended() {
  NamesChanged();
  // The record must already be in the vector, because its number is taken from the last place
  // there. Rows that already cover the vector gain nothing.
  if (!m_pItems || m_rows.size() >= m_pItems->size()) return;
  const int row = static_cast<int>(m_rows.size());
  beginInsertRows(QModelIndex(), row, row);
  m_rows.push_back(static_cast<int>(m_pItems->size()) - 1);
  endInsertRows();
}

// Leaves m_rows untouched, since EndRemoveRecord must find the same record there to close the
// removal begun here. A record without a row opens no removal, and the End call then returns early
// too.
void CNvxFolderContentModel::BeginRemoveRecord(int record) {
  const auto at = std::find(m_rows.begin(), m_rows.end(), record);
  if (at == m_rows.end()) return;
  const int row = static_cast<int>(at - m_rows.begin());
  beginRemoveRows(QModelIndex(), row, row);
}

void CNvxFolderContentModel::EndRemoveRecord(int record) {
  NamesChanged();
  const auto at = std::find(m_rows.begin(), m_rows.end(), record);
  if (at == m_rows.end()) return;
  m_rows.erase(at);
  // Later records have moved up by one in the vector, so their numbers follow: rows {2, 0, 1}
  // without record 0 become {1, 0}.
  for (int& other : m_rows)
    if (other > record) --other;
  endRemoveRows();
}

int CNvxFolderContentModel::RecordOfRow(int row) const {
  return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[row] : -1;
}

int CNvxFolderContentModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CNvxFolderContentModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

Qt::ItemFlags CNvxFolderContentModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 0) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant CNvxFolderContentModel::data(const QModelIndex& index, int role) const {
  const int record = RecordOfRow(index.row());
  // Between BeginRemoveRecord and EndRemoveRecord the vector is already one shorter than the rows,
  // so a record number can lie past its end.
  if (!m_pItems || record < 0 || record >= static_cast<int>(m_pItems->size())) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return ColumnText((*m_pItems)[record], index.column(), [this](const std::string& reads) { return HoldsName(reads); });
    case Qt::TextAlignmentRole:
      return index.column() == 1 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole:
      return record;
    default:
      return m_decoration ? m_decoration(record, index.column(), role) : QVariant();
  }
}

QVariant CNvxFolderContentModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(ColumnHeading(section));
  if (role == Qt::TextAlignmentRole)
    return section == 1 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

}  // namespace NvxFolderContent
