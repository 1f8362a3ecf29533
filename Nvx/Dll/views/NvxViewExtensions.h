#pragma once
// CNvxViewExtensions: the services every view of the library carries beside its framework
// view class: where the view sits (dialog, MDI child frame, SDI frame, form view, nested
// view, outermost view), the view document (a shared CNvxDocument the view holds even in a
// dialog), painting suppression while a view is filled, the slow double click, command
// routing to another view, arranging child controls when the view is resized, a tool tip
// and the help id. The root views (CNvxView, CNvxFormView, ...) drive the protocol from
// their window procedure (ViewWindowProc).
//
// Command routing guards against cycles: a view already dispatching a command refuses it
// when the route comes back to it, so A -> B -> A answers FALSE instead of recursing.

#include "Nvx/Dll/NvxDocument.h"
#include "Nvx/Dll/NvxPtrSmart.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxWndToolTip.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <functional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;
class CFormView;
class CMenu;
class CNvxNestedView;

namespace platform::ui {
class ChildFrame;
}

using CMDIChildWnd = QWidget;  // an MDI child frame window (QMdiSubWindow)

// The framework's help messages, and the menu's.
enum : UINT { WM_COMMANDHELP = 0x0365, WM_HELPHITTEST = 0x0366, WM_INITMENUPOPUP = 0x0117 };

// Command notification codes of OnCmdMsg.
enum : int { CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = -1 };

// A control that moves and sizes with its view or dialog, by percentages of the size change.
struct NVX_ARRANGE_ITEM {
  int nMoveX = 0;
  int nSizeX = 0;
  int nMoveY = 0;
  int nSizeY = 0;
  UINT nID = 0;
  CRect rect;
};

// The rectangle of an arranged control after the view's size changed by (dx, dy): each
// percentage of the change in floating point, truncated toward zero.
NVX_API CRect NvxArrangedRect(const NVX_ARRANGE_ITEM& item, int dx, int dy);

class NVX_API CNvxViewExtensions {
 public:
  explicit CNvxViewExtensions(CView* pView);
  virtual ~CNvxViewExtensions();
  CNvxViewExtensions(const CNvxViewExtensions&) = delete;
  CNvxViewExtensions& operator=(const CNvxViewExtensions&) = delete;

  virtual void SetHelpID(UINT nHelpID) { m_nHelpID = nHelpID; }
  virtual void DblClickSlowAllowed(BOOL bAllowed) { m_bDblClickSlowAllowed = bAllowed; }
  virtual BOOL DblClickSlowAllowed() const { return m_bDblClickSlowAllowed; }
  // A first release has been seen in this view (a list control arms its own slow click on it).
  BOOL DblClickSlowPending() const { return m_bDblClickSlowPending; }
  void SetDblClickSlowPending(BOOL bPending) { m_bDblClickSlowPending = bPending; }

  // The view takes the place of the placeholder nIDItem of a form view or dialog.
  virtual BOOL ExchangeDlgItem(CFormView* pFormView, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                               const CNvxPtrSmart<CNvxDocument>& doc);
  virtual BOOL ExchangeDlgItem(CDialog* pDialog, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                               const CNvxPtrSmart<CNvxDocument>& doc);

  // The previous state: FALSE when painting was running.
  virtual BOOL StopWindowUpdate();
  virtual void ContinueWindowUpdate(BOOL bErase);
  BOOL IsWindowUpdateStopped() const { return m_bWindowUpdateStopped; }

  virtual BOOL DirectParentIsDialog() { return GetDirectParentDialog() != nullptr; }
  virtual BOOL DirectParentIsMDIChildWnd() { return GetDirectParentMDIChildWnd() != nullptr; }
  virtual BOOL DirectParentIsSDIFrameWnd() { return GetDirectParentSDIFrameWnd() != nullptr; }
  virtual BOOL DirectParentIsFormView() { return GetDirectParentFormView() != nullptr; }
  virtual QWidget* GetDirectParentDialog();
  virtual CMDIChildWnd* GetDirectParentMDIChildWnd();
  virtual QWidget* GetDirectParentSDIFrameWnd();
  virtual CFormView* GetDirectParentFormView();
  virtual BOOL ParentIsDialog() { return GetParentDialog() != nullptr; }
  virtual BOOL ParentIsMDIChildWnd() { return GetParentMDIChildWnd() != nullptr; }
  virtual BOOL ParentIsSDIFrameWnd() { return GetParentSDIFrameWnd() != nullptr; }
  virtual BOOL ParentIsNestedView() { return GetParentNestedView() != nullptr; }
  virtual BOOL ParentIsFormView() { return GetParentFormView() != nullptr; }
  virtual QWidget* GetParentDialog();
  virtual CMDIChildWnd* GetParentMDIChildWnd();
  virtual QWidget* GetParentSDIFrameWnd();
  virtual CNvxNestedView* GetParentNestedView();
  virtual CFormView* GetParentFormView();
  virtual CView* GetTopmostView();

  virtual CNvxPtrSmart<CNvxDocument> GetViewDocument() const { return m_pViewDocument; }
  virtual void SetViewDocument(const CNvxPtrSmart<CNvxDocument>& doc);
  virtual void UnsetViewDocument();

  // FALSE for a command sent by this view itself or while this view is dispatching one
  // already (a routing cycle); otherwise the view's whole dispatch.
  virtual BOOL HandleCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo, CView* pFrom);

  // The view extensions of a library view, null for anything else.
  static CNvxViewExtensions* CastObjectSafe(QObject* pObject);
  static CNvxViewExtensions* CastObjectSafe(CObject* pObject);
  static BOOL SetWndViewDocument(QWidget* pWnd, const CNvxPtrSmart<CNvxDocument>& doc);
  static BOOL UnsetWndViewDocument(QWidget* pWnd);
  static CNvxPtrSmart<CNvxDocument> GetWndViewDocument(QWidget* pWnd);
  static void HidePopupWnd(QWidget* pWnd);
  static void RestorePopupWnd(QWidget* pWnd, BOOL bSetFocus);

  BOOL RouteCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
  void SetViewExtRouteTo(CNvxViewExtensions* pRouteTo) { m_pRouteTo = pRouteTo; }
  CView* GetExtView() const { return m_pView; }

  BOOL IsInitialUpdateDone() const { return m_bInitialUpdateDone; }
  UINT GetHelpID() const { return m_nHelpID; }
  const std::vector<NVX_ARRANGE_ITEM>& ArrangeRecords() const { return m_arrArrangeItems; }

  // The view's window procedure for the protocol's messages; answers TRUE in handled with
  // the result when the message is taken, FALSE when the root view passes it on.
  LRESULT ViewWindowProc(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  // One command target's part of a dispatch: CN_COMMAND runs the handler (with handler info
  // it only asks whether there is one), CN_UPDATE_COMMAND_UI fills the CCmdUI in pExtra.
  static BOOL TargetCmdMsg(const platform::ui::CommandTarget& target, UINT nID, int nCode, void* pExtra,
                           void* pHandlerInfo);
  // The root views' window procedure after their own messages: WM_SETFOCUS passes on and
  // then posts WM_NVX_POST_SETFOCUS; the protocol's messages; everything else passes on.
  LRESULT ProtocolWindowProc(UINT message, WPARAM wParam, LPARAM lParam, const std::function<LRESULT()>& passOn);
  // Mouse activation inside a frame: when the view lies in a frame that the clicked
  // top-level window is or holds, the frame makes the view active; FALSE otherwise.
  BOOL ActivateInFrame(HWND hDesktopWnd);
  // The full dispatch of the root view (own handlers, route, document).
  virtual BOOL DispatchCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

  // The tip at the screen point, anchored by the corner or edge the name gives (LeftTop puts
  // the tip's top-left corner at the point); timer 1 hides it after nElapse milliseconds.
  void ShowToolTipLeftTop(const std::string& strText, int x, int y, UINT nElapse);
  void ShowToolTipLeftCentered(const std::string& strText, int x, int y, UINT nElapse);
  void ShowToolTipLeftBottom(const std::string& strText, int x, int y, UINT nElapse);
  void ShowToolTipCenteredTop(const std::string& strText, int x, int y, UINT nElapse);
  void ShowToolTipCenteredCentered(const std::string& strText, int x, int y, UINT nElapse);
  void ShowToolTipCenteredBottom(const std::string& strText, int x, int y, UINT nElapse);
  void ShowToolTipRightTop(const std::string& strText, int x, int y, UINT nElapse);
  void ShowToolTipRightCentered(const std::string& strText, int x, int y, UINT nElapse);
  void ShowToolTipRightBottom(const std::string& strText, int x, int y, UINT nElapse);
  void HideTooltip();
  CNvxWndToolTip& ToolTip() { return m_wndToolTip; }

  void AddItemToArrange(int nMoveX, int nSizeX, int nMoveY, int nSizeY, UINT nID);
  void AddItemToArrange(int nFlags, UINT nID);
  void RemoveItemToArrange(UINT nID);
  void ArrangeItems(CSize sizeNew, const CSize& sizeDesign, const CSize& sizeMin);
  // The view's scroll position; (0, 0) for views that do not scroll.
  virtual CPoint GetViewScrollPosition() const { return CPoint(0, 0); }

  // WM_COMMANDHELP: FALSE without a help id; otherwise the help of lParam (the help id +
  // 0x20000 when 0) as HELP_CONTEXT, TRUE.
  BOOL OnCommandHelp(LPARAM lParam);
  // The command-UI pass over a popup menu of a window that is no frame (the dialogs' pass:
  // one copy); nothing for the system menu.
  static void InitMenuPopupFix(QWidget* pWnd, CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  // The name a print job of the view gets: its document's title, else its frame's caption,
  // else empty; at most 31 characters.
  static std::string PrintDocumentName(CView* pView);
  // Prints a view, also one without a frame (a view in a dialog): on pPrinter when given,
  // else on the application's printer, after the print dialog unless the current command
  // is print direct. A printer writing a PDF file without a name asks for the file first.
  // The modeless printing-status dialog shows the document, printer and page; its Cancel
  // aborts the job. The application's main window is disabled while printing only when it
  // exists and is enabled, and enabled again only then. FALSE when nothing was printed
  // (cancelled, aborted or failed; a failure is told).
  static BOOL OnFilePrint(CView* pView, QPrinter* pPrinter = nullptr);

 protected:
  virtual void OnSetViewDocument() {}
  virtual void OnUnsetViewDocument() {}
  // The root view's hooks, called from the posted messages.
  virtual void OnExtPostInitialUpdate() {}
  virtual void OnExtPostSetFocus() {}
  virtual void OnExtPostActivateView(BOOL bActivate, CView* pActivateView) {}

  // The initial update's protocol step: tool tip, done flag, posted message.
  void InitialUpdateDone();
  // The activation step: announces a change of the activation state only.
  void ActivationChanged(BOOL bActivate, CView* pActivateView);

  HWND ViewHwnd() const;

 private:
  BOOL ExchangeDlgItemInto(QWidget* pParent, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                           const CNvxPtrSmart<CNvxDocument>& doc);
  void ShowToolTipAt(void (CNvxWndToolTip::*show)(const std::string&, int, int), const std::string& strText, int x,
                     int y, UINT nElapse);
  LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam, BOOL& handled);

  CNvxPtrSmart<CNvxDocument> m_pViewDocument;
  CDocTemplate* m_pDocTemplateSaved = nullptr;
  BOOL m_bInitialUpdateDone = FALSE;
  BOOL m_bWindowUpdateStopped = FALSE;
  BOOL m_bLastActivation = FALSE;
  CNvxWndToolTip m_wndToolTip;
  CNvxViewExtensions* m_pRouteTo = nullptr;
  BOOL m_bDblClickSlowAllowed = TRUE;
  BOOL m_bDblClickSlowPending = FALSE;
  std::uint64_t m_nDblClickSlowFirstTick = 0;
  UINT m_nHelpID = 0;
  std::vector<NVX_ARRANGE_ITEM> m_arrArrangeItems;
  CView* m_pView = nullptr;
  BOOL m_bCmdDispatching = FALSE;
  friend class CNvxCmdDispatchMark;
};

// Marks a view as dispatching a command for the life of the object.
class CNvxCmdDispatchMark {
 public:
  explicit CNvxCmdDispatchMark(CNvxViewExtensions& ext) : m_ext(ext), m_bOld(ext.m_bCmdDispatching) {
    ext.m_bCmdDispatching = TRUE;
  }
  ~CNvxCmdDispatchMark() { m_ext.m_bCmdDispatching = m_bOld; }
  CNvxCmdDispatchMark(const CNvxCmdDispatchMark&) = delete;
  CNvxCmdDispatchMark& operator=(const CNvxCmdDispatchMark&) = delete;

 private:
  CNvxViewExtensions& m_ext;
  BOOL m_bOld;
};
