// CNvxDialogCustomFile's list looks: the automatic switch between names only and details,
// and the derived dialog's column headers and sub-item texts in the details.
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"

#include "platform/text/GbkPath.h"
#include "platform/text/qt/QtText.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>

namespace text = platform::text;
using platform::ui::FileDialog;

namespace {

// Cuts column of a row of count columns, the texts after it moving one to the left.
void cutColumn(QTreeWidgetItem* item, int column, int count) {
  for (int at = column; at + 1 < count; ++at) {
    item->setText(at, item->text(at + 1));
    item->setTextAlignment(at, item->textAlignment(at + 1));
  }
}

// Cuts column, the texts of the columns after it moving one to the left with their headers.
void removeColumn(QTreeWidget* details, int column) {
  const int count = details->columnCount();
  for (int row = -1; row < details->topLevelItemCount(); ++row)
    cutColumn(row < 0 ? details->headerItem() : details->topLevelItem(row), column, count);
  details->setColumnCount(count - 1);
}

}  // namespace

void CNvxDialogCustomFile::UseAutomaticViewStyleSwitch(BOOL use) {
  m_bAutomaticViewSwitch = use;
  if (use) m_bDetailsAsDefault = FALSE;
}

void CNvxDialogCustomFile::DetailViewAsDefault(BOOL details) {
  m_bDetailsAsDefault = details;
  if (details) m_bAutomaticViewSwitch = FALSE;
}

void CNvxDialogCustomFile::SetViewStyle(int style) {
  m_nViewStyle = style;
  if (m_pFileDialog) m_pFileDialog->setView(style == eDetails ? FileDialog::View::Details : FileDialog::View::List);
}

void CNvxDialogCustomFile::SwitchViewStyle() {
  QListWidget* list = m_pFileDialog->list();
  if (!m_bAutomaticViewSwitch || list->count() == 0) return;
  bool folders = false;
  for (int row = 0; row < list->count() && !folders; ++row) folders = FileDialog::itemIsFolder(list->item(row));
  const int wanted = folders ? eList : eDetails;
  if (wanted != m_nViewStyle) SetViewStyle(wanted);
}

void CNvxDialogCustomFile::ModifyDetails() {
  QTreeWidget* details = m_pFileDialog->details();
  const int columns = details->columnCount();
  m_cutColumns.clear();
  int removed = 0;
  for (int column = 0; column < columns; ++column) {
    CString header;
    int remove = FALSE;
    const BOOL retitled = OnModifyColumnHeader(column, header, remove);
    const int at = column - removed;
    if (remove) {
      if (at == 0) continue;
      removeColumn(details, at);
      m_cutColumns.push_back(at);
      ++removed;
      details->headerItem()->setTextAlignment(details->columnCount() - 1, Qt::AlignRight | Qt::AlignVCenter);
    } else if (retitled && !header.empty()) {
      details->headerItem()->setText(at, text::fromGbk(header));
    }
  }
  for (int row = 0; row < details->topLevelItemCount(); ++row) ModifySubItems(details->topLevelItem(row));
  details->header()->resizeSections(QHeaderView::ResizeToContents);
}

void CNvxDialogCustomFile::ModifyDetailRows(const QList<QTreeWidgetItem*>& rows) {
  // Rows made alone come with the file dialog's columns: those cut from the others go.
  const int columns = m_pFileDialog->details()->columnCount() + static_cast<int>(m_cutColumns.size());
  for (QTreeWidgetItem* row : rows) {
    int count = columns;
    for (const int column : m_cutColumns) cutColumn(row, column, count--);
    ModifySubItems(row);
  }
}

void CNvxDialogCustomFile::ModifySubItems(QTreeWidgetItem* item) {
  const CString name = text::gbkFromDiskName(FileDialog::detailRowBytes(item)).value_or(CString());
  const std::optional<CString> alias = m_aliases.AliasOfName(name);
  const std::optional<CString> path = alias ? m_aliases.PathOfAlias(*alias) : std::nullopt;
  if (!path) return;
  for (int column = 1; column < m_pFileDialog->details()->columnCount(); ++column) {
    CString newText;
    if (OnModifySubItemText(*path, name, *alias, column, text::toGbk(item->text(column)), newText))
      item->setText(column, text::fromGbk(newText));
  }
}
