#pragma once
// CNvxMDIChildTitle: shows a text in the title of a view's document, or else of the MDI
// child frame the window lies in, in place of the title or appended to the title saved at
// construction, and puts the saved title back on ResetTitle and on destruction.
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/Wnd.h"

#include <QPointer>

class QWidget;
namespace platform::ui {
class Document;
}

class NVX_API CNvxMDIChildTitle : public CObject {
  DECLARE_DYNAMIC(CNvxMDIChildTitle)

 public:
  CNvxMDIChildTitle(QWidget* window, BOOL append);
  CNvxMDIChildTitle(CWnd* window, BOOL append);
  ~CNvxMDIChildTitle() override;
  CNvxMDIChildTitle(const CNvxMDIChildTitle&) = delete;
  CNvxMDIChildTitle& operator=(const CNvxMDIChildTitle&) = delete;

  void SetTitle(const CString& text);
  void ResetTitle();
  const CString& GetSavedTitle() const { return m_strSavedTitle; }

 protected:
  void CheckHandle();

 private:
  BOOL m_bAppend = FALSE;
  QPointer<platform::ui::Document> m_pDocument;
  HWND m_hMDIChild = nullptr;
  BOOL m_bTitleChanged = FALSE;
  CString m_strSavedTitle;
};
