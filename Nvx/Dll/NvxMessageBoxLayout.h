#pragma once
// What the extended message box shows and where, as plain functions: the template and
// buttons a type word selects, the answers a box can give, the button id of an answer, and
// the layout steps as arithmetic on measured sizes (pixels): the width of the button row,
// the text row and the dialog height, the window placed on its parent inside the work area,
// and the buttons arranged from the right.

#include "Nvx/Dll/NvxResource.h"

#include <QRect>
#include <QSize>
#include <vector>

enum : UINT {
  NVX_MB_TOALL = 0x10000000,  // adds the buttons that answer for all following cases
  NVX_MB_HELP = 0x4000,       // only remembered: no help button is shown
};

enum : int {
  NVX_IDTRYAGAIN = 10,
  NVX_IDCONTINUE = 11,
  NVX_IDOKALL = 101,
  NVX_IDYESALL = 102,
  NVX_IDNOALL = 103,
  NVX_IDIGNOREALL = 104,
};

// Templates and controls of the message box dialog.
enum : UINT {
  IDD_NVX_MB_ABORTRETRYIGNORE = 26250,
  IDD_NVX_MB_CANCELTRYCONTINUE = 26251,
  IDD_NVX_MB_OKCANCEL = 26252,
  IDD_NVX_MB_YESNOCANCEL = 26253,
  IDD_NVX_MB_RETRYCANCEL = 26258,
  IDC_NVX_MB_DONOTPROMPT = 26552,
  IDC_NVX_MB_ICON = 26560,
  IDC_NVX_MB_TEXT = 26561,
  IDC_NVX_MB_YES = 56100,
  IDC_NVX_MB_YESALL = 56101,
  IDC_NVX_MB_NO = 56102,
  IDC_NVX_MB_NOALL = 56103,
  IDC_NVX_MB_HELP = 56104,
  IDC_NVX_MB_CANCEL = 56105,
  IDC_NVX_MB_RETRY = 56106,
  IDC_NVX_MB_IGNORE = 56107,
  IDC_NVX_MB_IGNOREALL = 56108,
  IDC_NVX_MB_TRYAGAIN = 56109,
  IDC_NVX_MB_CONTINUE = 56110,
  IDC_NVX_MB_OK = 56111,
  IDC_NVX_MB_OKALL = 56112,
  IDC_NVX_MB_ABORT = 56113,
};

// A type word taken apart: the to-all and help flags and one icon removed, the rest
// choosing the template.
struct NVX_MB_FORM {
  UINT type = 0;
  BOOL bToAll = FALSE;
  BOOL bHelp = FALSE;
  int nIcon = -1;  // none, else MB_ICONHAND 0x10 … MB_ICONASTERISK 0x40
  UINT nTemplate = IDD_NVX_MB_OKCANCEL;
};
NVX_API NVX_MB_FORM NvxMessageBoxForm(UINT type);

// The buttons left visible, left to right, and the result of Escape.
struct NVX_MB_BUTTONS {
  std::vector<UINT> visible;
  int nCancelResult = 2;
};
NVX_API NVX_MB_BUTTONS NvxMessageBoxButtons(const NVX_MB_FORM& form);
// The answers of the box's buttons (Escape gives one of them).
NVX_API std::vector<int> NvxMessageBoxAnswers(UINT type);
NVX_API BOOL NvxMessageBoxIsAnswer(UINT type, int answer);

// -1 for a value that is no answer.
NVX_API int NvxMessageBoxButtonId(int result);
// 0 for an id that is no answer button.
NVX_API int NvxMessageBoxResultOfButton(UINT id);

// 2M, the check box and M when it is offered, then n (B + H) - 1 for n visible buttons of
// width B, n at least 1 with the check box and 2 without.
NVX_API int NvxMessageBoxButtonRowWidth(int margin, BOOL offerCheckBox, int checkBoxWidth, int buttonWidth,
                                        int visibleButtons);

// The text row: its needed width (at least minWidth) and the dialog height grown by the
// text's lines beyond the first. wrapAnywhere: a word wider than the largest text width
// made the text be laid out at that width (measuredAtMax).
struct NVX_MB_TEXT_ROW {
  int width = 0;
  int height = 0;
  bool wrapAnywhere = false;
};
struct NVX_MB_TEXT_INPUT {
  int minWidth = 0;
  int height = 0;        // the dialog's current height
  int textLeft = 0;      // L
  int clientWidth = 0;
  int margin = 0;        // M
  int lineHeight = 0;    // h0
  int maxTextWidth = 0;  // T, three quarters of the work area
  QSize measured;        // the text broken at words in a rectangle T wide
  QSize measuredAtMax;   // the text broken anywhere at T
};
NVX_API NVX_MB_TEXT_ROW NvxMessageBoxTextRow(const NVX_MB_TEXT_INPUT& in);
// Three quarters of the work area's width.
NVX_API int NvxMessageBoxMaxTextWidth(const QRect& workArea);

// width x height centred on reference, then moved into the work area.
NVX_API QRect NvxMessageBoxPlace(const QRect& reference, const QRect& workArea, int width, int height);

// count buttons of size button at top, right-aligned from clientRight - M, H apart.
NVX_API std::vector<QRect> NvxMessageBoxArrangeButtons(int clientRight, int margin, int top, QSize button,
                                                       int count);
