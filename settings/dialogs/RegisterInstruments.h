#pragma once
// The dialog "Register instruments" (template 129): the instruments the settings store knows
// on the left, those registered as in use on the right; ">" and ">>" register the selected or
// every instrument, "<" and "<<" remove them, double-clicks move one. An instrument assigned
// to a port cannot be removed (message 57719). Confirm writes the right list as the in-use
// list of ulm.ini; Cancel writes nothing. The store must be initialised before it opens.

#include "platform/ui/MfcNames.h"

#include <QPointer>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

class CRegisterInstruments : public CDialog {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 129 };
  enum ControlId : int {
    IDC_AVAILABLE = 1061,
    IDC_INSTALLED = 57703,
    IDC_ADD = 1059,
    IDC_REMOVE = 1060,
    IDC_ADD_ALL = 1062,
    IDC_REMOVE_ALL = 1063,
  };

  // needOne: Confirm is enabled only while at least one instrument is registered.
  explicit CRegisterInstruments(int needOne = 0, QWidget* parent = nullptr);
  ~CRegisterInstruments() override;

  int DoModal() override;

  QPointer<QListWidget> m_lbAvailable;
  QPointer<QListWidget> m_lbInstalled;
  std::vector<std::string> m_arrInstalled;
  int m_bAvailableOn = 0;
  int m_bInstalledOn = 0;
  int m_bStopRemoveAll = 0;
  int m_bSkipped = 0;
  int m_bNeedOne = 0;

 protected:
  void BuildTemplate() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  // The tooltip text of a control (code page 936), from the library's string table; false
  // for controls without one.
  virtual bool OnNeedText(int controlId, std::string& text);
  void OnAddinstr();
  void OnDelinstr();
  void OnAddAll();
  void OnDelAll();

 private:
  void enable(int id, bool on);
  int countOf(QListWidget* list) const;
};
