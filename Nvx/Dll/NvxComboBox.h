#pragma once
// CNvxComboBox: the library's combo box, validated like every input control. Its value is
// the item datum of the selected entry (-1: none; -1 and -2 are never stored with an
// entry); choosing an entry sets value and text, typing makes the value -1 and the text
// what was typed. As an in-place editor (CreateInline) its edit field asks for Tab and
// arrows and the frame is drawn flat. The library's other combo boxes derive from it.

#include "Nvx/Dll/NvxInputControl.h"
#include "platform/ui/ComboBox.h"

enum : UINT { WM_GETDLGCODE = 0x0087 };
enum : LRESULT { DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTCHARS = 0x0080 };

// The inline rectangles of a combo over a cell: the control is as high as controlHeight,
// moved up by moveUp, at least as wide as the widest entry (entryWidth, 0 for none) + the
// scroll bar + 10 and 5 line heights, 3 pixels taller; the drop rectangle reaches
// min(count, 10) + 1 lines further down.
NVX_API void NvxComboInlineRects(CRect& cell, CRect& drop, long controlHeight, long lineHeight, long moveUp,
                                 long entryWidth, long scrollBarWidth, int count);

class NVX_API CNvxComboBox : public CComboBox, public CNvxInputControl {
  DECLARE_DYNCREATE(CNvxComboBox)

 public:
  // Hook on the edit child of an in-place combo: it wants arrows, Tab and characters.
  class NVX_API CNvxSubclassEdit : public CNvxSubclassWnd {
   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  };

  CNvxComboBox();
  ~CNvxComboBox() override;

  virtual void ResetContent();
  virtual int AddString(long value, const CString& text);
  virtual int AddString(long value, HINSTANCE module, UINT stringId);
  virtual int InsertString(long value, int index, const CString& text);
  virtual int InsertString(long value, int index, HINSTANCE module, UINT stringId);
  virtual BOOL DeleteStringAt(long value);
  virtual BOOL GetStringAt(long value, CString& text) const;
  virtual BOOL SetStringAt(long value, const CString& text);
  // The framework's exact search from start, again after each hit, until a hit matches
  // byte for byte; -1 when none does or the search comes round to its first hit.
  virtual int FindStringCaseSensitive(int start, const CString& text) const;
  virtual int SelectStringExact(int start, const CString& text);
  virtual int SelectStringCaseSensitive(int start, const CString& text);
  virtual operator CNvxInputControl*() { return this; }
  virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
  virtual BOOL SubclassWindow(HWND hwnd);
  virtual void OnSelChanged(UINT id);
  virtual void OnEditChanged(UINT id);

  int ResetAttributes() override;
  int SetupInlineRect(CRect& cell, CRect& drop, HFONT font, unsigned long flags) override;
  int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) override;
  CString GetRawString() override { return m_strText; }
  CString GetString() override { return m_strText; }
  short GetShort() override { return static_cast<short>(m_lValue & 0xFFFF); }
  int SetShort(short value) override { return SetLong(value); }
  unsigned short GetUshort() override { return static_cast<unsigned short>(m_lValue & 0xFFFF); }
  int SetUshort(unsigned short value) override { return SetLong(static_cast<long>(value)); }
  long GetLong() override { return m_lValue; }
  int SetLong(long value) override;
  unsigned long GetUlong() override { return static_cast<unsigned long>(m_lValue); }
  int SetUlong(unsigned long value) override { return SetLong(static_cast<long>(static_cast<int>(value))); }
  int GetInt() override { return static_cast<int>(m_lValue); }
  int SetInt(int value) override { return SetLong(value); }
  unsigned int GetUint() override { return static_cast<unsigned int>(m_lValue); }
  int SetUint(unsigned int value) override { return SetLong(static_cast<long>(static_cast<int>(value))); }
  int IsEmpty() override;
  int SetReadOnlyMode(int readOnly) override;
  eState OnValidate(CString* message) override;
  CWnd* GetWnd() override { return this; }

  CNvxComboBox& operator=(short value) { SetShort(value); return *this; }
  CNvxComboBox& operator=(unsigned short value) { SetUshort(value); return *this; }
  CNvxComboBox& operator=(int value) { SetInt(value); return *this; }
  CNvxComboBox& operator=(unsigned int value) { SetUint(value); return *this; }
  CNvxComboBox& operator=(long value) { SetLong(value); return *this; }
  CNvxComboBox& operator=(unsigned long value) { SetUlong(value); return *this; }
  operator short() { return GetShort(); }
  operator unsigned short() { return GetUshort(); }
  operator int() { return GetInt(); }
  operator unsigned int() { return GetUint(); }
  operator long() { return GetLong(); }
  operator unsigned long() { return GetUlong(); }
  operator CString() { return GetString(); }

 protected:
  virtual void InitializeComboBox();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  long m_lValue = -1;
  CString m_strText;
  CNvxSubclassEdit m_SubclassEdit;

 private:
  static bool IsReserved(long value) { return value == -1 || value == -2; }
  int IndexOfValue(long value) const;
  LRESULT OnMsgSetCurSel(WPARAM index);
  void OnMsgSelChange();
  void OnMsgEditChange();
  void OnEnable(BOOL enable);
  void PaintInlineFrame();
};
