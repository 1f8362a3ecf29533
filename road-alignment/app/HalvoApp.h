#pragma once
// CHalvoApp: Halvo's start-up (profile under "Local AppWizard-Generated Applications",
// four recent files, one single-document template: CHalvoDoc in CMainFrame with the
// terminal view) and the about box.

#include "platform/ui/Application.h"

#include <vector>

namespace halvo {

class CMainFrame;

class CHalvoApp : public platform::ui::Application {
  Q_OBJECT

 public:
  CHalvoApp();
  bool InitInstance(const std::vector<std::string>& arguments);
  CMainFrame* MainFrame() const;
};

}  // namespace halvo
