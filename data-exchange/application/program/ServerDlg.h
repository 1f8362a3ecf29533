#pragma once
// Dialog mode of the data exchange program: CServerDlg, the modal import/export dialog
// another program starts Vexa for ("/impdlg", "/expdlg"), and its one tree,
// CVEXAViewServer: memory-card drives and serial ports, a port bound to its instrument's
// driver only at its first expansion. Confirm lets that driver do one copy between the
// chosen node and the command line's file and waits for it in an event loop that also runs
// the driver's queued jobs; the dialog ends with OK exactly when the transfer completed, also
// when a Cancel came too late to stop it, and with Cancel when the Cancel stopped it.

#include "data-exchange/application/program/VexaView.h"
#include "maker/uxk002/DialogEx.h"

#include <QPointer>

class CVEXACommandLineInfo;
class QPushButton;

class CVEXAViewServer : public CVEXAView {
  Q_OBJECT

 public:
  explicit CVEXAViewServer(QWidget* parent = nullptr);

  int AttachPortDevice(Node node) override;
  int PopulateTree() override;
  void BeforeItemExpanding(Node node, bool expanding) override;

  bool BindDevice(Node node);
  std::string GetSelectedPath() const;
  drivers::COstra* FindDriver(const std::string& path) const;
  drivers::TreeItemData GetSelectedItemData() const;
  bool CanImport(int dataKinds) const;
  bool CanExport(int dataKinds) const;
  int ReopenDevices(int mode);
};

class CServerDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 180 };
  enum : int { IDC_TREE = 1039, IDC_PORT_SETTINGS = 1040 };

  CServerDlg(const CVEXACommandLineInfo& commandLine, QWidget* parent = nullptr);
  ~CServerDlg() override;

  CVEXAViewServer* View() const { return m_view; }
  QPushButton* ConfirmButton() const;
  // Waiting for the transfer that Confirm started.
  bool Waiting() const { return m_waiting; }
  void OnSelectionChanged();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void closeEvent(QCloseEvent* event) override;
  // The settings library's port sheet; true on OK.
  virtual bool RunPortSettingsSheet();

 private:
  void OnPortSettings();
  // Waits until no part of the transfer is left; false when a Cancel dropped parts not yet
  // started.
  bool WaitForTransfer(drivers::COstra* driver);

  const CVEXACommandLineInfo& m_commandLine;
  QPointer<CVEXAViewServer> m_view;
  std::string m_selectedPath;
  bool m_waiting = false;
  bool m_cancelWhileWaiting = false;
};
