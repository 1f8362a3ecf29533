/*
 * Swaps in a temporary title and puts the earlier one back. The constructor settles the target
 * once: the document of a view if it has one, otherwise the MDI child frame found by walking up
 * the parents. SetTitle writes to that target and marks the change; ResetTitle, which the
 * destructor also runs, acts only on that mark.
 */
#include "Nvx/Dll/NvxMDIChildTitle.h"

#include "Nvx/Dll/NvxMDIFrames.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CNvxMDIChildTitle, CObject)

CNvxMDIChildTitle::CNvxMDIChildTitle(CWnd* window, BOOL append)
    : CNvxMDIChildTitle(window ? window->widget() : nullptr, append) {}

CNvxMDIChildTitle::CNvxMDIChildTitle(QWidget* window, BOOL append) : m_bAppend(append) {
  if (auto* view = qobject_cast<platform::ui::View*>(window))
    if (platform::ui::Document* document = view->GetDocument()) {
      m_pDocument = document;
      m_strSavedTitle = platform::text::toGbk(document->GetTitle());
      return;
    }
  const NvxMDIFrames frames = NvxFindMDIFrames(window);
  m_hMDIChild = frames.child;
  if (QWidget* child = platform::ui::widgetFromHandle(m_hMDIChild))
    m_strSavedTitle = platform::text::toGbk(child->windowTitle());
}

CNvxMDIChildTitle::~CNvxMDIChildTitle() { ResetTitle(); }

// A frame closed in the meantime is forgotten for good, as nothing sets the handle again.
void CNvxMDIChildTitle::CheckHandle() {
  if (!platform::ui::IsWindow(m_hMDIChild)) m_hMDIChild = nullptr;
}

void CNvxMDIChildTitle::SetTitle(const CString& text) {
  // Built from the saved title, so calls do not pile up: with "Plan" saved, "A" and then "B" end
  // as "Plan B".
  const CString title = m_bAppend ? m_strSavedTitle + " " + text : text;
  const QString shown = platform::text::fromGbk(title);
  if (m_pDocument) {
    m_pDocument->SetTitle(shown);
    m_bTitleChanged = TRUE;
  }
  CheckHandle();
  if (QWidget* child = platform::ui::widgetFromHandle(m_hMDIChild)) {
    child->setWindowTitle(shown);
    m_bTitleChanged = TRUE;
  }
}

void CNvxMDIChildTitle::ResetTitle() {
  if (!m_bTitleChanged) return;
  if (m_pDocument) {
    m_pDocument->SetTitle(platform::text::fromGbk(m_strSavedTitle));
  } else {
    CheckHandle();
    if (QWidget* child = platform::ui::widgetFromHandle(m_hMDIChild))
      child->setWindowTitle(platform::text::fromGbk(m_strSavedTitle));
  }
  m_bTitleChanged = FALSE;
}
