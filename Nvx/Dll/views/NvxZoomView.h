#pragma once
// CNvxZoomView: the view for drawings in logical (world) coordinates that the user zooms and
// pans: zoom-in and zoom-out tools (click or rubber band), wheel, keyboard, scroll bars over
// 0..65535, one printed page with header and footer bands for derived views, and a copy of
// its client area as a picture. The extents and arithmetic are CNvxZoomState's; this class
// measures the window and applies them. Derived views draw in OnDraw with the conversions
// and drawing operations below.

#include "Nvx/Dll/views/NvxDropEffect.h"
#include "Nvx/Dll/views/NvxView.h"
#include "Nvx/Dll/views/NvxZoomDragSource.h"
#include "Nvx/Dll/views/NvxZoomState.h"

#include <QImage>
#include <QMimeData>
#include <memory>

class QPainter;
class QRubberBand;
class QScrollBar;

class NVX_API CNvxZoomView : public CNvxView {
  DECLARE_DYNAMIC(CNvxZoomView)

 public:
  enum enmZoomMode { ZoomModeOff = 0, ZoomModeNormal = 1, ZoomModeIn = 2, ZoomModeOut = 3 };
  // The drag source that waits for the pointer to leave the start rectangle.
  using COleDropSourceEx = CNvxZoomDragSource;

  explicit CNvxZoomView(QWidget* parent = nullptr);
  CNvxZoomView(const CNvxZoomView&) = delete;
  CNvxZoomView& operator=(const CNvxZoomView&) = delete;
  ~CNvxZoomView() override;

  const CNvxRectD& GetTotalExt() const { return m_state.GetTotalExt(); }
  const CNvxRectD& GetZoomExt() const { return m_state.GetZoomExt(); }
  double GetScalePage() const { return m_state.GetScalePage(); }
  double GetScaleLine() const { return m_state.GetScaleLine(); }
  enmZoomMode GetZoomMode() const { return m_zoomMode; }
  const CNvxRectD& GetClientRectDP() const { return m_state.GetClientRectDP(); }
  const CNvxRectD& GetClientFrameDP() const { return m_state.GetClientFrameDP(); }
  void GetClientRectLP(CNvxRectD& rect) const;
  void GetDrawingRectDP(CNvxRectD& rect) const { rect = m_state.GetDrawingRectDP(); }
  void GetDrawingRectLP(CNvxRectD& rect) const;
  const NVXTRF2D& GetTrf2D() const { return m_state.GetTrf2D(); }
  BOOL IsTrf2DAvail() const { return m_state.IsTrf2DAvail(); }
  BOOL IsZoomFull() const { return m_state.IsZoomFull(); }
  const CNvxZoomState& ZoomState() const { return m_state; }

  BOOL LPtoDP(CNvxPointD& p) const { return m_state.LPtoDP(p); }
  BOOL DPtoLP(CNvxPointD& p) const { return m_state.DPtoLP(p); }
  BOOL LPtoDP(CNvxRectD& r) const { return m_state.LPtoDP(r); }
  BOOL DPtoLP(CNvxRectD& r) const { return m_state.DPtoLP(r); }
  BOOL LPtoDP(CNvxSegmentD& s) const { return m_state.LPtoDP(s); }
  BOOL DPtoLP(CNvxSegmentD& s) const { return m_state.DPtoLP(s); }
  BOOL DPtoLP(int x, int y, CNvxPointD& p) const;
  BOOL LPtoDP(double x, double y, CPoint& p) const;
  void LPtoDPH(double& length) const { m_state.LPtoDPH(length); }
  void LPtoDPV(double& length) const { m_state.LPtoDPV(length); }
  void DPtoLPH(double& length) const { m_state.DPtoLPH(length); }
  void DPtoLPV(double& length) const { m_state.DPtoLPV(length); }

  void DrawRectDP(QPainter* painter, int l, int t, int r, int b) const;
  void DrawRectDP(QPainter* painter, const CRect& rect) const { DrawRectDP(painter, rect.left, rect.top, rect.right, rect.bottom); }
  void DrawRectDP(QPainter* painter, const CNvxRectD& rect) const;
  void DrawRectLP(QPainter* painter, CNvxRectD rect) const;
  void DrawSegmentDP(QPainter* painter, const CNvxSegmentD& segment) const;
  void DrawSegmentLP(QPainter* painter, CNvxSegmentD segment) const;
  // The DP segment drawn; FALSE when nothing of it lies in clip.
  BOOL DrawSegmentLP(QPainter* painter, const CNvxRectD& clip, CNvxSegmentD& segment) const;

  virtual BOOL SetTotalExt(const CNvxRectD& rect);
  virtual BOOL SetScalePage(double scale) { return m_state.SetScalePage(scale); }
  virtual BOOL SetScaleLine(double scale) { return m_state.SetScaleLine(scale); }
  // A new mode is stored and the cursor follows it at once.
  virtual void SetZoomMode(enmZoomMode mode);
  // The tools' cursors from the module (the old ones destroyed); TRUE only when both load,
  // FALSE without a module.
  virtual BOOL SetZoomCursor(HINSTANCE module, UINT zoomInCursorId, UINT zoomOutCursorId);
  virtual BOOL SetClientFrameDP(int left, int top, int right, int bottom);
  virtual BOOL CenterOnPointLP(CNvxPointD point, BOOL allowOutside);
  virtual BOOL CenterOnPointDP(const CPoint& point, BOOL allowOutside);
  virtual BOOL DoZoomInLP(const CNvxPointD& point, double factor);
  virtual BOOL DoZoomInLP(const CNvxRectD& rect);
  virtual BOOL DoZoomInDP(const CPoint& point, double factor);
  virtual BOOL DoZoomInDP(const CRect& rect);
  virtual BOOL DoZoomOutLP(const CNvxPointD& point, double factor);
  virtual BOOL DoZoomOutDP(const CPoint& point, double factor);
  virtual BOOL DoZoomFull();
  virtual BOOL DoZoomPrev();
  virtual void HoldZoom() { m_state.HoldZoom(); }
  virtual BOOL RestoreZoom();
  virtual void OnPrintHeader(QPainter* painter, CRect band) {}
  virtual void OnPrintFooter(QPainter* painter, CRect band) {}
  virtual void OnUpdateTotalExt() {}
  virtual void OnUpdateZoom() {}
  virtual void OnUpdateTrf2D() {}

  // A picture of the client area from client point (2, 2), (width - 2) x (height - 2); FALSE
  // when the area is at most 2 pixels wide or high.
  BOOL GetBitmapFromClientRect(QImage& image);

  // Clipboard and drag and drop. The data source and data object are QMimeData.
  virtual BOOL CutAllowed() const { return FALSE; }
  // A data source filled by CacheClipboardData (FALSE, nothing done, when it refuses).
  // Without bDrag it goes to the clipboard (after a cut DeletedCuttedData runs), TRUE.
  // With bDrag a drag with copy (and move when CutAllowed) is offered, FALSE: without a
  // point at once; with a point (client coordinates) once the pointer leaves the rectangle
  // of +-3 pixels around it, a left or right button or Escape before that cancelling it.
  virtual BOOL DoCutCopy(BOOL bCut, BOOL bDrag, CPoint* pPoint);
  virtual BOOL CacheClipboardData(QMimeData* pDataSource) { return FALSE; }
  virtual void DeletedCuttedData() {}
  // PasteClipboardData of the data object, or of the clipboard's data without one (FALSE
  // when the clipboard has none).
  virtual BOOL DoPaste(const QMimeData* pDataObject, CPoint* pPoint, DWORD* pDropEffect);
  virtual BOOL PasteClipboardData(const QMimeData* pDataObject, CPoint* pPoint, DWORD* pDropEffect) { return FALSE; }
  virtual BOOL DropDataObjectAcceptable(const QMimeData* pDataObject, BOOL bMove) { return FALSE; }
  virtual BOOL PasteClipboardAcceptable() { return FALSE; }
  // The drop target: DROPEFFECT_COPY when the data is acceptable, else DROPEFFECT_NONE; a
  // drop pastes at the point (client coordinates).
  virtual DWORD OnDragOver(const QMimeData* pDataObject, DWORD dwKeyState, CPoint point);
  virtual BOOL OnDrop(const QMimeData* pDataObject, DWORD dropEffect, CPoint point);
  BOOL DragPending() const { return m_pendingDrag != nullptr; }

  // Edit commands (ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE): cut, paste, and copy, which
  // puts the view's data and a picture of the client area onto the clipboard together.
  void OnEditCut() { DoCutCopy(TRUE, FALSE, nullptr); }
  void OnEditCopy();
  void OnEditPaste() { DoPaste(nullptr, nullptr, nullptr); }
  void OnUpdateEditCut(platform::ui::CmdUI* pCmdUI) const;
  void OnUpdateEditCopy(platform::ui::CmdUI* pCmdUI) const;
  void OnUpdateEditPaste(platform::ui::CmdUI* pCmdUI);

  QScrollBar* HorizontalScrollBar() const { return m_hBar; }
  QScrollBar* VerticalScrollBar() const { return m_vBar; }

  void OnInitialUpdate() override;
  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;
  void OnBeginPrinting(QPainter& painter, platform::ui::PrintInfo& info) override;
  void OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) override;
  void OnPrint(QPainter& painter, platform::ui::PrintInfo& info) override;
  void OnEndPrinting(QPainter& painter, platform::ui::PrintInfo& info) override;

 protected:
  BOOL DetermineTrf2D() { return m_state.DetermineTrf2D(); }
  // The cursor of the mode (what WM_SETCURSOR decides): a tool's loaded cursor; a tool
  // without one keeps the cursor shown; the other modes the view's own.
  virtual void OnSetCursor();
  void UpdateScrollBars();

  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Runs the drag of the data with the allowed effects (the drag owns the data).
  virtual void ExecDrag(QMimeData* pData, DWORD allowedEffects);

 private:
  // A drag waiting for the pointer to leave its start rectangle.
  struct PendingDrag {
    std::unique_ptr<QMimeData> data;
    CNvxZoomDragSource source;
    DWORD effects;
    bool hadMouseTracking;
  };
  // Feeds a waiting drag; true when the input was the drag's (the view does not see it).
  bool FeedPendingDrag(CNvxZoomDragSource::eInput input, const QPoint& globalPoint);

  class State;
  friend class State;
  void OnScrollAction(bool horizontal, int action);
  void FollowClientSize();
  CNvxRectD ClientRectOfWindow() const;

  class State : public CNvxZoomState {
   public:
    explicit State(CNvxZoomView& view) : m_view(view) {}
    void OnUpdateTotalExt() override { m_view.OnUpdateTotalExt(); }
    void OnUpdateZoom() override { m_view.OnUpdateZoom(); }
    void OnUpdateTrf2D() override {
      m_view.OnUpdateTrf2D();
      m_view.UpdateScrollBars();
    }

   private:
    CNvxZoomView& m_view;
  };

  State m_state{*this};
  enmZoomMode m_zoomMode = ZoomModeNormal;
  HCURSOR m_hZoomInCursor = nullptr;
  HCURSOR m_hZoomOutCursor = nullptr;
  QScrollBar* m_hBar = nullptr;
  QScrollBar* m_vBar = nullptr;
  QRubberBand* m_band = nullptr;
  QPoint m_bandOrigin;
  bool m_tracking = false;
  bool m_printing = false;
  bool m_updatingBars = false;
  std::unique_ptr<PendingDrag> m_pendingDrag;
};
