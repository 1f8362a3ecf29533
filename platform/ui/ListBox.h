#pragma once
// CListBox and CCheckListBox: the framework's list boxes over a QListWidget. The window
// is the list widget; it answers the LB_ requests through its own handling (so a control
// class sees each request in its WindowProc first, as a subclassed Windows list box
// does). Item texts are GBK; every item carries item data (0 when added). A selection the
// user makes is reported as LBN_SELCHANGE (with LBS_NOTIFY): first to the control itself
// as OCM_COMMAND, and, unless that answers non-zero, to the parent as WM_COMMAND. With
// LBS_OWNERDRAWFIXED the items are drawn by DrawItem (OCM_DRAWITEM) at the height
// MeasureItem gives (OCM_MEASUREITEM, asked once); with LBS_OWNERDRAWVARIABLE each item
// is measured when it is inserted (itemID and itemData its own) and keeps its own height
// (LB_GETITEMHEIGHT / LB_SETITEMHEIGHT of that index). Measuring starts from the height of
// the list's font, which stays when MeasureItem leaves it. The texts are kept with
// LBS_HASSTRINGS or not.
//
// LBS_MULTICOLUMN: the items run down a column as far as the window is high, then on in the
// next column to the right; every column is as wide as LB_SETCOLUMNWIDTH set
// (kListBoxDefaultColumnWidth until then).
//
// Owner drawing without LBS_HASSTRINGS: the list keeps no texts; the lParam of LB_ADDSTRING
// and LB_INSERTSTRING is the new item's data, and LB_FINDSTRING, LB_FINDSTRINGEXACT and
// LB_SELECTSTRING look for an item with that data. With LBS_SORT the added item goes where
// CompareItem (OCM_COMPAREITEM: itemID1 -1 and itemData1 the new item's data, against an
// item of the list) places it: before the first item it precedes (answer < 0), after equal
// ones. A sorted list with texts (a plain one, or owner-drawn with LBS_HASSTRINGS) adds in
// text order, letters compared without case, after equal texts. LB_INSERTSTRING inserts
// where it is told. LB_FINDSTRING finds the first text that begins with the one given.
//
// CCheckListBox: an owner-drawn list box with a check box in front of every item. A click
// on the check box or the space key toggles the current item (0 and 2 become 1, 1 becomes
// 0), unless the control or the item is disabled, and tells the parent CLBN_CHKCHANGE.

#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

#include <cstdint>
#include <string>

enum : DWORD {
  LBS_NOTIFY = 0x0001,
  LBS_SORT = 0x0002,
  LBS_OWNERDRAWFIXED = 0x0010,
  LBS_OWNERDRAWVARIABLE = 0x0020,
  LBS_HASSTRINGS = 0x0040,
  LBS_USETABSTOPS = 0x0080,
  LBS_MULTICOLUMN = 0x0200,
};

enum : UINT {
  LB_ADDSTRING = 0x0180,
  LB_INSERTSTRING = 0x0181,
  LB_DELETESTRING = 0x0182,
  LB_RESETCONTENT = 0x0184,
  LB_SETCURSEL = 0x0186,
  LB_GETCURSEL = 0x0188,
  LB_GETTEXT = 0x0189,
  LB_GETTEXTLEN = 0x018A,
  LB_GETCOUNT = 0x018B,
  LB_SELECTSTRING = 0x018C,
  LB_FINDSTRING = 0x018F,
  LB_GETTOPINDEX = 0x018E,
  LB_SETTABSTOPS = 0x0192,
  LB_SETCOLUMNWIDTH = 0x0195,
  LB_SETTOPINDEX = 0x0197,
  LB_GETITEMRECT = 0x0198,
  LB_GETITEMDATA = 0x0199,
  LB_SETITEMDATA = 0x019A,
  LB_SETITEMHEIGHT = 0x01A0,
  LB_GETITEMHEIGHT = 0x01A1,
  LB_FINDSTRINGEXACT = 0x01A2,
};
enum : int { LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2 };
enum : UINT { LBN_SELCHANGE = 1, CLBN_CHKCHANGE = 40 };
// The reflected WM_COMMAND a list box receives first.
inline constexpr UINT kListBoxReflectedCommand = static_cast<UINT>(OCM__BASE) + static_cast<UINT>(WM_COMMAND);
inline constexpr int kListBoxDefaultColumnWidth = 150;
// Where an item of a sorted owner-drawn list box goes (see above): reflected to the control.
enum : UINT { WM_COMPAREITEM = 0x0039, OCM_COMPAREITEM = OCM__BASE + WM_COMPAREITEM };
struct COMPAREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  HWND hwndItem = nullptr;
  UINT itemID1 = 0;
  std::uintptr_t itemData1 = 0;
  UINT itemID2 = 0;
  std::uintptr_t itemData2 = 0;
  DWORD dwLocaleId = 0;
};
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  CListBox() = default;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The style the window was made with (LBS_ and WS_DISABLED bits).
  DWORD GetStyle() const;

  int AddString(const std::string& gbk);
  int InsertString(int index, const std::string& gbk);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  std::intptr_t GetItemData(int index) const;
  int SetItemData(int index, std::intptr_t data);
  int GetText(int index, std::string& gbk) const;
  int GetTextLen(int index) const;
  // LB_FINDSTRINGEXACT: the first item after startAfter whose text equals text ignoring
  // case (ASCII letters), searching round to the start; LB_ERR when none.
  int FindStringExact(int startAfter, const std::string& gbk) const;
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetItemRect(int index, RECT* rect) const;
  BOOL SetTabStops(int count, const int* stops);
  // LB_SETCOLUMNWIDTH of a multi-column list box: the width of every column in pixels.
  void SetColumnWidth(int width);

  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  virtual void MeasureItem(MEASUREITEMSTRUCT* measureItem);
  // Negative when the first item goes before the second, 0 when equal, positive after;
  // the default keeps the order of insertion (0).
  virtual int CompareItem(LPCOMPAREITEMSTRUCT compareItem);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The widget that Create makes (derived list boxes make the same one with more styles).
  BOOL createListWidget(DWORD style, const RECT& rect, CWnd* parent, UINT id);
};

class CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)

 public:
  CCheckListBox() = default;

  // LBS_OWNERDRAWFIXED and LBS_HASSTRINGS are added to style.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetCheck(int index, int check);
  int GetCheck(int index) const;
  void Enable(int index, BOOL enable = TRUE);
  BOOL IsEnabled(int index) const;
  // Width of the check box area in front of each item.
  int CheckBoxWidth() const;
  // Height of the text in the control's font (0 until first computed).
  int GetTextHeight() const { return m_cyText; }

  // The item's text with the highlight of a selected item, in the rectangle right of the
  // check box (the check box is drawn before, by PreDrawItem).
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draws the check box and calls DrawItem with the rest of the item.
  void PreDrawItem(LPDRAWITEMSTRUCT drawItem);
  void ComputeTextHeight();
  void InvalidateCheck(int index);
  void InvalidateItem(int index);

  int m_cyText = 0;
};
