#pragma once
// CNvxComboBoxOwnerDraw: the base of the library's owner-drawn combo boxes. Always
// CBS_OWNERDRAWFIXED (also when it subclasses a combo of a dialog template); its item
// height is the parent window's font height × 1.35, measured once, and by default the
// selection field gets the same height. It draws nothing itself: derived classes draw the
// entries in DrawItem. As an in-place editor it is a drop-down list whose window reaches
// down over its list.

#include "Nvx/Dll/NvxComboBox.h"

class NVX_API CNvxComboBoxOwnerDraw : public CNvxComboBox {
  DECLARE_DYNCREATE(CNvxComboBoxOwnerDraw)

 public:
  CNvxComboBoxOwnerDraw() = default;

  // The window with the style PreCreateWindow gives.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SubclassDlgItem(UINT id, CWnd* parent) override;
  BOOL SubclassWindow(HWND hwnd) override;
  void MeasureItem(MEASUREITEMSTRUCT* measureItem) override;
  int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) override;
  int SetupInlineRect(CRect& cell, CRect& drop, HFONT font, unsigned long flags) override;
  int GetItemHeightSetting() const { return m_nItemHeight; }

 protected:
  // Adds CBS_OWNERDRAWFIXED.
  virtual BOOL PreCreateWindow(DWORD& style);
  // m_nItemHeight from the parent window's font.
  virtual void SetupItemHeight();

  double m_dItemHeightFactor = 1.35;
  int m_nItemHeight = 0;
  BOOL m_bSetSelectionFieldHeight = TRUE;
};
