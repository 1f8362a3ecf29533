#pragma once
// CVEXAView: the data exchange view. Over the explorer pane (CDriveViewEx) it keeps one
// root node per usable serial port with the driver of the instrument the settings store
// assigns to it (a map by port name, opened at the port's first expansion or the first
// Update), the ports' states (0 gone, 1 not attached, 2 no instrument, 3 no driver), the
// drop dispatch between PC and instrument, PC-to-PC copies on a worker of its own, file
// information and opening files, and the queued driver jobs run at idle time. The drivers'
// messages arrive here on the GUI thread.

#include "data-exchange/application/explorer/DriveViewEx.h"
#include "data-exchange/application/program/PortDriver.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CCopyDialog;

inline constexpr int ID_VIEW_FILE_MENU = 32781;
inline constexpr int ID_OPEN_SELECTED = 32793;

class CVEXAView : public CDriveViewEx {
  Q_OBJECT

 public:
  explicit CVEXAView(int flags = 0x3E, QWidget* parent = nullptr);
  ~CVEXAView() override;

  void CreateDeviceFolder(Node parent) override;
  int AttachPortDevice(Node node) override;
  int RenameDeviceItem(const std::string& path, const std::string& newName, Node node) override;
  int DeleteDeviceItem(Node node) override;
  int RefreshDevices(int type, int clear, int port) override;
  int GetDropEffect(CDriveViewEx* source, Node dragged, Node target) override;
  void DropItem(CDriveViewEx* source, Node dragged, Node target, int effect) override;
  int PopulateTree() override;
  bool InsertPortNode(const std::string& port, int mode) override;

  // One queued job of the first driver (in port-name order) that has one.
  bool ProcessPendingJobs();
  bool AnyDriverBusy() const;
  // The first node from first on whose name begins with text's first length bytes (all of
  // it for 0), ASCII letters in any case.
  Node FindChildByText(Node first, const std::string& text, int length) const;

  bool StartFileCopy(const std::string& source, const std::string& targetFolder, int effect);
  bool StartFolderCopy(const std::string& source, const std::string& targetFolder, int effect);
  void OnCopyDone();
  void OnMove();
  void OnCopy();
  // A node's entry replaced by another file under its name since it was listed: refused with
  // the box that says so (true). Not for an entry that is gone or still the one listed.
  static bool RefusedAsReplaced(const platform::fs::DiskFile& file);
  void OnFileInfo();
  void OnViewFile();
  // Enter: a PC file in the text viewer; other nodes open or close.
  void OnOpenSelected();
  // Double click on a PC file: Tesk, IVR, CRD, TXT and MDT files in the text viewer, other
  // files with the desktop's application (a program file in the viewer instead).
  void OnLButtonDblClk();

  // The driver of port (none: no entry or an entry without driver).
  drivers::COstra* DriverOf(const std::string& port) const;
  bool HasDriverEntry(const std::string& port) const { return m_drivers.count(port) != 0; }
  const std::map<std::string, int>& PortStates() const { return m_portStates; }
  int AttachedCount() const { return m_attachedCount; }
  bool DeferredOpen() const { return m_deferredOpen; }
  CCopyDialog* CopyDialog() const { return m_copyDialog.get(); }
  // Where the drivers' messages to the main window go (activation, time-out).
  void SetFrameMessages(std::function<void(const drivers::DriverMessage&)> handler) {
    m_frameMessages = std::move(handler);
  }
  // The window the drivers' dialogs belong to.
  void SetMainWindow(QWidget* window) { m_mainWindow = window; }
  // The option dialogs the drivers made from now on ask (none: the program's own dialogs).
  void SetTransferDialogs(drivers::TransferDialogs* dialogs) { m_transferDialogs = dialogs; }
  // Re-reads the program's port list.
  void ReadPortList(bool refresh);
  const std::vector<std::string>& PortNames() const { return m_portNames; }
  // Closes and deletes every driver.
  void CloseDrivers();

 protected:
  // Opens a file with the desktop's default application; false when none took it.
  virtual bool OpenWithDesktop(const std::string& nativePath);
  // Runs the instrument state window; its answer (1: Retry with a port assigned).
  virtual int RunStateWindow(bool cardDrive);
  void OnDriverMessage(const drivers::DriverMessage& message);
  void ShowNotDetected(Node node);
  Node FindPortNode(const std::string& port) const;
  // Puts a new top-level node (a port's) at its place in name order.
  void PlaceAmongTopLevelNodes(Node node);
  void CloseDriver(const std::string& port);
  // Binds an instrument to the port node: the driver, opened unless opening is deferred.
  // state receives what became of the port.
  std::unique_ptr<PortDriver> OpenPortDriver(const std::string& port, Node node, bool open, bool* noDriver,
                                             bool* noInstrument);

  bool m_deferredOpen = true;
  std::map<std::string, std::unique_ptr<PortDriver>> m_drivers;
  std::map<std::string, int> m_portStates;
  int m_attachedCount = 0;
  std::vector<std::string> m_portNames;

 private:
  class Messages;
  void RegisterViewCommands();
  void OpenInViewer(Node node, bool raise);
  // True (and said so) while a PC copy runs.
  bool CopyRunning() const;
  void ShowCopyBox(const std::string& source, const std::string& target, int effect);
  std::function<void(int driveIndex)> MediumNotice();

  std::unique_ptr<Messages> m_messages;
  std::unique_ptr<CCopyDialog> m_copyDialog;
  std::function<void(const drivers::DriverMessage&)> m_frameMessages;
  QWidget* m_mainWindow = nullptr;
  drivers::TransferDialogs* m_transferDialogs = nullptr;
};
