#pragma once
// CFenloView: the only view of Fenlo. It shows an empty area in the button-face colour; it
// finds the instrument on the selected port (its family), carries every command of the menu
// and toolbar, and receives WM_START_UPLOAD and WM_CANCEL_UPLOAD. The view is busy from the
// start of an instrument command until its engine object is gone; every instrument command is
// disabled meanwhile, and a second upload never starts while one runs.
//
// The transfer command's windows (install wizard, sensor transfer dialog) and the status
// sheet of the view-system command are wired in FenloViewWindows.cpp.

#include "software-upload/application/windows/FenloUiPort.h"
#include "software-upload/application/windows/QueuedProgressSink.h"
#include "software-upload/engine/UploadPaths.h"
#include "platform/ui/View.h"
#include "settings/Records.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class CFenloDoc;
class CMainFrame;

class CFenloView : public platform::ui::View {
  Q_OBJECT

 public:
  // One kind of file the install wizard hands back: slot 0 system language, 1 EDM firmware,
  // 2 target-recognition firmware, 3 target-search firmware, 4 applications, 5 configuration,
  // 6 system firmware.
  struct WizardSlot {
    bool selected = false;
    std::string folder;
    std::string fileList;  // ">name1>name2" or "name1>name2" as the wizard composed it
  };
  using WizardSelection = std::array<WizardSlot, 7>;

  CFenloView();
  ~CFenloView() override;

  CFenloDoc* GetDocument() const;
  void OnInitialUpdate() override;

  int Family() const { return m_nInstrumentFamily; }
  bool IsBusy() const { return m_bBusy; }
  CUploadProgressDlg* ProgressDialog() const { return m_progressSink.Dialog(); }
  QueuedProgressSink& ProgressSink() { return m_progressSink; }
  FenloUiPort& UiPort() { return m_uiPort; }

  // Loads the wizard's slots for instrument: the system firmware alone, else the kinds in slot
  // order with a 2000 ms pause after each; message 61209 after a complete run. The result of
  // the first failing upload, else 0. The view is busy throughout.
  int RunWizardSlots(const WizardSelection& chosen, const std::string& instrument);
  // The target-search unit's version text: "no", "function will be integrated later" or
  // "release.version[.subversion]" (needs an open connection).
  static std::string GetScanraVersion();

  // The message handlers (also reached through the window layer).
  long OnStartUpload();
  long OnCancelUpload();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The port settings sheet; the sheet stores what the user confirmed.
  virtual void RunPortSettingsSheet();

 private:
  void registerCommands();
  void OnTransferFiles();
  void OnViewSystem();
  void OnSaveConfiguration();
  void OnDeleteApplication();
  void OnMemory();
  void OnDeleteSystemLanguage();
  void OnOfflineMode();
  void OnPortSettings();
  // Reads the selected port's instrument and sets family, document and status bar; false
  // when the name is not in the table (message 61353 shown).
  bool detectInstrument(unsigned& port, std::string& name);
  void applyPortSettings(unsigned port, const std::string& name, SETTINGS settings);
  CMainFrame* frame() const;
  // Connects an engine for the document's link behind the wait box, runs work on this thread
  // and disconnects; false when the connection failed (the engine said why) or was cancelled.
  bool withConnectedEngine(const std::function<void()>& work);

  // The windows of the transfer and view-system commands (FenloViewWindows.cpp).
  bool RunInstallWizard(const std::string& instrument, WizardSelection& selection);
  bool RunSensorTransferDialog(std::string& selection, upload::UploadDiskPaths& diskPaths);
  void RunStatusSheet();

  int m_nInstrumentFamily = 2;
  bool m_bBusy = false;
  QueuedProgressSink m_progressSink;
  FenloUiPort m_uiPort;
};
