#pragma once
// CNvxCDCHelper: static drawing helpers on a device context: clipping to a rectangle (also
// in print preview), the inverted rubber band, the disabled (embossed) look of a rectangle,
// paper sizes by the system's paper-size codes (through QPageSize) and the printable area of
// a page.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PrintInfo.h"

// The parts of a printer's device mode the paper size is read from (tenths of a millimetre).
struct DEVMODE {
  DWORD dmFields = 0;
  short dmPaperSize = 0;
  short dmPaperLength = 0;
  short dmPaperWidth = 0;
};
enum : DWORD { DM_PAPERSIZE = 0x00000002, DM_PAPERLENGTH = 0x00000004, DM_PAPERWIDTH = 0x00000008 };

class NVX_API CNvxCDCHelper : public CObject {
  DECLARE_DYNAMIC(CNvxCDCHelper)

 public:
  // Selects the rectangle as the clip region and answers the previous clip box (empty when
  // there was no clip region). In print preview the rectangle is in printer units.
  static CRect SelectClipRect(CDC* dc, CRect rectangle);
  // Inverts a one-pixel frame with the halftone brush; twice removes it.
  static void DrawRubberBand(CDC* dc, CRect rectangle);
  // The dotted focus frame just inside an item's rectangle (nothing without a painter).
  static void DrawFocusFrame(CDC* dc, const RECT& rectangle);
  // Everything in the rectangle that is neither button face nor highlight becomes an
  // embossed grey image. Needs a DC whose pixels can be read.
  static void MakeDlgDisabled(CDC* dc, CRect rectangle);
  static BOOL GetPaperSizeInInches(const DEVMODE* mode, double& width, double& height);
  // From the print run's printer: FALSE without one.
  static BOOL GetPaperSizeInInches(platform::ui::PrintInfo* info, double& width, double& height);
  // The paper of a code in inches; FALSE for a code without an entry.
  static BOOL PaperSizeOfCode(int code, double& width, double& height);
  // The page inside the margins (thousandths of an inch, or hundredths of a millimetre when
  // the last argument is non-zero) in printable-area pixels.
  static CRect CalculatePrintArea(CDC* printer, double paperWidth, double paperHeight, CRect margins,
                                  int hundredthsOfMillimetre);
};
