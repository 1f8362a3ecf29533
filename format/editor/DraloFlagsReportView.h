#pragma once
// A one-column check list of named flags; the variable flags page fills it with the
// profile's flags and reads the ticks back through the report view.

#include <QString>
#include <memory>
#include <vector>

#include "maker/uxk002/ReportView.h"

class CFlagReportItem : public CReportViewItem {
 public:
  CFlagReportItem(QString name, int value) : m_csName(std::move(name)), m_nValue(value) {}
  QString GetText(int column) const override { return m_csName; }

  QString m_csName;
  int m_nValue;
};

class CDraloFlagsReportView : public CReportView {
  Q_OBJECT

 public:
  static constexpr unsigned kColumnMenu = 209;

  explicit CDraloFlagsReportView(QWidget* parent = nullptr);
  ~CDraloFlagsReportView() override;

  // A null name is ignored; a name already there takes the new value.
  void AddFlag(const char* name, int value);
  void OnInitialUpdate() override;
  // Hands the flags to the list once there is at least one; answers whether it has.
  bool Fill();
  int GetCount() const { return static_cast<int>(m_flags.size()); }
  const CFlagReportItem* Flag(int row) const;

 protected:
  void OnCheckChanged(int row, bool checked) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<std::unique_ptr<CFlagReportItem>> m_flags;
  std::vector<CReportViewItem*> m_rows;
  bool m_bFilled = false;
};
