#pragma once
// CNvxMenuSlider: a level chooser in a menu. It replaces the "%SLIDER" placeholder by a
// popup of owner-drawn slides, one per level, all with the placeholder's command; each
// slide is a bar whose length follows its index (shape), and the slides counted as chosen
// (selection style) are painted in the highlight colour. The slide under the mouse becomes
// the selected slide.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Menu.h"

class NVX_API CNvxMenuSlider : public CMenu {
  DECLARE_DYNCREATE(CNvxMenuSlider)

 public:
  // 0 and any other value: slides from the selected one on; 1: slides up to it.
  enum eStyleSelection { eStyleSelectionFromSelected = 0, eStyleSelectionUpToSelected = 1 };
  // 0: full width; 1: bars grow with the index; 2: bars shrink with the index.
  enum eShape { eShapeFull = 0, eShapeGrowing = 1, eShapeShrinking = 2 };

  static const CString s_strMenuTag;

  CNvxMenuSlider();
  // Only detaches a popup that a menu owns.
  ~CNvxMenuSlider() override;

  void SetItemSize(int cx, int cy);
  void SetItemSize(const CSize& size) { SetItemSize(size.cx, size.cy); }
  const CSize& GetItemSize() const { return m_sizeItem; }
  void SetCountSlides(UINT count);
  UINT GetCountSlides() const { return m_nCountSlides; }
  void SetSelectedSlide(UINT slide);
  int GetSelectedSlide() const { return m_nSelectedSlide; }
  void SetStyleSelection(eStyleSelection style) { m_eStyleSelection = style; }
  void SetShape(eShape shape) { m_eShape = shape; }
  void SetColorHighlight(COLORREF color) { m_colorHighlight = color; }
  COLORREF GetColorHighlight() const { return m_colorHighlight; }
  void SetColorInactive(COLORREF color) { m_colorInactive = color; }
  COLORREF GetColorInactive() const { return m_colorInactive; }
  void SetColorMenu(COLORREF color) { m_colorMenu = color; }
  COLORREF GetColorMenu() const { return m_colorMenu; }
  const CRect& GetLayout() const { return m_rectLayout; }

  // FALSE for no text or a menu without a "%SLIDER" item; the menu then is unchanged.
  BOOL InsertIntoMenu(CMenu& menu, const char* text);
  BOOL InsertIntoMenu(CMenu& menu, HINSTANCE module, UINT stringId);
  // Deletes the "%SLIDER" item; FALSE when there is none.
  static BOOL RemoveFromMenu(CMenu& menu);

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(MEASUREITEMSTRUCT* measureItem) override;
  // Draws slide index into rect.
  virtual void DrawItem(CDC* dc, UINT index, const CRect& rect);

 private:
  static int FindTag(CMenu& menu);

  CRect m_rectLayout;
  CSize m_sizeItem;
  UINT m_nCountSlides = 16;
  int m_nSelectedSlide = -1;
  COLORREF m_colorHighlight;
  COLORREF m_colorInactive;
  COLORREF m_colorMenu;
  int m_eStyleSelection = eStyleSelectionFromSelected;
  int m_eShape = eShapeShrinking;
  BOOL m_bNotInserted = TRUE;
};
