#pragma once
// The pages of the instrument state window: one per serial port (its state as the data
// exchange view recorded it and the instrument to put on it) and one for the memory-card
// drive. Instrument names are engine text (GBK), as ulm.ini holds them.

#include "maker/uxk002/ComboBoxEx.h"
#include "maker/uxk002/PropertyPageEx.h"

#include <QPointer>
#include <string>
#include <vector>

class CComStatePage : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum { IDD = 101, IDC_STATE = 1002, IDC_INSTRUMENT = 1004 };

  explicit CComStatePage(const QString& portName);
  ~CComStatePage() override;

  void AddInstrument(const std::string& name, bool select);
  void SetInstrument(const std::string& name);
  void SetState(int state);
  // The instrument chosen for the port; empty for "-None-" or no choice. A page the user
  // never opened answers the instrument it came with, so the port stays as it was.
  std::string GetSelectedInstrument() const;
  QString StateText() const { return m_state; }
  CComboBoxEx* InstrumentList() const { return m_list; }

  bool OnSetActive() override;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  std::vector<std::string> m_instruments;
  std::string m_current;
  QString m_state;
  QPointer<CComboBoxEx> m_list;
};

class CMemCardStatePage : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum { IDD = 102, IDC_STATE = 1002, IDC_DRIVE = 1007 };

  CMemCardStatePage();
  ~CMemCardStatePage() override;

  void SetInfo(const QString& state, const QString& drive);
  bool OnSetActive() override;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  QString m_drive;
  QString m_state;
};
