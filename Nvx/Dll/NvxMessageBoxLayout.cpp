/*
 * Turns a message box type into its parts and works out the box's geometry from plain numbers,
 * without touching a widget. NvxMessageBoxForm splits the type, NvxMessageBoxButtons turns the
 * form into a row of buttons and a cancel answer, and the answer functions reuse both, so a stored
 * answer is checked against the same button set that the dialog shows. The other calculations take
 * sizes measured by the dialog and give back widths, heights and rectangles. No state is kept
 * between calls.
 */
#include "Nvx/Dll/NvxMessageBoxLayout.h"

#include <algorithm>

namespace {

struct ButtonAnswer {
  UINT id;
  int result;
};
// Searched from either side, with the first match taken, so ids and results must both stay unique.
constexpr ButtonAnswer kButtons[] = {
    {IDC_NVX_MB_OK, 1},         {IDC_NVX_MB_CANCEL, 2},   {IDC_NVX_MB_ABORT, 3},
    {IDC_NVX_MB_RETRY, 4},      {IDC_NVX_MB_IGNORE, 5},   {IDC_NVX_MB_YES, 6},
    {IDC_NVX_MB_NO, 7},         {IDC_NVX_MB_TRYAGAIN, 10}, {IDC_NVX_MB_CONTINUE, 11},
    {IDC_NVX_MB_OKALL, 101},    {IDC_NVX_MB_YESALL, 102}, {IDC_NVX_MB_NOALL, 103},
    {IDC_NVX_MB_IGNOREALL, 104},
};

}  // namespace

NVX_MB_FORM NvxMessageBoxForm(UINT type) {
  NVX_MB_FORM form;
  form.bToAll = (type & NVX_MB_TOALL) != 0;
  form.bHelp = (type & NVX_MB_HELP) != 0;
  // The flags and the icon are peeled off so that the switch sees the bare button set: 0x24 with
  // NVX_MB_TOALL gives bToAll, icon 0x20 and type 4. Types 0 and 1 take the default template.
  type &= ~(NVX_MB_TOALL | NVX_MB_HELP);
  const UINT icon = type & 0xF0;
  if (icon == 0x10 || icon == 0x20 || icon == 0x30 || icon == 0x40) {
    form.nIcon = static_cast<int>(icon);
    type &= ~icon;
  }
  form.type = type;
  switch (type) {
    case 2: form.nTemplate = IDD_NVX_MB_ABORTRETRYIGNORE; break;
    case 3:
    case 4: form.nTemplate = IDD_NVX_MB_YESNOCANCEL; break;
    case 5: form.nTemplate = IDD_NVX_MB_RETRYCANCEL; break;
    case 6: form.nTemplate = IDD_NVX_MB_CANCELTRYCONTINUE; break;
    default: form.nTemplate = IDD_NVX_MB_OKCANCEL; break;
  }
  return form;
}

NVX_MB_BUTTONS NvxMessageBoxButtons(const NVX_MB_FORM& form) {
  NVX_MB_BUTTONS b;
  // The order of the add calls is the order on screen, from left to right.
  const auto add = [&b](UINT id, bool shown) {
    if (shown) b.visible.push_back(id);
  };
  switch (form.nTemplate) {
    case IDD_NVX_MB_ABORTRETRYIGNORE:
      add(IDC_NVX_MB_ABORT, true), add(IDC_NVX_MB_RETRY, true), add(IDC_NVX_MB_IGNORE, true);
      add(IDC_NVX_MB_IGNOREALL, form.bToAll);
      b.nCancelResult = 3;
      break;
    case IDD_NVX_MB_CANCELTRYCONTINUE:
      add(IDC_NVX_MB_CANCEL, true), add(IDC_NVX_MB_TRYAGAIN, true), add(IDC_NVX_MB_CONTINUE, true);
      b.nCancelResult = 2;
      break;
    case IDD_NVX_MB_YESNOCANCEL:
      add(IDC_NVX_MB_YES, true), add(IDC_NVX_MB_YESALL, form.bToAll);
      add(IDC_NVX_MB_NO, true), add(IDC_NVX_MB_NOALL, form.bToAll);
      add(IDC_NVX_MB_CANCEL, form.type == 3);
      // Without a Cancel button, closing the box counts as No (7); in the same way a box with only
      // OK answers 1 below.
      b.nCancelResult = form.type == 3 ? 2 : 7;
      break;
    case IDD_NVX_MB_RETRYCANCEL:
      add(IDC_NVX_MB_RETRY, true), add(IDC_NVX_MB_CANCEL, true);
      b.nCancelResult = 2;
      break;
    default:
      add(IDC_NVX_MB_OK, true), add(IDC_NVX_MB_OKALL, form.bToAll);
      add(IDC_NVX_MB_CANCEL, form.type == 1);
      b.nCancelResult = form.type == 1 ? 2 : 1;
      break;
  }
  return b;
}

std::vector<int> NvxMessageBoxAnswers(UINT type) {
  std::vector<int> answers;
  // Type 4 with NVX_MB_TOALL gives 6, 102, 7 and 103.
  for (UINT id : NvxMessageBoxButtons(NvxMessageBoxForm(type)).visible)
    answers.push_back(NvxMessageBoxResultOfButton(id));
  return answers;
}

BOOL NvxMessageBoxIsAnswer(UINT type, int answer) {
  const std::vector<int> answers = NvxMessageBoxAnswers(type);
  return std::find(answers.begin(), answers.end(), answer) != answers.end();
}

int NvxMessageBoxButtonId(int result) {
  for (const ButtonAnswer& b : kButtons)
    if (b.result == result) return static_cast<int>(b.id);
  return -1;
}

int NvxMessageBoxResultOfButton(UINT id) {
  for (const ButtonAnswer& b : kButtons)
    if (b.id == id) return b.result;
  return 0;
}

int NvxMessageBoxButtonRowWidth(int margin, BOOL offerCheckBox, int checkBoxWidth, int buttonWidth,
                                int visibleButtons) {
  // Without a check box the row is at least two buttons wide, even for a single OK. With margin
  // 10, a check box of 120 and two buttons of 75 the width is 20 + 130 + 2 * 80 - 1 = 309.
  const int n = std::max(visibleButtons, offerCheckBox ? 1 : 2);
  int width = 2 * margin;
  if (offerCheckBox) width += checkBoxWidth + margin;
  return width + n * (buttonWidth + margin / 2) - 1;
}

NVX_MB_TEXT_ROW NvxMessageBoxTextRow(const NVX_MB_TEXT_INPUT& in) {
  NVX_MB_TEXT_ROW row;
  const int half = in.margin / 2;
  const int available = in.clientWidth - in.textLeft - in.margin;
  int width;
  if (in.measured.width() <= available || in.measured.width() <= in.maxTextWidth) {
    row.height = in.height + in.measured.height() - in.lineHeight;
    width = in.measured.width() + half + in.textLeft + in.margin;
  } else {
    row.height = in.height + in.measuredAtMax.height() - in.lineHeight;
    width = in.maxTextWidth + half + in.textLeft + in.margin;
    row.wrapAnywhere = true;
  }
  row.width = std::max(width, in.minWidth);
  return row;
}

// Multiplying first keeps the integer division exact to the pixel: 1920 gives 1440.
int NvxMessageBoxMaxTextWidth(const QRect& workArea) { return workArea.width() * 3 / 4; }

QRect NvxMessageBoxPlace(const QRect& reference, const QRect& workArea, int width, int height) {
  // Centred on the reference first, then pushed back at an edge it crosses: in a work area from 0
  // to 1920, a box 300 wide at 1700 would end at 2000 and moves to 1620.
  QRect r(reference.left() + (reference.width() - width) / 2, reference.top() + (reference.height() - height) / 2,
          width, height);
  // QRect's right() is the last pixel: compare exclusive edges as the window rectangle does.
  if (r.left() < workArea.left()) {
    r.moveLeft(workArea.left());
  } else if (r.left() + r.width() > workArea.left() + workArea.width()) {
    r.moveLeft(workArea.left() + workArea.width() - r.width());
  }
  if (r.top() < workArea.top()) {
    r.moveTop(workArea.top());
  } else if (r.top() + r.height() > workArea.top() + workArea.height()) {
    r.moveTop(workArea.top() + workArea.height() - r.height());
  }
  return r;
}

std::vector<QRect> NvxMessageBoxArrangeButtons(int clientRight, int margin, int top, QSize button, int count) {
  std::vector<QRect> places(static_cast<std::size_t>(std::max(count, 0)));
  int right = clientRight - margin;
  // Placed from the last button backwards with half a margin between them. For a client width of
  // 300, margin 10 and two buttons of 75, the last starts at 215 and the first at 135.
  for (int i = count - 1; i >= 0; --i) {
    places[static_cast<std::size_t>(i)] = QRect(right - button.width(), top, button.width(), button.height());
    right -= button.width() + margin / 2;
  }
  return places;
}
