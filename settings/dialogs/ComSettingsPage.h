#pragma once
// The property page "Communication Settings" (template 165): the user picks the serial port
// the suite talks through and sees, or edits, the serial settings of the instrument class
// "OstraB/D" on it. Everything is read from and written to ulm.ini through CUlmIni; nothing
// is written before OnOK, and a cancelled sheet writes nothing.
//
// The data exchange program shows the page editable (m_nMode = 0), the software loading
// program read-only; the latter also derives its own page from this class, puts it in a
// modeless child sheet and calls OnOK when its dialog is confirmed. A derived page relies on
// exactly the overrides below.
//
// The port list holds every port the system knows, sorted by name; a port's 1-based position
// is its slot. A port another program holds stays in the list (so slots do not move), is
// marked as held and its settings cannot be edited. Each port starts from the stored settings
// of its instrument (else the class defaults), and OK stores only the settings of ports the
// user was shown whose values changed or had none stored, never with parity code 0.

#include "maker/uxk002/PropertyPageEx.h"
#include "settings/Records.h"

#include <QPointer>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

class CComSettingsPage : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 165 };
  enum ControlId : int {
    IDC_PORT = 1039,
    IDC_BAUDRATE = 1029,
    IDC_PARITY = 1030,
    IDC_DATABITS = 1000,
    IDC_ENDMARK = 1031,
    IDC_STOPBITS = 1032,
    IDC_DEFAULTS = 1028,
    IDC_PORT_HELD = 1033,
  };

  struct PortRecord {
    SETTINGS settings;
    int slot = 0;
    std::string instrument;
    SETTINGS loaded;         // what the record started from
    bool stored = false;     // loaded from the instrument's own stored settings
    bool shown = false;      // the user saw this port's settings on the page
  };

  CComSettingsPage();
  ~CComSettingsPage() override;
  static CComSettingsPage* CreateObject();

  void SetMode(int mode) { m_nMode = mode; }
  void SetFilter(const char* className) { m_csFilter = className != nullptr ? className : ""; }
  void SetRefreshPorts(int refresh) { m_bRefreshPorts = refresh; }
  // Enables the settings for the port at position (0-based) of the port list, or disables
  // them when another program holds it or the page is read-only.
  void CheckPortState(int position);
  void SelectParity();

  int m_nPort = -1;
  SETTINGS m_settings;
  std::vector<PortRecord> m_arrPorts;
  int m_nMode = 1;
  int m_nPorts = 0;
  std::string m_csFilter;
  int m_bRefreshPorts = 1;
  int m_bError = 0;
  QPointer<QComboBox> m_cbPort;
  QPointer<QComboBox> m_cbBaudrate;
  QPointer<QComboBox> m_cbParity;
  QPointer<QComboBox> m_cbDatabits;
  QPointer<QComboBox> m_cbEndmark;
  QPointer<QComboBox> m_cbStopbits;

 protected:
  void BuildTemplate() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnResetSet();
  void OnSelchangePort();
  void OnSelchangeInstrument();

 private:
  // The ports in the order of the sorted port list: the free ones the library's probe
  // found, and those another program holds.
  std::vector<std::string> knownPorts() const;
  void addSortedPort(const std::string& name);
  bool fillValueLists();
  void startRecord(PortRecord& record) const;
  // Settings, parity included, read back from the controls into m_settings.
  void readControls();
  void showSettings();
  bool mustStore(const PortRecord& record) const;
  bool storePage();

  QPointer<QPushButton> defaults_;
  QPointer<QLabel> heldNote_;
};
