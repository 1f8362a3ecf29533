#pragma once
// Owner-drawn validated list boxes. CNvxListBoxOwnerDraw: fixed item height from the
// parent's font (|height| + 6), each item cleared and handed to DrawLine, which derived
// classes override. CNvxListBoxOwnerDrawString: a ready-made one that keeps the item
// texts itself and draws them in its own font, left, centred (style bit 0) or
// right-aligned 2 pixels before the edge (bit 1), the selected item highlighted.

#include "Nvx/Dll/controls/NvxListBox.h"
#include "platform/ui/Font.h"

#include <vector>

class CDC;

class NVX_API CNvxListBoxOwnerDraw : public CNvxListBox {
  DECLARE_DYNCREATE(CNvxListBoxOwnerDraw)

 public:
  CNvxListBoxOwnerDraw() = default;

  // LBS_OWNERDRAWFIXED is added to style.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual void DrawLine(CDC* dc, const CRect& rect, long itemData, long itemId, BOOL selected, BOOL focus) {}
  virtual void SetupItemHeight();
  int GetItemHeightSetting() const { return m_nItemHeight; }

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(MEASUREITEMSTRUCT* measureItem) override;
  // -1 clears the selection first; the key -2 is searched like any other.
  int SetLong(long key) override;
  int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) override;
  int SetupInlineRect(CRect& cell, CRect& result, HFONT font, unsigned long flags) override;
  CNvxListBoxOwnerDraw& operator=(const char* text) { SetString(text); return *this; }
  CNvxListBoxOwnerDraw& operator=(const CString& text) { SetString(text); return *this; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The parent window's font height (LOGFONT lfHeight).
  long ParentFontHeight() const;

  int m_nItemHeight = 0;
};

class NVX_API CNvxListBoxOwnerDrawString : public CNvxListBoxOwnerDraw {
  DECLARE_DYNCREATE(CNvxListBoxOwnerDrawString)

 public:
  explicit CNvxListBoxOwnerDrawString(DWORD textStyle = 0) : m_dwTextStyle(textStyle) {}

  virtual DWORD Style() const { return m_dwTextStyle; }
  virtual void Style(DWORD textStyle) { m_dwTextStyle = textStyle; }
  // The font of the texts (not owned).
  virtual void SetFont(HFONT font) { m_hFont = font; }

  int AddString(long key, const CString& text) override;
  int AddString(long key, HINSTANCE module, UINT textId) override;
  int InsertString(long key, int index, const CString& text) override;
  int InsertString(long key, int index, HINSTANCE module, UINT textId) override;
  BOOL DeleteStringAt(long key) override;
  BOOL GetStringAt(long key, CString& text) const override;
  BOOL SetStringAt(long key, const CString& text) override;
  void InitializeListBox() override;
  void DrawLine(CDC* dc, const CRect& rect, long itemData, long itemId, BOOL selected, BOOL focus) override;
  void SetupItemHeight() override;
  CString GetString() override;
  int SetupInlineRect(CRect& cell, CRect& result, HFONT font, unsigned long flags) override;

 protected:
  // The font set, else the parent window's.
  HFONT GetFontHandle();

  DWORD m_dwTextStyle;
  HFONT m_hFont = nullptr;
  std::vector<CString> m_vecStrings;

 private:
  CFont m_fontInherited;
};
