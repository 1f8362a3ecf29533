#pragma once
// CNvxDrawDib: draws CNvxDib pictures through the DrawDib service (NvxDrawDibService, by
// default one that paints with the DC's painter), falling back to plain stretching with
// COLORONCOLOR when the target is a printer or after one failed draw: the result of every
// Draw is kept, and a failed one sends later DrawDib calls to the fallback until a direct
// Draw succeeds again.

#include "Nvx/Dll/NvxDib.h"
#include "Nvx/Dll/NvxResource.h"

struct HDRAWDIB__;
using HDRAWDIB = HDRAWDIB__*;

struct DRAWDIBTIME {
  LONG timeCount = 0;
  LONG timeDraw = 0;
  LONG timeDecompress = 0;
  LONG timeDither = 0;
  LONG timeStretch = 0;
  LONG timeBlt = 0;
  LONG timeSetDIBits = 0;
};

struct PALETTEENTRY {
  BYTE peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};

enum : UINT { DDF_HALFTONE = 0x1000 };

// The drawing service. Source rectangles are in the picture's memory coordinates (row 0
// is the first row of the bits).
class NVX_API NvxDrawDibService {
 public:
  virtual ~NvxDrawDibService() = default;
  virtual HDRAWDIB Open() = 0;
  virtual BOOL Close(HDRAWDIB instance) = 0;
  virtual BOOL Begin(HDRAWDIB instance, CDC* dc, int dx, int dy, const BITMAPINFOHEADER* header, int sx, int sy,
                     UINT flags) = 0;
  virtual BOOL End(HDRAWDIB instance) = 0;
  virtual BOOL Draw(HDRAWDIB instance, CDC* dc, int x, int y, int dx, int dy, const BITMAPINFOHEADER* header,
                    const void* bits, int sx, int sy, int sdx, int sdy, UINT flags) = 0;
  virtual BOOL Start(HDRAWDIB instance, LONG rate) = 0;
  virtual BOOL Stop(HDRAWDIB instance) = 0;
  virtual BOOL Time(HDRAWDIB instance, DRAWDIBTIME* time) = 0;
  virtual void* GetBuffer(HDRAWDIB instance, BITMAPINFOHEADER* header, DWORD size) = 0;
  virtual HPALETTE GetPalette(HDRAWDIB instance) = 0;
  virtual BOOL SetPalette(HDRAWDIB instance, HPALETTE palette) = 0;
  virtual BOOL ChangePalette(HDRAWDIB instance, int first, int count, PALETTEENTRY* entries) = 0;
  virtual UINT Realize(HDRAWDIB instance, CDC* dc, BOOL background) = 0;
  virtual LONG ProfileDisplay(BITMAPINFOHEADER* header) = 0;
};

// The service CNvxDrawDib objects use; null puts the painter service back.
NVX_API void NvxSetDrawDibService(NvxDrawDibService* service);
NVX_API NvxDrawDibService* NvxGetDrawDibService();

class NVX_API CNvxDrawDib {
 public:
  CNvxDrawDib() = default;
  // A copy shares no instance: it opens its own when asked.
  CNvxDrawDib(const CNvxDrawDib& other);
  CNvxDrawDib& operator=(const CNvxDrawDib& other);
  virtual ~CNvxDrawDib();

  HDRAWDIB Open();
  BOOL Close();
  BOOL IsOpen() const { return m_hDrawDib != nullptr; }

  BOOL Begin(CDC* dc, int dx, int dy, BITMAPINFOHEADER* header, int sx, int sy, UINT flags) const;
  BOOL Begin(CDC* dc, const SIZE& destination, BITMAPINFOHEADER* header, const SIZE& source, UINT flags) const;
  BOOL End() const;
  BOOL Draw(CDC* dc, int x, int y, int dx, int dy, BITMAPINFOHEADER* header, void* bits, int sx, int sy, int sdx,
            int sdy, UINT flags);
  BOOL Draw(CDC* dc, const CRect& destination, BITMAPINFOHEADER* header, void* bits, const CRect& source,
            UINT flags);
  void* GetBuffer(BITMAPINFOHEADER* header, DWORD size) const;
  LONG ProfileDisplay(BITMAPINFOHEADER* header) const;
  HPALETTE GetPalette() const;
  BOOL SetPalette(HPALETTE palette) const;
  BOOL ChangePalette(int first, int count, PALETTEENTRY* entries) const;
  UINT RealizePalette(CDC* dc, BOOL background) const;
  BOOL Start(LONG rate) const;
  BOOL Stop() const;
  BOOL Time(DRAWDIBTIME* time) const;

  BOOL DrawDib(CDC* dc, const CNvxDib* dib, int x, int y, int w, int h, UINT flags);
  BOOL DrawDib(CDC* dc, const CNvxDib* dib, const CRect& rect, UINT flags);
  BOOL DrawDibRect(CDC* dc, const CNvxDib* dib, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                   UINT flags);
  BOOL DrawDibRect(CDC* dc, const CNvxDib* dib, const CRect& destination, const CRect& source, UINT flags);

  BOOL IsUsable() const { return m_bUsable; }

 private:
  HDRAWDIB m_hDrawDib = nullptr;
  BOOL m_bUsable = TRUE;
  int m_nStretchMode = COLORONCOLOR;
};
