#pragma once
// CNvxKeyedListBox: what the validated list box and the validated check list box share.
// A list box joined with the input-control mix-in whose value is a key: every item
// carries a caller-chosen LONG key in its item data (any LONG but -1 and -2, the list
// box's error codes), and the value is the key of the selected item (-1, empty, when
// nothing is selected). Inserting, finding, deleting and selecting address items by key
// (the first item with it, in list order); the typed getters and setters read and write
// the key. Every selection made by a program goes through LB_SETCURSEL and every one
// made by the user through the reflected LBN_SELCHANGE, so the value follows the
// selection; deleting or rewriting items reads the value again from the selection.

#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/ListBox.h"

template <class TListBox>
class NVX_API CNvxKeyedListBox : public TListBox, public CNvxInputControl {
 public:
  CNvxKeyedListBox() = default;
  CNvxKeyedListBox(const CNvxKeyedListBox&) = delete;
  CNvxKeyedListBox& operator=(const CNvxKeyedListBox&) = delete;

  static bool IsValidKey(long key) { return key != LB_ERR && key != LB_ERRSPACE; }

  // Makes the window, then InitializeListBox (the creation handling).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  virtual void ResetContent();
  // The new item's index; -1 for the keys -1 and -2 and when the list box refuses.
  virtual int AddString(long key, const CString& text);
  // The text from a module's string table; -1 without module or id.
  virtual int AddString(long key, HINSTANCE module, UINT textId);
  virtual int InsertString(long key, int index, const CString& text);
  virtual int InsertString(long key, int index, HINSTANCE module, UINT textId);
  virtual BOOL DeleteStringAt(long key);
  virtual BOOL GetStringAt(long key, CString& text) const;
  virtual BOOL SetStringAt(long key, const CString& text);
  // The first item after startAfter whose text equals text byte for byte; -1 when none.
  virtual int FindStringCaseSensitive(int startAfter, const CString& text) const;
  virtual int SelectStringExact(int startAfter, const CString& text);
  virtual int SelectStringCaseSensitive(int startAfter, const CString& text);
  operator CNvxInputControl*() { return this; }
  virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
  virtual BOOL SubclassWindow(HWND hwnd);
  // TRUE when the press is handled; the default handling runs otherwise.
  virtual BOOL OnRightButtonDown(UINT flags, CPoint point);
  virtual void OnSelChanged(UINT id) {}
  // Hooks the control; a disabled window makes it read-only.
  virtual void InitializeListBox();

  int ResetAttributes() override;
  int SetupInlineRect(CRect& cell, CRect& result, HFONT font, unsigned long flags) override;
  int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) override;
  CString GetRawString() override { return m_strValue; }
  CString GetString() override { return m_strValue; }
  short GetShort() override { return static_cast<short>(m_lValue & 0xFFFF); }
  int SetShort(short value) override { return SetLong(value); }
  unsigned short GetUshort() override { return static_cast<unsigned short>(m_lValue & 0xFFFF); }
  int SetUshort(unsigned short value) override { return SetLong(value); }
  long GetLong() override { return m_lValue; }
  int SetLong(long key) override;
  unsigned long GetUlong() override { return static_cast<std::uint32_t>(m_lValue); }
  int SetUlong(unsigned long value) override { return SetLong(static_cast<std::int32_t>(value)); }
  int GetInt() override { return static_cast<int>(m_lValue); }
  int SetInt(int value) override { return SetLong(value); }
  unsigned int GetUint() override { return static_cast<std::uint32_t>(m_lValue); }
  int SetUint(unsigned int value) override { return SetLong(static_cast<std::int32_t>(value)); }
  int IsEmpty() override { return m_lValue == -1 ? 1 : 0; }
  // Read-only equals disabled.
  int SetReadOnlyMode(int readOnly) override;
  eState OnValidate(CString* message) override;
  CWnd* GetWnd() override { return this; }

  CNvxKeyedListBox& operator=(short value) { SetShort(value); return *this; }
  CNvxKeyedListBox& operator=(unsigned short value) { SetUshort(value); return *this; }
  CNvxKeyedListBox& operator=(int value) { SetInt(value); return *this; }
  CNvxKeyedListBox& operator=(unsigned int value) { SetUint(value); return *this; }
  CNvxKeyedListBox& operator=(long value) { SetLong(value); return *this; }
  CNvxKeyedListBox& operator=(unsigned long value) { SetUlong(value); return *this; }
  operator short() { return GetShort(); }
  operator unsigned short() { return GetUshort(); }
  operator int() { return GetInt(); }
  operator unsigned int() { return GetUint(); }
  operator long() { return GetLong(); }
  operator unsigned long() { return GetUlong(); }
  operator CString() { return GetString(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The index of the first item with key; -1 when none.
  int IndexOfKey(long key) const;
  // The key of item index (-1 for -1), and the value taken from it.
  long KeyOfIndex(int index) const;
  void TakeValueOf(int index);
  // The value read again from the current selection.
  void TakeValueOfSelection();
  LRESULT OnMsgSetCurSel(WPARAM wParam, LPARAM lParam);
  BOOL OnMsgSelChange();
  void OnEnable(BOOL enable);
  int insertKeyed(long key, int index, const CString& text);

  long m_lValue = -1;
  CString m_strValue;
};

extern template class CNvxKeyedListBox<CListBox>;
extern template class CNvxKeyedListBox<CCheckListBox>;
