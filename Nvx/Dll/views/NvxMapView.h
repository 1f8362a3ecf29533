#pragma once
// CNvxMapView: a zoom view with a raster image as background map: a scanned plan or an
// aerial picture placed in world coordinates by a rectangle or by its four corners (a turned
// image is turned once, when it is placed, from the image as loaded), optionally faded
// towards the background colour, and drawn for whatever part the zoom extent shows
// (QPainter::drawImage, smooth). Coordinate systems: DP, LP, MP (pixels of the bitmap
// drawn), IP (pixels of the image as loaded). CNvxGeoView is a map view that adds nothing.

#include "Nvx/Dll/NvxDib.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/views/NvxMapPlacement.h"
#include "Nvx/Dll/views/NvxZoomView.h"

class NVX_API CNvxMapView : public CNvxZoomView {
  DECLARE_DYNAMIC(CNvxMapView)

 public:
  explicit CNvxMapView(QWidget* parent = nullptr);
  CNvxMapView(const CNvxMapView&) = delete;
  CNvxMapView& operator=(const CNvxMapView&) = delete;
  ~CNvxMapView() override;

  BOOL IsTrfMapAvail() const { return m_bTrfMapAvail; }
  BOOL IsTrfImgAvail() const { return m_bTrfImgAvail; }
  COLORREF GetColorBackground() const { return m_crBackground; }
  double GetMapBlend() const { return m_dMapBlend; }
  const CNvxRectD& GetMapExt() const { return m_rectMapExt; }
  const CNvxRectD& GetImgRect() const { return m_rectImg; }
  const CNvxRectD& GetDibRect() const { return m_rectDib; }
  float GetImageRotation() const { return m_fRotation; }
  const CNvxDib& GetMapDib() const { return m_dib; }
  void GetMapRectLP(CNvxRectD& rect) const;

  COLORREF SetColorBackground(COLORREF color, BOOL redraw);
  void SetMapBlend(double blend);

  BOOL DPtoMP(CNvxPointD& p) const;
  BOOL MPtoDP(CNvxPointD& p) const;
  BOOL DPtoIP(CNvxPointD& p) const;
  BOOL IPtoDP(CNvxPointD& p) const;
  BOOL DPtoMP(CNvxRectD& r) const;
  BOOL MPtoDP(CNvxRectD& r) const;
  BOOL IsIPInImgRect(const CNvxPointD& ip) const;
  BOOL IsDPInImgRect(const CNvxPointD& dp) const;
  BOOL IsLPInImgRect(const CNvxPointD& lp) const;

  // Null removes the map (TRUE); a file that is missing or no picture gives FALSE.
  virtual BOOL SetMap(const char* path);
  // corners: top-left, top-right, bottom-left, bottom-right of the image in world
  // coordinates; a failure keeps the placement the map had.
  virtual BOOL SetMapExt(const CNvxPointD corners[4], BOOL useDrawingRect, BOOL yUpwards);
  virtual BOOL SetMapExt(const CNvxRectD& extent, BOOL useDrawingRect);
  virtual void GetMapRectDP(CNvxRectD& rect) const;
  virtual void OnUpdateMap(CNvxDib* dib) {}
  virtual void OnUpdateMapExt() {}
  virtual void OnUpdateTrfMap() {}

  // What the last drawing gave the painter (MP source, DP destination); empty before.
  const CRect& LastDrawSource() const { return m_lastSource; }
  const CRect& LastDrawDestination() const { return m_lastDestination; }

  void OnDraw(QPainter& painter) override;

 protected:
  BOOL ReloadImage();
  BOOL DetermineTrfMap();
  BOOL SetMapExtInternal(const CNvxRectD& extent, BOOL useDrawingRect);

 private:
  BOOL LoadImage(CNvxDib& dib) const;
  void ForgetMap();

  CNvxDib m_dibLoaded;  // the image as loaded and faded: every turn starts here
  CNvxDib m_dib;        // the bitmap drawn
  CNvxRectD m_rectImg;
  CNvxRectD m_rectDib;
  float m_fRotation = 0;
  CString m_strMapFile;
  CNvxRectD m_rectMapExt;
  NVXTRF2D m_trfMap;
  BOOL m_bTrfMapAvail = FALSE;
  NVXTRF2D m_trfImg;
  BOOL m_bTrfImgAvail = FALSE;
  COLORREF m_crBackground;
  double m_dMapBlend = 0.0;
  BYTE m_nMaxBlendAlpha = 240;
  BOOL m_bUseDrawingRect = TRUE;
  CRect m_lastSource;
  CRect m_lastDestination;
};

class NVX_API CNvxGeoView : public CNvxMapView {
  DECLARE_DYNAMIC(CNvxGeoView)

 public:
  explicit CNvxGeoView(QWidget* parent = nullptr) : CNvxMapView(parent) {}
  ~CNvxGeoView() override;
};
