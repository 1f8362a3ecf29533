#pragma once
// The framework's tree, list and header controls (CTreeCtrl, CListCtrl, CHeaderCtrl) over
// Qt's item views (ItemViews.h). A control's window is its view's viewport, so the control
// object sees the view's size, paint and mouse messages; a WM_PAINT that carries a DC in
// WPARAM paints the items into that DC, as the common controls do. Texts are GBK. The
// header answers its messages (HDM_*) through its window procedure, so a derived header
// sees inserts and deletes. A list is a report-style list over a flat tree view; its
// header is the tree view's header, above the items.

#include "platform/ui/ItemViews.h"
#include "platform/ui/Wnd.h"

#include <string>

// Window messages of controls.
enum : UINT { WM_SETFONT = 0x0030, WM_STYLECHANGED = 0x007D, WM_DISPLAYCHANGE = 0x007E };
enum : int { GWL_STYLE = -16 };
enum : UINT { ODT_HEADER = 100 };

// Header messages, item record, hit test.
enum : UINT {
  HDM_GETITEMCOUNT = 0x1200,
  HDM_INSERTITEMA = 0x1201,
  HDM_DELETEITEM = 0x1202,
  HDM_GETITEMA = 0x1203,
  HDM_SETITEMA = 0x1204,
  HDM_HITTEST = 0x1206,
  HDM_GETITEMRECT = 0x1207,
  HDM_INSERTITEMW = 0x120A,
};
enum : UINT { HDI_WIDTH = 0x0001, HDI_TEXT = 0x0002, HDI_FORMAT = 0x0004 };
enum : int { HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_STRING = 0x4000, HDF_OWNERDRAW = 0x8000 };
enum : UINT { HHT_NOWHERE = 0x0001, HHT_ONHEADER = 0x0002, HHT_ONDIVIDER = 0x0004 };
struct HDITEM {
  UINT mask = 0;
  int cxy = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
};
struct HD_HITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = 0;
};

// List styles and extended styles; item rectangle kinds.
enum : DWORD { LVS_ICON = 0, LVS_REPORT = 1, LVS_SMALLICON = 2, LVS_LIST = 3, LVS_TYPEMASK = 3, LVS_SHOWSELALWAYS = 8 };
enum : DWORD { LVS_EX_SUBITEMIMAGES = 0x02, LVS_EX_CHECKBOXES = 0x04 };
enum : int { LVIR_BOUNDS = 0, LVCFMT_LEFT = 0 };
enum : DWORD { LVS_SINGLESEL = 0x04 };
enum : DWORD { LVS_EX_GRIDLINES = 0x01, LVS_EX_HEADERDRAGDROP = 0x10, LVS_EX_FULLROWSELECT = 0x20 };
enum : int { LVIR_ICON = 1, LVIR_LABEL = 2 };
// Row states, next-row walks, hit-test flags and nearest-row search of the list views.
enum : UINT { LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002, LVIS_CUT = 0x0004 };
enum : UINT { LVNI_ALL = 0, LVNI_FOCUSED = 0x0001, LVNI_SELECTED = 0x0002, LVNI_ABOVE = 0x0100, LVNI_BELOW = 0x0200, LVNI_TOLEFT = 0x0400, LVNI_TORIGHT = 0x0800 };
enum : UINT { LVHT_NOWHERE = 0x0001, LVHT_ONITEMICON = 0x0002, LVHT_ONITEMLABEL = 0x0004, LVHT_ONITEMSTATEICON = 0x0008 };
enum : UINT { LVA_DEFAULT = 0 };
// Owner data: the list keeps only its row count and asks its owner for each cell.
enum : DWORD { LVS_OWNERDATA = 0x1000 };
enum : UINT { LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002, LVIF_STATE = 0x0008, LVIS_STATEIMAGEMASK = 0xF000 };
enum : DWORD { LVSICF_NOINVALIDATEALL = 0x0001, LVSICF_NOSCROLL = 0x0002 };
struct LVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = -1;
};

struct TREEITEM;
using HTREEITEM = TREEITEM*;

namespace platform::ui {
// Makes the header answer the header messages (the header of a list answers them for the
// list's columns).
void answerHeaderMessages(ControlHeaderView* view);
// A tree or list view window as a dialog would hold it, child of parent with a control id.
ControlTreeView* createTreeControlWindow(QWidget* parent, int id);
ControlTreeView* createListControlWindow(QWidget* parent, int id);
ControlHeaderView* createHeaderControlWindow(QWidget* parent, int id);
}  // namespace platform::ui

// What the three controls share: creation through the view, and WM_PAINT with a DC.
class CItemControl : public CWnd {
  DECLARE_DYNAMIC(CItemControl)

 public:
  ~CItemControl() override;
  // The view of the control, null without a window.
  QAbstractItemView* itemView() const;
  // A view's window or its viewport's: the object is tied to the viewport.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // Destroys the whole view.
  BOOL DestroyWindow() override;
  // Lets go of the view without destroying it; the view is answered.
  QAbstractItemView* DetachView();

 protected:
  // Makes the view a child of parent, ties the object to its viewport, sends WM_CREATE; a
  // creation refused by WM_CREATE (-1) destroys the view again.
  BOOL createView(QAbstractItemView* view, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void paintItemsInto(QPainter& painter, const QRegion& region) = 0;
  // Called once the object is tied to a window, by creation or subclassing.
  virtual void onAttached() {}

 private:
  bool ownsView_ = false;
};

class CTreeCtrl : public CItemControl {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Appends an item under parent (null: at the top level); null without a window.
  HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = nullptr);
  UINT GetCount() const;
  BOOL DeleteAllItems();
  platform::ui::ControlTreeView* treeView() const;

 protected:
  void paintItemsInto(QPainter& painter, const QRegion& region) override;
};

class CListCtrl : public CItemControl {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT, int width = -1);
  int InsertItem(int item, const std::string& text);
  BOOL SetItemText(int item, int subItem, const std::string& text);
  // The whole text of a cell; empty for a cell that does not exist.
  std::string GetItemText(int item, int subItem) const;
  // The text copied into buffer (at most length - 1 characters and a terminating zero);
  // the number of characters copied.
  int GetItemText(int item, int subItem, char* buffer, int length) const;
  int GetItemCount() const;
  BOOL GetItemRect(int item, RECT* rect, UINT code) const;
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD styles);
  DWORD GetStyle() const;
  // Changes the style bits and sends WM_STYLECHANGED (GWL_STYLE) through the window.
  BOOL ModifyStyle(DWORD remove, DWORD add);
  // LVM_GETHEADER: the window of the list's header.
  HWND GetHeaderWindow() const;
  platform::ui::ControlTreeView* treeView() const;

 protected:
  void paintItemsInto(QPainter& painter, const QRegion& region) override;
};

class CHeaderCtrl : public CItemControl {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetItemCount() const;
  int InsertItem(int index, HDITEM* item);
  BOOL DeleteItem(int index);
  BOOL GetItem(int index, HDITEM* item) const;
  BOOL SetItem(int index, HDITEM* item);
  BOOL GetItemRect(int index, RECT* rect) const;
  // Owner drawing of items with HDF_OWNERDRAW: the item's DC, rectangle, index and state.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  platform::ui::ControlHeaderView* headerView() const;

 protected:
  void paintItemsInto(QPainter& painter, const QRegion& region) override;
  void onAttached() override;
};
