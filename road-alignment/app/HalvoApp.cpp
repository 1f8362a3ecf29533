#include "road-alignment/app/HalvoApp.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/ProgramLook.h"
#include "road-alignment/app/AboutDlg.h"
#include "road-alignment/app/HalvoDoc.h"
#include "road-alignment/app/HalvoFrame.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/HalvoView.h"

namespace halvo {

CHalvoApp::CHalvoApp() : Application("Halvo") {
  OnCommand(platform::ui::ID_APP_ABOUT, [this] {
    CAboutDlg about(GetMainWnd());
    about.DoModal();
  });
  // Open and Print Setup go nowhere at the program's level (each view opens its own files):
  // without a view that takes them they are disabled.
}

CMainFrame* CHalvoApp::MainFrame() const { return qobject_cast<CMainFrame*>(GetMainWnd()); }

bool CHalvoApp::InitInstance(const std::vector<std::string>& arguments) {
  platform::ui::SetProgramLook(platform::ui::ProgramIcon(QStringLiteral("Halvo")), platform::ui::ResourceLanguage::Chinese);
  StartupOptions options;
  options.registryKey = "Local AppWizard-Generated Applications";
  options.recentFileCount = 4;
  options.arguments = arguments;
  platform::ui::DocTemplate::Factories factories;
  factories.document = [] { return new CHalvoDoc; };
  factories.view = [] { return nullptr; };  // the frame makes its own views
  factories.mainFrame = [this] {
    auto* frame = new CMainFrame;
    SetMainWnd(frame);
    return frame;
  };
  options.templates.push_back(std::make_unique<platform::ui::DocTemplate>(
      platform::ui::DocTemplate::Kind::Single, IDR_MAINFRAME, QString("Halvo"), std::move(factories)));
  return StandardStartup(std::move(options));
}

}  // namespace halvo
