#pragma once
// The folder content view's five columns over its records: headings, default widths and
// alignments, the stored widths and sort state of the profile, and a Qt table model that
// shows the records in the view's order (the list and details styles both read it).

#include "Nvx/Dll/shell/NvxFolderContentItems.h"

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace NvxFolderContent {

inline constexpr int kColumnCount = 5;

// The heading of a column (string table 26175 + column); "" outside the five.
NVX_API std::string ColumnHeading(int column);
// The five widths: the stored width of each index the stored list reaches, else the
// default (250, 80, 120, 115, 60).
NVX_API std::vector<int> ColumnWidths(const std::vector<int>& stored);
// The sort state of a stored list: used only when it holds exactly two values; FALSE
// leaves column and ascending unchanged.
NVX_API BOOL SortStateOf(const std::vector<int>& stored, int& column, BOOL& ascending);
// The modified column: the last-write time by the library's current time format (UTF-8).
NVX_API std::string GetStringModified(const ITEM_DATA& item);

// Rows are the view's records in the view's order; the record index is the row's
// Qt::UserRole value.
class NVX_API CNvxFolderContentModel : public QAbstractTableModel {
 public:
  explicit CNvxFolderContentModel(QObject* parent = nullptr);

  // Shows the records (kept by the caller while shown) in their vector order.
  void SetItems(const std::vector<ITEM_DATA>* items);
  // Orders the rows by CompareForSort (a stable sort).
  void SortItems(int column, BOOL ascending);
  // Orders the rows by compare(record a, record b) (negative: a first; a stable sort).
  void SortItems(const std::function<int(int, int)>& compare);
  // What a record's cell shows for the roles the records do not hold (icons, colours).
  void SetDecoration(std::function<QVariant(int record, int column, int role)> decoration) {
    m_decoration = std::move(decoration);
  }
  // The record index of a row; -1 outside.
  int RecordOfRow(int row) const;
  // One record's texts changed: its row is drawn again.
  void RecordChanged(int record);
  // A record was appended to the items: its row goes last.
  void RecordAppended();
  // The record is about to leave the items (the records behind it move up by one): Begin
  // before it is erased, End after.
  void BeginRemoveRecord(int record);
  void EndRemoveRecord(int record);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // A row's name (column 0) may be edited in place: the list's label editor asks first.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // Whether a record is shown under this text: GBK names are told from their UTF-8 twins by it.
  // The names are gathered once after each change, not searched per row.
  bool HoldsName(const std::string& shownText) const;
  void NamesChanged() { m_namesKnown = false; }

  const std::vector<ITEM_DATA>* m_pItems = nullptr;
  std::vector<int> m_rows;
  mutable std::unordered_set<std::string> m_names;
  mutable bool m_namesKnown = false;
  std::function<QVariant(int, int, int)> m_decoration;
};

}  // namespace NvxFolderContent
