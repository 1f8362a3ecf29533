#pragma once
// The combo boxes that offer a drawing attribute by its picture: a colour swatch, a hatch,
// a line style, a line width (its text, then a line of that width). Each fills its fixed
// list when initialised; the value is the attribute itself (COLORREF, hatch style, pen
// style, width in hundredths of a point). Selection shows only as the focus rectangle;
// disabled combos draw on the menu colour with grey samples; GetString is always empty.
// The width texts are UI text (UTF-8 from the library's table): "¼", "½" and "¾" have no
// GBK code, so the entries themselves carry no text.

#include "Nvx/Dll/controls/NvxComboBoxOwnerDraw.h"

#include <QString>

class CDC;

// The frame every graphic combo draws an entry in; drawSample paints the sample into the
// item rectangle shrunk by 2 with the sample colour.
class NVX_API CNvxComboBoxGraphic : public CNvxComboBoxOwnerDraw {
  DECLARE_DYNAMIC(CNvxComboBoxGraphic)

 public:
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  CString GetString() override { return CString(); }

 protected:
  virtual void DrawSample(CDC* dc, const CRect& rect, long value, COLORREF sampleColor) = 0;
  long ItemDataAt(long index) const;
};

class NVX_API CNvxComboBoxColor : public CNvxComboBoxGraphic {
  DECLARE_DYNCREATE(CNvxComboBoxColor)

 public:
  // (COLORREF)-1 when nothing is selected.
  virtual COLORREF GetColor();
  // Selects the first of the nearest entries (c itself without entries).
  virtual BOOL SetColor(COLORREF color);
  virtual COLORREF GetColorAt(long index) const { return static_cast<COLORREF>(ItemDataAt(index)); }
  CNvxComboBoxColor& operator=(COLORREF color) {
    SetColor(color);
    return *this;
  }

 protected:
  void InitializeComboBox() override;
  // Empties the list and adds the 49 colours.
  virtual void FillColors();
  void DrawSample(CDC* dc, const CRect& rect, long value, COLORREF sampleColor) override;
};

class NVX_API CNvxComboBoxHatchStyle : public CNvxComboBoxGraphic {
  DECLARE_DYNCREATE(CNvxComboBoxHatchStyle)

 public:
  virtual long GetHatchStyleAt(long index) const { return ItemDataAt(index); }

 protected:
  void InitializeComboBox() override;
  virtual void FillHatches();
  void DrawSample(CDC* dc, const CRect& rect, long value, COLORREF sampleColor) override;
};

class NVX_API CNvxComboBoxLineStyle : public CNvxComboBoxGraphic {
  DECLARE_DYNCREATE(CNvxComboBoxLineStyle)

 public:
  virtual long GetLineStyleAt(long index) const { return ItemDataAt(index); }

 protected:
  void InitializeComboBox() override;
  virtual void FillLines();
  void DrawSample(CDC* dc, const CRect& rect, long value, COLORREF sampleColor) override;
};

class NVX_API CNvxComboBoxLineWidth : public CNvxComboBoxGraphic {
  DECLARE_DYNCREATE(CNvxComboBoxLineWidth)

 public:
  virtual long GetLineWidthAt(long index) const { return ItemDataAt(index); }
  // 0 stands for the first entry's width.
  int SetLong(long width) override;
  // The width written out: whole points, the fraction, the unit ("1½ pt ").
  virtual QString LineWidthAsString(UINT width);

 protected:
  void InitializeComboBox() override;
  virtual void FillLines();
  // The widest width text in the DC's font, measured on the first call.
  virtual UINT GetTextExtentMax(CDC* dc);
  void DrawSample(CDC* dc, const CRect& rect, long value, COLORREF sampleColor) override;

 private:
  std::string m_strQuarter;
  std::string m_strHalf;
  std::string m_strThreeQuarters;
  std::string m_strUnit;
  BOOL m_bTextExtentMeasured = FALSE;
  UINT m_nTextExtentMax = 0;
};
