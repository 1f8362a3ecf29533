#pragma once
// CComboBox: the framework's combo box on a QComboBox. Its CB_ messages are the widget's
// own handling (so a subclassing object sees them first and passes them on), whether the
// object made the window (Create) or subclassed a combo box made elsewhere (a dialog
// template): SubclassWindow and SubclassDlgItem install them too. Entries carry an item
// datum (LPARAM); texts are GBK. The user's choice of an entry sends CBN_SELCHANGE and
// typing CBN_EDITCHANGE: first reflected to the combo itself as OCM_COMMAND, then, unless
// that answers non-zero, as WM_COMMAND to the parent window. A selection made by a
// program sends nothing, as on Windows.

#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <string>

enum : DWORD {
  CBS_SIMPLE = 0x0001,
  CBS_DROPDOWN = 0x0002,
  CBS_DROPDOWNLIST = 0x0003,
  CBS_OWNERDRAWFIXED = 0x0010,
  CBS_OWNERDRAWVARIABLE = 0x0020,
  CBS_AUTOHSCROLL = 0x0040,
  CBS_SORT = 0x0100,
  CBS_HASSTRINGS = 0x0200,
};

enum : UINT {
  CB_GETEDITSEL = 0x0140,
  CB_SETEDITSEL = 0x0142,
  CB_ADDSTRING = 0x0143,
  CB_DELETESTRING = 0x0144,
  CB_GETCOUNT = 0x0146,
  CB_GETCURSEL = 0x0147,
  CB_GETLBTEXTLEN = 0x0149,
  CB_INSERTSTRING = 0x014A,
  CB_RESETCONTENT = 0x014B,
  CB_SETCURSEL = 0x014E,
  CB_SHOWDROPDOWN = 0x014F,
  CB_GETITEMDATA = 0x0150,
  CB_SETITEMDATA = 0x0151,
  CB_GETDROPPEDSTATE = 0x0157,
  CB_FINDSTRINGEXACT = 0x0158,
  CB_GETDROPPEDCONTROLRECT = 0x0152,
  CB_SETITEMHEIGHT = 0x0153,
  CB_GETITEMHEIGHT = 0x0154,
  CB_GETHORIZONTALEXTENT = 0x015D,
  CB_SETHORIZONTALEXTENT = 0x015E,
  // Reflected notifications reach the control as OCM_COMMAND.
  OCM_COMMAND = 0x2000 + 0x0111,
};

enum : int { CB_ERR = -1, CB_ERRSPACE = -2 };
enum : WORD { CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_EDITCHANGE = 5 };

// Owner-drawn combos (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE): every entry and, for a
// drop-down list, the selection field are drawn by WM_DRAWITEM at the height WM_MEASUREITEM
// gives (asked once for fixed heights, per entry for variable ones), sent to the combo and
// by its own handling reflected to it as OCM_DRAWITEM / OCM_MEASUREITEM (DrawItem,
// MeasureItem). The selection field's request carries ODS_COMBOBOXEDIT. An entry that goes
// (CB_DELETESTRING, CB_RESETCONTENT) is announced by WM_DELETEITEM (CtlType ODT_LISTBOX: it
// comes from the list part) before it goes. When the drop-down list opens the combo is sent
// WM_CTLCOLORLISTBOX (lParam: the list's window), then the list WM_WINDOWPOSCHANGING with
// its height, which the list's hooks may change; the list's horizontal scroll bar reports
// its actions to the list as WM_HSCROLL (low word the SB_ code, high word the position)
// before they take effect. With CBS_SORT, CB_ADDSTRING inserts in text order (ignoring
// case).
enum : UINT {
  WM_WINDOWPOSCHANGING = 0x0046,
  WM_MEASUREITEM = 0x002C,
  WM_DELETEITEM = 0x002D,
  WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115,
  WM_CTLCOLORLISTBOX = 0x0134,
};
enum : UINT { SWP_NOSIZE = 0x0001 };
enum : int {
  SB_LINELEFT = 0,
  SB_LINERIGHT = 1,
  SB_PAGELEFT = 2,
  SB_PAGERIGHT = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_LEFT = 6,
  SB_RIGHT = 7,
};
// The vertical scroll bar's codes (WM_VSCROLL) and the end of a scroll-bar action.
enum : int { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8 };
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};
struct DELETEITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  HWND hwndItem = nullptr;
  std::uintptr_t itemData = 0;
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  // A combo of the style (CBS_ kinds, WS_VISIBLE) at rect in parent; WM_CREATE is sent
  // through the object's procedure once the window exists.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // The window's style: the creation style, or for a combo made elsewhere CBS_DROPDOWN
  // (editable) or CBS_DROPDOWNLIST; WS_DISABLED while disabled.
  DWORD GetStyle() const;
  // Puts the CB_ handling on a QComboBox's window (idempotent); false for other windows. A
  // drop-down combo's window becomes its field: its list drops below it with the rows the
  // combo's height leaves, now and whenever the window is given a new height (as Create's
  // rectangle does).
  static bool InstallComboBoxMessages(HWND hwnd, DWORD style);
  // A drop-down combo made elsewhere (a dialog template) at the height of its rectangle,
  // which holds its field and its dropped list: the window becomes the field and its list
  // drops below it with the rows the rest leaves, as InstallComboBoxMessages does (without
  // the CB_ handling). False for other windows.
  static bool DropListBelowField(HWND hwnd);

  int AddString(const std::string& text) { return Send(CB_ADDSTRING, 0, text.c_str()); }
  int InsertString(int index, const std::string& text) { return Send(CB_INSERTSTRING, index, text.c_str()); }
  int DeleteString(int index) { return Send(CB_DELETESTRING, index, nullptr); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  LPARAM GetItemData(int index) const { return SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)); }
  int SetItemData(int index, LPARAM data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), data));
  }
  // The entry's text; CB_ERR for a bad index (text then empty).
  int GetLBText(int index, std::string& text) const;
  int FindStringExact(int start, const std::string& text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                                        reinterpret_cast<LPARAM>(text.c_str())));
  }
  DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
  BOOL SetEditSel(int start, int end) {
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<unsigned>(start), static_cast<unsigned>(end))));
  }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  // Screen rectangle of the combo with its list dropped (room for its visible rows).
  void GetDroppedControlRect(RECT* rect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }
  // Index -1: the selection field.
  int GetItemHeight(int index) const {
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(static_cast<std::intptr_t>(index))));
  }
  int SetItemHeight(int index, UINT height) {
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), height));
  }
  void SetHorizontalExtent(UINT extent) { SendMessage(CB_SETHORIZONTALEXTENT, extent); }
  UINT GetHorizontalExtent() const { return static_cast<UINT>(SendMessage(CB_GETHORIZONTALEXTENT)); }
  // The list part's window (the drop-down list's view).
  HWND GetListHwnd() const;

  // Owner drawing (reflected OCM_DRAWITEM, OCM_MEASUREITEM).
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  virtual void MeasureItem(MEASUREITEMSTRUCT* measureItem);
  // The window text (GBK): the edit field's, or the selected entry's for a drop-down list.
  std::string GetWindowText() const;
  void SetWindowText(const std::string& text);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int Send(UINT message, int index, const char* text) {
    return static_cast<int>(SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
};
