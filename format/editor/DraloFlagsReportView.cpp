#include "format/editor/DraloFlagsReportView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/text/qt/QtText.h"

CDraloFlagsReportView::CDraloFlagsReportView(QWidget* parent) : CReportView(parent) {
  GetListCtrl().setContextMenuPolicy(Qt::NoContextMenu);
  GetListCtrl().viewport()->installEventFilter(this);
}

CDraloFlagsReportView::~CDraloFlagsReportView() { GetListCtrl().viewport()->removeEventFilter(this); }

void CDraloFlagsReportView::AddFlag(const char* name, int value) {
  if (!name) return;
  const QString text = platform::text::fromGbk(name);
  for (auto& flag : m_flags)
    if (flag->m_csName == text) {
      flag->m_nValue = value;
      return;
    }
  m_flags.push_back(std::make_unique<CFlagReportItem>(text, value));
}

void CDraloFlagsReportView::OnInitialUpdate() {
  StateIconsAvailable(true);
  ColumnLabels(kColumnMenu, {GetListCtrl().viewport()->width()});
  CReportView::OnInitialUpdate();
  Fill();
}

bool CDraloFlagsReportView::Fill() {
  if (m_bFilled) return true;
  m_rows.clear();
  for (auto& flag : m_flags) m_rows.push_back(flag.get());
  InsertItems(m_rows);
  for (int row = 0; row < GetCount(); ++row)
    if (m_flags[row]->m_nValue != 0) SelectStateIcon(row);
  m_bFilled = !m_flags.empty();
  return m_bFilled;
}

const CFlagReportItem* CDraloFlagsReportView::Flag(int row) const {
  return row >= 0 && row < GetCount() ? m_flags[row].get() : nullptr;
}

void CDraloFlagsReportView::OnCheckChanged(int row, bool checked) {
  if (row >= 0 && row < GetCount()) m_flags[row]->m_nValue = checked ? 1 : 0;
}

bool CDraloFlagsReportView::eventFilter(QObject* watched, QEvent* event) {
  // The right button selects nothing and opens no menu.
  if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    return true;
  return CReportView::eventFilter(watched, event);
}
