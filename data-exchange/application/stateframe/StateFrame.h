#pragma once
// CStateFrame: the modal window the data exchange view shows when no port has an
// instrument it can work with and no memory card is ready. One page per serial port of the
// program's port list and one for the memory-card drive; Retry stores the choices in
// ulm.ini and answers 1 when a port got an instrument, Ignore answers 0, Settings opens the
// settings library's port settings, Esc closes the program through its main window.

#include "maker/uxk002/DialogEx.h"

#include <QPointer>
#include <map>
#include <string>
#include <vector>

class CComStatePage;
class CMemCardStatePage;
class CPropertySheetEx;
#include <QPushButton>

class CStateFrame : public CDialogEx {
  Q_OBJECT

 public:
  enum { IDD = 103, IDC_RETRY = 4, IDC_SETTINGS = 32780, IDC_IGNORE = 32781 };

  // ports: the program's serial ports by name ("COM1"), in list order.
  CStateFrame(QWidget* parent, std::vector<std::string> ports);
  ~CStateFrame() override;

  void SetMemoryCardInfo(const QString& drive, const QString& state);
  // The view's port states by port name (0 not available, 1 connection failed, 2 no driver,
  // 3 no type definition).
  void SetPortStates(std::map<std::string, int> states) { m_portStates = std::move(states); }
  void EnableSettings(bool enable);

  CPropertySheetEx* Sheet() const { return m_sheet; }
  const std::vector<CComStatePage*>& PortPages() const { return m_pages; }
  QPushButton* SettingsButton() const { return m_settings; }

  void OnRetry();
  void OnIgnore();
  void OnSettings();

 protected:
  void BuildTemplate() override;
  int OnCreate() override;
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnDestroy() override;
  // The settings library's sheet with its port page, run modally.
  virtual void RunSettingsSheet();

 private:
  std::vector<std::string> m_ports;
  std::map<std::string, int> m_portStates;
  bool m_memoryCard = false;
  QString m_cardDrive;
  QString m_cardState;
  CPropertySheetEx* m_sheet = nullptr;
  std::vector<CComStatePage*> m_pages;
  CMemCardStatePage* m_cardPage = nullptr;
  QPointer<QPushButton> m_settings;
  QWidget* m_sheetPlace = nullptr;
};
