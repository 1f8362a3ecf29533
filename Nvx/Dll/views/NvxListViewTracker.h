#pragma once
// CNvxListViewTracker: the rubber band of the list views. The list control starts it on a
// left press on the background of a multiple-selection view and feeds it the pointer; the
// band (a QRubberBand over the list) selects the rows it covers while it is dragged and
// deselects those it leaves, through the view's SelectItem and SelectAllItems, so the
// view's hooks see every change. Outside the item area the list scrolls one line per tick
// (25 ms, timer 1 of the list control) and the band's start corner moves with the rows.
// Without Shift or Ctrl the first move clears the selection. Every walk takes each row once
// and ends (NvxListViewRows).

#include "Nvx/Dll/views/NvxListViewRows.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <vector>

class CNvxListView;
class QRubberBand;

class NVX_API CNvxListViewTracker {
 public:
  CNvxListViewTracker();
  virtual ~CNvxListViewTracker();
  CNvxListViewTracker(const CNvxListViewTracker&) = delete;
  CNvxListViewTracker& operator=(const CNvxListViewTracker&) = delete;

  virtual void Initialize(CNvxListView* pView, BOOL bShift, BOOL bCtrl);
  // The drag: the band starts at a point, its moving corner follows the pointer (list
  // client coordinates), the end erases it. Started answers whether the band changed.
  virtual void Begin(POINT start);
  virtual void Track(POINT pointer);
  virtual void Finish();
  BOOL Running() const { return m_bRunning; }
  BOOL Started() const { return m_bStarted; }
  virtual void CheckScrolling();
  const CRect& Band() const { return m_rect; }
  const std::vector<UINT>& Selected() const { return m_vecSelected; }

 protected:
  virtual void AdjustRect(RECT* rect);
  virtual void DrawTrackerRect(const RECT& rect, BOOL finalErase);
  virtual void DrawRubberBand(CRect rect);
  virtual void ClearRubberBand();
  virtual void DoSelect();
  virtual void GetItemsToSelectReportStyle(std::vector<UINT>& rows);
  virtual void GetItemsToSelectListStyle(std::vector<UINT>& rows);
  virtual void GetItemsToSelectIconStyle(std::vector<UINT>& rows);
  virtual void GetItemsToSelectSmalliconStyle(std::vector<UINT>& rows);

  CRect m_rect;
  CRect m_rectLast;
  BOOL m_bShift = FALSE;
  BOOL m_bCtrl = FALSE;
  CRect m_rcClient;
  BOOL m_bStarted = FALSE;
  UINT m_nListStyle = 1;
  std::vector<UINT> m_vecSelected;
  CNvxListView* m_pListView = nullptr;

 private:
  BOOL m_bRunning = FALSE;
  POINT m_ptPointer{};
  QRubberBand* m_pBand = nullptr;
};
