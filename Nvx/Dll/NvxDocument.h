#pragma once
// CNvxDocument: the library's base document. It can bring its first view's frame to the
// front, closes only through the host's main window (which hears WM_NVX_DOCUMENT_CLOSE
// first and then loses the frame), and removes a view without insisting that the view be
// registered. Dialogs and views of the library hold documents through CNvxPtrSmart.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/winapi/RuntimeClass.h"

class NVX_API CNvxDocument : public CDocument, public CObject {
  DECLARE_DYNCREATE(CNvxDocument)

 public:
  CNvxDocument() = default;
  // Lets go of its template first.
  ~CNvxDocument() override;

  // TRUE when other is this document.
  virtual int Compare(CNvxDocument* other);
  // Activates the frame of the first view, when there is one.
  virtual void ActivateFirstView() const;
  virtual CDocTemplate* GetDocTemplate() const { return CDocument::GetDocTemplate(); }
  virtual void SetDocTemplate(CDocTemplate* docTemplate) { CDocument::SetDocTemplate(docTemplate); }

  // Removes view when it is in the list, clears its document in any case, then reports the
  // changed view list.
  void RemoveView(CView* view);
  // With a view in a frame: the main window (if any) hears WM_NVX_DOCUMENT_CLOSE (WPARAM
  // this document) and then the frame is destroyed; nothing else, and nothing at all
  // without a view or frame.
  void OnCloseDocument() override;
  // The view list changed; the base does nothing more.
  virtual void OnChangedViewList() {}
};
