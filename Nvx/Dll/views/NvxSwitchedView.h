#pragma once
// CNvxSwitchedView: a nested view that owns a list of member windows and shows exactly one,
// filling its client area (a member that is no container view sits 2 pixels inside a
// sunken edge). Members are declared by class before creation (made with the view or, on
// demand, the first time they are asked for) or handed over as windows at any time.
// Notification windows hear WM_NVX_SWITCHEDVIEW_MEMBER_CREATED (wParam the member window,
// lParam its index) for every member made. Members hold the view document from their
// creation on; commands the view does not take go to the selected member.
//
// Indices are checked: GetView, SelectView and RemoveView of an index outside the members
// answer null or do nothing. RemoveView keeps the selection, the pending creations and the
// focus window pointing at the same members.

#include "Nvx/Dll/views/NvxNestedView.h"

#include <QPointer>

#include <vector>

class NVX_API CNvxSwitchedView : public CNvxNestedView {
  DECLARE_DYNCREATE(CNvxSwitchedView)

 public:
  struct CViewInfo {
    CViewInfo() = default;
    CViewInfo(const CRuntimeClass* pClass, QWidget* pWnd, BOOL bCreateOnDemand);
    const CRuntimeClass* m_pClass = nullptr;
    QPointer<QWidget> m_pWnd;
    BOOL m_bCreateOnDemand = FALSE;
  };
  struct CREATE_CONTEXT {
    DWORD dwStyle = 0;
    UINT nIndex = 0;
  };

  CNvxSwitchedView();
  ~CNvxSwitchedView() override;

  BOOL Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) override;

  // (UINT)-1 once the view window exists.
  virtual UINT AddView(const CRuntimeClass* pClass, BOOL bCreateOnDemand);
  virtual UINT AddView(QWidget* pWnd);
  virtual QWidget* SelectView(UINT nIndex);
  virtual void RemoveView(UINT nIndex);
  virtual void AddNotificationWnd(HWND hWnd);
  virtual void RemoveNotificationWnd(HWND hWnd);

  void InitialViewToSelect(UINT nIndex) { m_nInitialView = nIndex; }
  UINT InitialViewToSelect() const { return m_nInitialView; }
  // The member's window, made first when it waits for creation on demand; null outside.
  QWidget* GetView(UINT nIndex);
  QWidget* GetWnd(UINT nIndex) { return GetView(nIndex); }
  QWidget* GetSelectedWnd() { return m_nSelected == 0xFFFFFFFF ? nullptr : GetView(m_nSelected); }
  UINT GetSelectedIndex() const { return m_nSelected; }
  UINT GetViewCount() const { return static_cast<UINT>(m_members.size()); }
  BOOL IsViewAvailable(UINT nIndex) const { return nIndex < m_members.size() && m_members[nIndex].m_pWnd; }
  UINT GetIndex(const QWidget* pWnd) const;
  std::size_t PendingCreationCount() const { return m_pending.size(); }

  BOOL StopWindowUpdate() override;
  void ContinueWindowUpdate(BOOL bErase) override;
  BOOL HandleCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo, CView* pFrom) override;

 protected:
  virtual void OnViewSelected(UINT nIndex, QWidget* pWnd) {}
  void SendNotification(UINT message, WPARAM wParam, LPARAM lParam);
  void PostNotification(UINT message, WPARAM wParam, LPARAM lParam);
  QWidget* MoveSelectedView();
  void OnSetViewDocument() override;
  void OnUnsetViewDocument() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  BOOL CreateView(CViewInfo& info, const CREATE_CONTEXT& context);

  std::vector<CViewInfo> m_members;
  UINT m_nSelected = 0xFFFFFFFF;
  UINT m_nInitialView = 0;
  std::vector<CREATE_CONTEXT> m_pending;
  std::vector<HWND> m_notify;
  BOOL m_bWindowCreated = FALSE;
};
