/*
 * Shows a georeferenced bitmap beneath the zoom view's coordinates. SetMap loads a file and
 * SetMapExt gives it a world extent, by rectangle or by four corners; once both are known,
 * DetermineTrfMap links logical and bitmap coordinates and OnDraw can paint. Two bitmaps are kept:
 * m_dibLoaded as read, with the blend applied, and m_dib as drawn, possibly turned. Changes of
 * colour or blend rebuild both from the file, because these are baked into the pixels.
 */
#include "Nvx/Dll/views/NvxMapView.h"

#include "Nvx/Dll/NvxCompare.h"
#include "maker/qv32220/Qv32220.h"
#include "platform/ui/Gdi.h"
#include "platform/fs/FileFromText.h"

#include <QPainter>

IMPLEMENT_DYNAMIC(CNvxMapView, CNvxZoomView)
IMPLEMENT_DYNAMIC(CNvxGeoView, CNvxMapView)

namespace {

COLORREF windowColour() {
  const QColor c = QPalette().color(QPalette::Base);
  return RGB(c.red(), c.green(), c.blue());
}

}  // namespace

CNvxMapView::CNvxMapView(QWidget* parent) : CNvxZoomView(parent), m_crBackground(windowColour()) {}

CNvxMapView::~CNvxMapView() = default;

CNvxGeoView::~CNvxGeoView() = default;

void CNvxMapView::GetMapRectDP(CNvxRectD& rect) const {
  if (m_bUseDrawingRect) {
    GetDrawingRectDP(rect);
  } else {
    rect = GetClientRectDP();
  }
}

void CNvxMapView::GetMapRectLP(CNvxRectD& rect) const {
  GetMapRectDP(rect);
  DPtoLP(rect);
}

BOOL CNvxMapView::DPtoMP(CNvxPointD& p) const {
  DPtoLP(p);
  return m_trfMap.Forward(p);
}

BOOL CNvxMapView::MPtoDP(CNvxPointD& p) const {
  m_trfMap.Inverse(p);
  return LPtoDP(p);
}

// The last step undoes the turn of a placement by corners. Without one, bitmap and image
// coordinates are the same and the point stays as it is.
BOOL CNvxMapView::DPtoIP(CNvxPointD& p) const {
  const BOOL ok = DPtoMP(p);
  if (m_bTrfImgAvail) m_trfImg.Inverse(p);
  return ok;
}

BOOL CNvxMapView::IPtoDP(CNvxPointD& p) const {
  if (m_bTrfImgAvail) m_trfImg.Forward(p);
  return MPtoDP(p);
}

BOOL CNvxMapView::DPtoMP(CNvxRectD& r) const {
  DPtoLP(r);
  return m_trfMap.Forward(r);
}

BOOL CNvxMapView::MPtoDP(CNvxRectD& r) const {
  m_trfMap.Inverse(r);
  return LPtoDP(r);
}

BOOL CNvxMapView::IsIPInImgRect(const CNvxPointD& ip) const {
  CNvxRectD r = m_rectImg;
  r.Normalize();
  // Pixel indices end one before the size: for a width of 100, x = 99 is inside and 99.5 is not.
  r.right -= 1, r.bottom -= 1;
  return r.left <= ip.x && ip.x <= r.right && r.top <= ip.y && ip.y <= r.bottom;
}

BOOL CNvxMapView::IsDPInImgRect(const CNvxPointD& dp) const {
  CNvxPointD p = dp;
  DPtoIP(p);
  return IsIPInImgRect(p);
}

BOOL CNvxMapView::IsLPInImgRect(const CNvxPointD& lp) const {
  CNvxPointD p = lp;
  m_trfMap.Forward(p);
  if (m_bTrfImgAvail) m_trfImg.Inverse(p);
  return IsIPInImgRect(p);
}

// Drops the file, the bitmaps and the placement, but keeps the background colour and the blend,
// which apply to the next map.
void CNvxMapView::ForgetMap() {
  m_strMapFile.clear();
  m_dibLoaded = CNvxDib();
  m_dib = CNvxDib();
  m_rectImg = m_rectDib = m_rectMapExt = CNvxRectD();
  m_bTrfMapAvail = m_bTrfImgAvail = FALSE;
  m_fRotation = 0;
}

BOOL CNvxMapView::LoadImage(CNvxDib& dib) const {
  CDC dc;
  if (!dib.Create(&dc, m_strMapFile.c_str(), TRUE)) return FALSE;
  BYTE alpha = 0;
  // A blend of 0 leaves the pixels untouched; any other one mixes in the background colour here,
  // so OnDraw needs no blending.
  if (!NvxIsEqual(m_dMapBlend, 0.0) && NvxMapBlendAlpha(m_dMapBlend, m_nMaxBlendAlpha, alpha))
    dib.FillBlend(m_crBackground, alpha);
  return TRUE;
}

// The former map is gone whatever happens next. A null path is the way to show no map and counts
// as success.
BOOL CNvxMapView::SetMap(const char* path) {
  ForgetMap();
  if (!path) {
    update();
    return TRUE;
  }
  // The path is GBK text, a drive path too: the file it names (platform/fs FileFromText.h).
  const std::filesystem::path native = platform::fs::pathOfGbkText(path);
  if (native.empty() || Qv32FileFind(native.c_str(), nullptr, nullptr, 0) == 0) return FALSE;
  m_strMapFile = path;
  if (!LoadImage(m_dibLoaded)) {
    ForgetMap();
    return FALSE;
  }
  m_rectImg = CNvxRectD(0, 0, m_dibLoaded.GetWidth(), m_dibLoaded.GetHeight());
  if (m_rectImg.IsEmpty() || !m_dib.Create(&m_dibLoaded)) {
    ForgetMap();
    return FALSE;
  }
  m_rectDib = m_rectImg;
  OnUpdateMap(&m_dib);
  // ForgetMap emptied the extent, so this applies only if OnUpdateMap has set a new one; otherwise
  // the map stays undrawn until SetMapExt.
  if (!m_rectMapExt.IsEmpty()) DetermineTrfMap();
  update();
  return TRUE;
}

BOOL CNvxMapView::SetMapExt(const CNvxRectD& extent, BOOL useDrawingRect) {
  // Cleared before the check: an empty extent answers FALSE and also takes the previous placement
  // away.
  m_rectMapExt = CNvxRectD();
  m_bTrfMapAvail = m_bTrfImgAvail = FALSE;
  m_fRotation = 0;
  if (extent.IsEmpty()) return FALSE;
  return SetMapExtInternal(extent, useDrawingRect);
}

BOOL CNvxMapView::SetMapExt(const CNvxPointD corners[4], BOOL useDrawingRect, BOOL yUpwards) {
  if (!corners || m_dibLoaded.GetWidth() <= 0 || m_dibLoaded.GetHeight() <= 0) return FALSE;
  NVX_MAP_PLACEMENT placement;
  // Works from m_dibLoaded, so repeated placements do not turn an already turned bitmap. On
  // failure the members still hold the old placement.
  if (!NvxPlaceMapByCorners(m_dibLoaded, corners, yUpwards, m_crBackground, placement)) return FALSE;
  m_dib = placement.dib;
  m_rectDib = placement.dibRect;
  m_fRotation = placement.rotation;
  m_trfImg = placement.trfImg;
  m_bTrfImgAvail = placement.trfImgAvail;
  m_bTrfMapAvail = FALSE;
  return SetMapExtInternal(placement.mapExt, useDrawingRect);
}

BOOL CNvxMapView::SetMapExtInternal(const CNvxRectD& extent, BOOL useDrawingRect) {
  m_rectMapExt = extent;
  m_bUseDrawingRect = useDrawingRect;
  // The hook runs with the new extent stored but before the transformation is recomputed from it.
  OnUpdateMapExt();
  if (!m_rectDib.IsEmpty()) DetermineTrfMap();
  update();
  return TRUE;
}

// OnUpdateTrfMap is also called when the computation fails, so an override has to look at
// m_bTrfMapAvail. With an empty bitmap or extent it is not called.
BOOL CNvxMapView::DetermineTrfMap() {
  m_bTrfMapAvail = FALSE;
  if (m_rectDib.IsEmpty() || m_rectMapExt.IsEmpty()) return FALSE;
  m_bTrfMapAvail = NvxDetermineTrfMap(m_rectDib, m_rectMapExt, m_trfMap);
  OnUpdateTrfMap();
  return m_bTrfMapAvail;
}

// Both bitmaps are finished in locals before either member changes, so a failure keeps the old
// picture. The rectangles and transformations are not recomputed, which relies on the file still
// having the same size.
BOOL CNvxMapView::ReloadImage() {
  if (m_strMapFile.empty()) return TRUE;
  CNvxDib loaded;
  if (!LoadImage(loaded)) return FALSE;
  CNvxDib shown;
  if (m_fRotation != 0) {
    CNvxPointD corners[4];
    if (!NvxTurnImage(loaded, m_fRotation, m_crBackground, shown, corners)) return FALSE;
  } else if (!shown.Create(&loaded)) {
    return FALSE;
  }
  m_dibLoaded = loaded;
  m_dib = shown;
  return TRUE;
}

COLORREF CNvxMapView::SetColorBackground(COLORREF color, BOOL redraw) {
  const COLORREF previous = m_crBackground;
  m_crBackground = color;
  // The old colour sits in the blended pixels and in the corners uncovered by a turn, so the
  // bitmaps have to be made again.
  if (color != previous && m_bTrfMapAvail && !m_strMapFile.empty()) ReloadImage();
  if (redraw) update();
  return previous;
}

void CNvxMapView::SetMapBlend(double blend) {
  if (!(blend >= 0.0 && blend <= 1.0)) return;
  if (NvxIsEqual(blend, m_dMapBlend)) return;
  const double previous = m_dMapBlend;
  m_dMapBlend = blend;
  if (!m_bTrfMapAvail || m_strMapFile.empty()) return;
  BYTE alpha = 0;
  // Starting from 0 the pixels are still pure and can be blended in place. Going from 0.2 to 0.5
  // that way would blend twice, so every other change reloads the file.
  if (NvxIsEqual(previous, 0.0) && NvxMapBlendAlpha(blend, m_nMaxBlendAlpha, alpha)) {
    m_dibLoaded.FillBlend(m_crBackground, alpha);
    m_dib.FillBlend(m_crBackground, alpha);
  } else {
    ReloadImage();
  }
  update();
}

void CNvxMapView::OnDraw(QPainter& painter) {
  CNvxZoomView::OnDraw(painter);
  if (!m_bTrfMapAvail || !IsTrf2DAvail()) return;
  CNvxRectD mapRect;
  GetMapRectDP(mapRect);
  CRect source, destination;
  // FALSE also covers a map that lies wholly outside the view; the last drawn rectangles then keep
  // their values.
  if (!NvxMapDrawRects(ZoomState(), m_trfMap, m_rectDib, mapRect, source, destination)) return;
  m_lastSource = source;
  m_lastDestination = destination;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // The bitmap's high bytes are no alpha: the part is drawn opaque.
  const QImage part = m_dib.picture().copy(source.left, source.top, source.Width(), source.Height());
  painter.drawImage(QRectF(destination.left, destination.top, destination.Width(), destination.Height()),
                    part.convertToFormat(QImage::Format_RGB32));
  painter.restore();
}
