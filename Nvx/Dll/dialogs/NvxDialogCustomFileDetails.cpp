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

// Cuts column, the texts of the columns after it moving one to the left with their headers.
void removeColumn(QTreeWidget* details, int column) {
  const int count = details->columnCount();
  QTreeWidgetItem* header = details->headerItem();
  for (int row = -1; row < details->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = row < 0 ? header : details->topLevelItem(row);
    for (int at = column; at + 1 < count; ++at) {
      item->setText(at, item->text(at + 1));
      item->setTextAlignment(at, item->textAlignment(at + 1));
    }
  }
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
  int removed = 0;
  for (int column = 0; column < columns; ++column) {
    CString header;
    int remove = FALSE;
    const BOOL retitled = OnModifyColumnHeader(column, header, remove);
    const int at = column - removed;
    if (remove) {
      if (at == 0) continue;
      removeColumn(details, at);
      ++removed;
      details->headerItem()->setTextAlignment(details->columnCount() - 1, Qt::AlignRight | Qt::AlignVCenter);
    } else if (retitled && !header.empty()) {
      details->headerItem()->setText(at, text::fromGbk(header));
    }
  }
  QListWidget* list = m_pFileDialog->list();
  for (int row = 0; row < details->topLevelItemCount() && row < list->count(); ++row) {
    const CString name = text::gbkFromDiskName(FileDialog::itemBytes(list->item(row))).value_or(CString());
    const std::optional<CString> alias = m_aliases.AliasOfName(name);
    const std::optional<CString> path = alias ? m_aliases.PathOfAlias(*alias) : std::nullopt;
    if (!path) continue;
    QTreeWidgetItem* item = details->topLevelItem(row);
    for (int column = 1; column < details->columnCount(); ++column) {
      CString newText;
      if (OnModifySubItemText(*path, name, *alias, column, text::toGbk(item->text(column)), newText))
        item->setText(column, text::fromGbk(newText));
    }
  }
  details->header()->resizeSections(QHeaderView::ResizeToContents);
}
