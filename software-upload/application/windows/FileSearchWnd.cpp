/*
 * Builds the scan window in two stages: BuildTemplate lays out the file name label, then
 * OnInitDialog adds the progress bar to that same layout and centres the window. Both controls are
 * registered under their ids, so the caller can reach them by id. The window has no visible
 * button, and its owner is chosen in Create.
 */
#include "software-upload/application/windows/FileSearchWnd.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPushButton>
#include <QProgressBar>
#include <QVBoxLayout>

CFileSearchWnd::CFileSearchWnd() { setWindowFlag(Qt::WindowContextHelpButtonHint, false); }

CFileSearchWnd::~CFileSearchWnd() = default;

bool CFileSearchWnd::Create(HWND owner) {
  QWidget* parent = nullptr;
  // A handle whose window is already gone is treated like null and falls through to the main
  // window; without an application the parent stays null.
  if (owner != nullptr && platform::ui::IsWindow(owner))
    parent = platform::ui::widgetFromHandle(owner);
  else if (platform::ui::Application* application = platform::ui::Application::Instance())
    parent = application->GetMainWnd();
  return Dialog::Create(IDD, parent);
}

void CFileSearchWnd::BuildTemplate() {
  setWindowTitle(QStringLiteral("搜寻文件"));
  setWindowFlag(Qt::Tool, true);
  auto* layout = new QVBoxLayout(TemplateArea());
  auto* name = new QLabel(QStringLiteral("静态"), TemplateArea());
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
  SetControl(IDC_FILE_NAME, name);
  OkButton()->hide();
  CancelButton()->hide();
}

bool CFileSearchWnd::OnInitDialog() {
  CDialogEx::OnInitDialog();
  bar_ = new QProgressBar(TemplateArea());
  bar_->setTextVisible(false);
  // Needs the layout BuildTemplate installed; the bar lands below the file name.
  TemplateArea()->layout()->addWidget(bar_);
  SetControl(IDC_SEARCH_BAR, bar_);
  platform::ui::CentreOnOwner(*this);
  return true;
}
