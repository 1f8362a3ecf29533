#pragma once
// What a cell of CSpreadSheet carries besides its text: its type, limits, lock, alignment,
// font and picture, and the sheet's actions and Enter actions by the callers' numbers.

#include <QPixmap>
#include <QString>

namespace platform::grid {

// A button cell is clicked (Click, and the caller's Space), never typed into: its text is
// the caller's alone.
enum CellType : short { TypeText = 1, TypeFloat = 2, TypeInteger = 3, TypeButton = 7, TypeComboBox = 8, TypePicture = 9 };

enum Action : short {
  ActionActiveCell = 0,
  ActionGotoCell = 1,
  ActionSelectBlock = 2,
  ActionDeleteRow = 5,
  ActionInsertRow = 7,
  ActionClearText = 12,
  ActionDeleteDone = 14,
  ActionApplyFormat = 16,
  ActionMarkPaste = 17,
  ActionReadSelection = 18,
  ActionClipboardCopy = 22,
  ActionClipboardCut = 23,
  ActionClipboardPaste = 24,
  ActionPrint = 32,
};

enum EnterAction : long { EnterStay = 0, EnterNextColumn = 4, EnterNextRow = 8 };

// Everything a cell carries besides its text.
struct CellFormat {
  short type = TypeText;
  bool locked = false;
  long editLen = -1;  // text cells: GBK bytes, -1 no limit
  short charCase = 0;  // 0 as typed, 1 upper case, 2 lower case
  bool password = false;
  short hAlign = 0;  // 0 left, 1 right, 2 centre
  short vAlign = 2;  // 0 top, 1 bottom, 2 centre
  double floatMin = -1e15;
  double floatMax = 1e15;
  short decimals = 2;
  short decimalChar = '.';
  bool floatSeparator = false;
  long intMin = -99999999;
  long intMax = 99999999;
  long intStep = 1;
  bool spin = false;
  bool spinWrap = false;
  bool comboEditable = false;
  QString comboList;  // entries separated by tabs
  QPixmap picture;
  bool pictCenter = false;
  bool pictMaintainScale = false;
  bool pictStretch = false;
  QString fontName;  // empty: the sheet's font
  float fontSize = 0;
};

}  // namespace platform::grid
