/*
 * Works out which part of a drawing is shown and the transformation that fits it into the client
 * area. Zooming, panning and scrolling propose a new extent to SetNewZoomExt, which checks it,
 * remembers the old one and calls DetermineTrf2D, or puts everything back if that fails. A client
 * rectangle must be set before a transformation can exist, and a total extent before a zoom
 * extent.
 */
#include "Nvx/Dll/views/NvxZoomState.h"

#include <algorithm>
#include <cmath>

namespace {

// Of two signed values, the one nearer zero.
double nearerZero(double a, double b) { return std::fabs(a) <= std::fabs(b) ? a : b; }

}  // namespace

CNvxRectD CNvxZoomState::GetDrawingRectDP() const {
  CNvxRectD r = m_rectClient;
  r.Deflate(m_rectFrame);
  return r;
}

BOOL CNvxZoomState::DetermineTrf2D() {
  // Cleared first, so that each early return below leaves the transformation marked unavailable.
  m_bTrfAvail = FALSE;
  if (m_rectZoom.IsEmpty() || m_rectClient.IsEmpty()) return FALSE;
  CNvxRectD drawing = GetDrawingRectDP();
  if (!drawing.IsNormalized()) return FALSE;
  if (!NvxFitRectToAspect(drawing, m_rectZoom, TRUE)) return FALSE;
  m_bTrfAvail = m_trf.DetermineFromRects(m_rectZoom, drawing, TRUE);
  OnUpdateTrf2D();
  return m_bTrfAvail;
}

BOOL CNvxZoomState::SetTotalExt(const CNvxRectD& rect) {
  if (rect.IsEmpty()) return FALSE;
  CNvxRectD carried;
  // A reference to m_rectTotal, so everything read from old must be read before the new extent is
  // assigned.
  const CNvxRectD& old = m_rectTotal;
  if (!m_rectHeld.IsEmpty() && !old.IsEmpty() && !old.IsEqual(m_rectHeld)) {
    // The held extent keeps its relative place and size. Going from a total of 0..100 to 0..200, a
    // held 20..40 has its centre at 100 + (30 - 50) / 100 * 200 = 60 and half width 10 * 2 = 20,
    // giving 40..80.
    const CNvxPointD oldCentre = old.Center(), newCentre = rect.Center(), heldCentre = m_rectHeld.Center();
    const double sx = rect.Width() / old.Width(), sy = rect.Height() / old.Height();
    const double cx = newCentre.x + (heldCentre.x - oldCentre.x) / old.Width() * rect.Width();
    const double cy = newCentre.y + (heldCentre.y - oldCentre.y) / old.Height() * rect.Height();
    const double hw = m_rectHeld.Width() / 2 * sx, hh = m_rectHeld.Height() / 2 * sy;
    carried = CNvxRectD(cx - hw, cy - hh, cx + hw, cy + hh);
  }
  m_rectHeld = CNvxRectD();
  m_rectTotal = rect;
  m_rectZoom = carried.IsEmpty() ? rect : carried;
  m_rectPrev = m_rectTotal;
  if (!m_rectClient.IsEmpty()) DetermineTrf2D();
  OnUpdateTotalExt();
  return TRUE;
}

BOOL CNvxZoomState::SetScalePage(double scale) {
  // Written as a negated range so that NaN is refused as well.
  if (!(scale > 0 && scale <= 0.8)) return FALSE;
  m_dScalePage = scale;
  return TRUE;
}

BOOL CNvxZoomState::SetScaleLine(double scale) {
  if (!(scale > 0 && scale <= 0.8)) return FALSE;
  m_dScaleLine = scale;
  return TRUE;
}

BOOL CNvxZoomState::SetClientFrameDP(int left, int top, int right, int bottom) {
  if (left < 0 || top < 0 || right < 0 || bottom < 0) return FALSE;
  const auto same = [](double held, int value) { return static_cast<long long>(held) == value; };
  if (same(m_rectFrame.left, left) && same(m_rectFrame.top, top) && same(m_rectFrame.right, right) &&
      same(m_rectFrame.bottom, bottom))
    return TRUE;
  m_rectFrame = CNvxRectD(left, top, right, bottom);
  if (!m_rectClient.IsEmpty() && !m_rectZoom.IsEmpty()) return DetermineTrf2D();
  return TRUE;
}

BOOL CNvxZoomState::SetNewZoomExt(CNvxRectD rect) {
  // Asking for the extent already shown answers FALSE, so a full zoom at full zoom reports failure
  // and leaves the previous extent alone.
  if (!m_bTrfAvail || rect.IsEmpty() || rect.IsEqual(m_rectZoom)) return FALSE;
  CNvxRectD limit = m_rectTotal;
  // A total of 0..100 allows zoom extents within -500..600.
  limit.Inflate(5 * m_rectTotal.Width(), 5 * m_rectTotal.Height());
  if (!limit.PtInRect(rect.left, rect.top) || !limit.PtInRect(rect.right, rect.bottom)) return FALSE;
  rect.OrientLike(m_rectTotal);
  const CNvxRectD zoom = m_rectZoom, prev = m_rectPrev;
  m_rectPrev = m_rectZoom;
  m_rectZoom = rect;
  const BOOL ok = DetermineTrf2D();
  if (ok) {
    OnUpdateZoom();
  } else {
    // The failed attempt has already marked the transformation unavailable, so restoring the
    // extents is not enough: it is worked out again from them.
    m_rectZoom = zoom, m_rectPrev = prev;
    DetermineTrf2D();
  }
  return ok;
}

BOOL CNvxZoomState::CenterOnPointLP(CNvxPointD point, BOOL allowOutside) {
  // allowOutside lifts this test alone; the wider limit in SetNewZoomExt still applies.
  if (!allowOutside && !m_rectTotal.PtInRect(point.x, point.y)) return FALSE;
  CNvxRectD r = m_rectZoom;
  const CNvxPointD c = r.Center();
  r.Offset({point.x - c.x, point.y - c.y});
  return SetNewZoomExt(r);
}

BOOL CNvxZoomState::DoZoomInLP(const CNvxPointD& point, double factor) {
  if (std::fabs(factor) >= 1.0) return FALSE;
  CNvxRectD r = m_rectZoom;
  const CNvxPointD c = r.Center();
  r.Offset({point.x - c.x, point.y - c.y});
  // Factor 0.1 takes 5 off each side of a width of 100, leaving 90; factor -0.1 makes it 110.
  r.Deflate(r.Width() * factor / 2, r.Height() * factor / 2);
  return SetNewZoomExt(r);
}

void CNvxZoomState::HoldZoom() {
  if (m_bTrfAvail && !m_rectZoom.IsEmpty()) m_rectHeld = m_rectZoom;
}

BOOL CNvxZoomState::RestoreZoom() {
  const CNvxRectD held = m_rectHeld;
  // Cleared before the attempt, so a held extent is spent even when it is refused.
  m_rectHeld = CNvxRectD();
  return SetNewZoomExt(held);
}

BOOL CNvxZoomState::GetScrollRect(CNvxRectD& scroll, CNvxRectD& zoom) const {
  if (m_rectZoom.IsEmpty() || m_rectTotal.IsEmpty() || m_rectClient.IsEmpty()) return FALSE;
  zoom = m_rectZoom;
  scroll = m_rectTotal;
  // With a total of 0..100 and a zoom width of 20 the margin is 9.8, so scrolling runs from -9.8
  // to 109.8 and the centre of the view can come almost to the drawing's edge.
  scroll.Inflate(nearerZero(0.99 * m_rectTotal.Width(), 0.49 * m_rectZoom.Width()),
                 nearerZero(0.99 * m_rectTotal.Height(), 0.49 * m_rectZoom.Height()));
  return TRUE;
}

NVX_ZOOM_SCROLLBAR CNvxZoomState::Bar(bool horizontal) const {
  NVX_ZOOM_SCROLLBAR bar;
  CNvxRectD s, z;
  if (!GetScrollRect(s, z)) return bar;
  const double zoomStart = horizontal ? z.left : z.top, zoomEnd = horizontal ? z.right : z.bottom;
  const double totalStart = horizontal ? m_rectTotal.left : m_rectTotal.top;
  const double totalEnd = horizontal ? m_rectTotal.right : m_rectTotal.bottom;
  if (zoomStart == totalStart && zoomEnd == totalEnd) return bar;
  const double scrollStart = horizontal ? s.left : s.top, scrollEnd = horizontal ? s.right : s.bottom;
  // Negative when the axis runs downwards in value, as the differences below then are too, so
  // position and page come out positive. For zoom 40..60 in -9.8..109.8, k is about 547.95, pos
  // 27288 and page 10959.
  const double k = NVX_ZOOM_SCROLLBAR::kMax / (scrollEnd - scrollStart);
  bar.visible = true;
  bar.pos = NvxRoundToInt((zoomStart - scrollStart) * k);
  bar.page = NvxRoundToInt((zoomEnd - zoomStart) * k);
  if (bar.pos + bar.page > NVX_ZOOM_SCROLLBAR::kMax) bar.pos = NVX_ZOOM_SCROLLBAR::kMax - bar.page;
  return bar;
}

BOOL CNvxZoomState::ScrollCentre(bool horizontal, NvxScrollCode code, int pos, int trackPos, int page, int max,
                                 CNvxPointD& centre) const {
  CNvxRectD s, z;
  if (!GetScrollRect(s, z) || max <= 0) return FALSE;
  const double start = horizontal ? s.left : s.top, size = horizontal ? s.Width() : s.Height();
  const double k = max / size;
  const double halfPage = page / 2;
  // The centres at which the thumb touches the two ends of its range.
  const double lowest = start + halfPage / k, highest = start + (max - halfPage) / k;
  CNvxRectD drawing = GetDrawingRectDP();
  if (!DPtoLP(drawing)) return FALSE;
  const double w = horizontal ? drawing.Width() : drawing.Height();
  centre = m_rectZoom.Center();
  double& c = horizontal ? centre.x : centre.y;
  int direction = 0;
  switch (code) {
    case NvxScrollCode::LineBack: c -= w * m_dScaleLine, direction = -1; break;
    case NvxScrollCode::LineForward: c += w * m_dScaleLine, direction = 1; break;
    case NvxScrollCode::PageBack: c -= w * m_dScalePage, direction = -1; break;
    case NvxScrollCode::PageForward: c += w * m_dScalePage, direction = 1; break;
    case NvxScrollCode::ThumbPosition: c = (pos + halfPage) / k + start; break;
    case NvxScrollCode::ThumbTrack: {
      const int t = trackPos + page > max ? max - page : trackPos;
      c = (t + halfPage) / k + start;
      break;
    }
    default: return FALSE;
  }
  // On an axis whose values fall from start to end, lowest is the larger number, so the limits
  // swap min and max.
  const bool increasing = size > 0;
  if (direction < 0) c = increasing ? std::max(c, lowest) : std::min(c, lowest);
  if (direction > 0) c = increasing ? std::min(c, highest) : std::max(c, highest);
  return TRUE;
}

BOOL CNvxZoomState::Scroll(bool horizontal, NvxScrollCode code, int pos, int trackPos, int page, int max) {
  CNvxPointD centre;
  if (!ScrollCentre(horizontal, code, pos, trackPos, page, max, centre)) return FALSE;
  return CenterOnPointLP(centre, TRUE);
}

void CNvxZoomState::ConvertLength(double& length, bool toDP, bool horizontal) const {
  // The length is laid as a segment through the middle of the shown area, transformed and
  // measured; if the transformation fails, length stays as it was.
  const CNvxPointD c = toDP ? m_rectZoom.Center() : m_rectClient.Center();
  CNvxSegmentD s = horizontal ? CNvxSegmentD(c.x - length / 2, c.y, c.x + length / 2, c.y)
                              : CNvxSegmentD(c.x, c.y - length / 2, c.x, c.y + length / 2);
  if (toDP ? !LPtoDP(s) : !DPtoLP(s)) return;
  length = std::sqrt(s.LengthSquared());
}

void CNvxZoomState::LPtoDPH(double& length) const { ConvertLength(length, true, true); }
void CNvxZoomState::LPtoDPV(double& length) const { ConvertLength(length, true, false); }
void CNvxZoomState::DPtoLPH(double& length) const { ConvertLength(length, false, true); }
void CNvxZoomState::DPtoLPV(double& length) const { ConvertLength(length, false, false); }

bool NvxZoomBandIsRectangle(const CRect& band) {
  CRect r = band;
  r.NormalizeRect();
  return std::max(r.Width(), r.Height()) >= 16;
}
