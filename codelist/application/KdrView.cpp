#include "codelist/application/KdrView.h"

#include "codelist/application/KdrDoc.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrRecentFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"

#include <QPointer>
#include <QTimer>

CKDRNeskView::CKDRNeskView() = default;

void CKDRNeskView::OnInitialUpdate() {
  auto* document = dynamic_cast<CKDRNeskDoc*>(GetDocument());
  m_bStarted = document != nullptr && document->StartExplorer(*this);
  if (!m_bStarted) {
    // The file was put among the recent files as it opened; it did not open, so it goes again.
    platform::ui::Application* app = platform::ui::Application::Instance();
    if (app != nullptr && document != nullptr && document->IsOpenExisting())
      kdrapp::ForgetRecentFile(app->RecentFiles(), document->GetPathName());
    // The window of a code list that does not load goes (the library has said why).
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
      if (auto* frame = dynamic_cast<CChildFrame*>(widget)) {
        QPointer<CChildFrame> target(frame);
        QTimer::singleShot(0, frame, [target] {
          if (target) target->CloseCodelistFrame(false);
        });
        break;
      }
    return;
  }
  CKDRExplorerView::OnInitialUpdate();
  document->BeginNewCodelist(*this);
}

void CKDRNeskView::AddToRecentFileList(const std::string& path) {
  if (path.empty()) return;
  if (platform::ui::Document* document = GetDocument()) {
    document->SetPathName(path);
    return;
  }
  if (platform::ui::Application* app = platform::ui::Application::Instance()) app->AddToRecentFileList(path);
}

bool CKDRNeskView::IsFileOpen(const std::string& path) const {
  const platform::ui::Application* app = platform::ui::Application::Instance();
  return app != nullptr && !path.empty() && app->FindOpenDocument(path) != nullptr;
}
