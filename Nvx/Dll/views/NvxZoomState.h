#pragma once
// CNvxZoomState: what the zoom view knows without a window: the total extent of the drawing
// (LP, top may lie above bottom), the zoom extent shown, one previous extent for a step back,
// a held extent that survives a new total extent, the client rectangle and frame margins
// (DP), and the similarity LP -> DP that fits the zoom extent into the drawing rectangle with
// one scale for both axes. Every zoom and pan ends in SetNewZoomExt; the limit is the total
// extent grown by five times its size on each side. The scroll arithmetic (range 0..65535)
// and the rubber-band rule are here too, so the view only measures and applies.

#include "Nvx/Dll/NvxTrf2D.h"

// The scroll bar of one axis: hidden at full zoom on that axis, else position and page over
// 0..65535.
struct NVX_ZOOM_SCROLLBAR {
  bool visible = false;
  int pos = 0;
  int page = 0;
  static constexpr int kMax = 65535;
};

// What a scroll bar reports (SB_ codes of the framework).
enum class NvxScrollCode { LineBack, LineForward, PageBack, PageForward, ThumbPosition, ThumbTrack, Other };

class NVX_API CNvxZoomState {
 public:
  CNvxZoomState() = default;
  virtual ~CNvxZoomState() = default;

  const CNvxRectD& GetTotalExt() const { return m_rectTotal; }
  const CNvxRectD& GetZoomExt() const { return m_rectZoom; }
  const CNvxRectD& GetPrevZoomExt() const { return m_rectPrev; }
  const CNvxRectD& GetHeldZoomExt() const { return m_rectHeld; }
  const CNvxRectD& GetClientRectDP() const { return m_rectClient; }
  const CNvxRectD& GetClientFrameDP() const { return m_rectFrame; }
  double GetScalePage() const { return m_dScalePage; }
  double GetScaleLine() const { return m_dScaleLine; }
  const NVXTRF2D& GetTrf2D() const { return m_trf; }
  BOOL IsTrf2DAvail() const { return m_bTrfAvail; }
  BOOL IsZoomFull() const { return m_rectZoom.IsEqual(m_rectTotal); }
  CNvxRectD GetDrawingRectDP() const;

  BOOL SetTotalExt(const CNvxRectD& rect);
  BOOL SetScalePage(double scale);
  BOOL SetScaleLine(double scale);
  BOOL SetClientFrameDP(int left, int top, int right, int bottom);
  // The client rectangle (0, 0, width, height) or the printable frame while printing.
  void SetClientRectDP(const CNvxRectD& rect) { m_rectClient = rect; }

  BOOL DetermineTrf2D();
  BOOL SetNewZoomExt(CNvxRectD rect);
  BOOL CenterOnPointLP(CNvxPointD point, BOOL allowOutside);
  BOOL DoZoomInLP(const CNvxPointD& point, double factor);
  BOOL DoZoomInLP(const CNvxRectD& rect) { return SetNewZoomExt(rect); }
  BOOL DoZoomOutLP(const CNvxPointD& point, double factor) { return DoZoomInLP(point, -factor); }
  BOOL DoZoomFull() { return SetNewZoomExt(m_rectTotal); }
  BOOL DoZoomPrev() { return SetNewZoomExt(m_rectPrev); }
  void HoldZoom();
  BOOL RestoreZoom();

  // The scroll rectangle: the total extent grown on each axis by 0.99 of its size or 0.49 of
  // the zoom extent's, whichever is nearer zero; FALSE unless zoom, total and client are set.
  BOOL GetScrollRect(CNvxRectD& scroll, CNvxRectD& zoom) const;
  NVX_ZOOM_SCROLLBAR HorizontalBar() const { return Bar(true); }
  NVX_ZOOM_SCROLLBAR VerticalBar() const { return Bar(false); }
  // The bar's report applied: the new centre of the zoom extent (LP), FALSE for codes that
  // do not scroll or without a scroll range. The thumb is not limited, lines and pages are.
  BOOL ScrollCentre(bool horizontal, NvxScrollCode code, int pos, int trackPos, int page, int max,
                    CNvxPointD& centre) const;
  BOOL Scroll(bool horizontal, NvxScrollCode code, int pos, int trackPos, int page, int max);

  // DP lengths and points, through the transformation.
  BOOL LPtoDP(CNvxPointD& p) const { return m_trf.Forward(p); }
  BOOL DPtoLP(CNvxPointD& p) const { return m_trf.Inverse(p); }
  BOOL LPtoDP(CNvxRectD& r) const { return m_trf.Forward(r); }
  BOOL DPtoLP(CNvxRectD& r) const { return m_trf.Inverse(r); }
  BOOL LPtoDP(CNvxSegmentD& s) const { return m_trf.Forward(s); }
  BOOL DPtoLP(CNvxSegmentD& s) const { return m_trf.Inverse(s); }
  void LPtoDPH(double& length) const;
  void LPtoDPV(double& length) const;
  void DPtoLPH(double& length) const;
  void DPtoLPV(double& length) const;

 protected:
  virtual void OnUpdateTotalExt() {}
  virtual void OnUpdateZoom() {}
  virtual void OnUpdateTrf2D() {}

 private:
  NVX_ZOOM_SCROLLBAR Bar(bool horizontal) const;
  void ConvertLength(double& length, bool toDP, bool horizontal) const;

  NVXTRF2D m_trf;
  BOOL m_bTrfAvail = FALSE;
  CNvxRectD m_rectTotal;
  CNvxRectD m_rectZoom;
  CNvxRectD m_rectPrev;
  CNvxRectD m_rectHeld;
  double m_dScalePage = 0.8;
  double m_dScaleLine = 0.025;
  CNvxRectD m_rectClient;
  CNvxRectD m_rectFrame;
};

// The rubber band's rule: a band whose larger side (normalised) is at least 16 pixels zooms
// to the band, a smaller one zooms in by 0.1 about the click.
NVX_API bool NvxZoomBandIsRectangle(const CRect& band);
