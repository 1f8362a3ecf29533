#pragma once
// Ids of the library's own texts (strings.txt) that menus and the validation protocol show.

enum : unsigned {
  IDS_NVX_MENU_SELECT_ALL = 26034,
  IDS_NVX_MENU_PROPERTIES = 26043,
  IDS_NVX_MENU_CUT = 26069,
  IDS_NVX_MENU_COPY = 26070,
  IDS_NVX_MENU_PASTE = 26071,
  IDS_NVX_MENU_DELETE = 26072,
  IDS_NVX_MENU_REDO = 26073,
  IDS_NVX_MENU_UNDO = 26074,
  IDS_NVX_MENU_INSERT = 26075,
  IDS_NVX_FIELD_MUST_NOT_BE_EMPTY = 26076,
};
