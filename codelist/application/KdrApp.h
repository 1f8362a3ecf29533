#pragma once
// CKDRNeskApp: the code-list program's object. Start-up in the program's order (guard before
// the registry key, locale, profile with four recent files, office database, project
// database, template, main frame, command line, window, then the common-controls check),
// About, and the removal of a code-list file from the recent files.

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "platform/ui/Application.h"
#include "platform/ui/SingleInstanceGuard.h"

#include <cstdint>
#include <string>
#include <vector>

class CMainFrame;

class CKDRNeskApp : public platform::ui::Application {
  Q_OBJECT

 public:
  CKDRNeskApp();
  static CKDRNeskApp* Get();

  // False: the program ends. application names the program to the office database.
  bool InitInstance(const std::vector<std::string>& arguments,
                    const orvik::CApplicationInfo& application = orvik::CApplicationInfo::ThisProcess("Terrak\\Gradia"));

  virtual void RemoveFromRecentFileList(std::string path);
  void OnAppAbout();
  CMainFrame* MainFrame() const;

 protected:
  // Whether the common controls will do, and their version word (major in the upper, minor
  // in the lower 16 bits).
  struct CommonControls {
    bool valid;
    std::uint32_t productVersionMS;
  };
  virtual CommonControls FindCommonControls();

 private:
  platform::ui::CSingleInstanceGuard m_instanceGuard;
};
