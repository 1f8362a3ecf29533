// The compound form of the angle edit: the mask, the degree, minute, second and hemisphere
// fields over its digit groups, their values, keys, focus and notices.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/controls/NvxEditValueAngle.h"
#include "maker/qv32220/Qv32Angles.h"
#include "maker/qv32220/Qv32Windows.h"
#include "platform/text/qt/QtText.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The two letter types keep the sign in a fourth field, the hemisphere. Other sign types leave it
// with the degrees, so CreateAdditionalEditFields makes three fields for them and four for these.
bool IsLetterSign(CNvxEditValueAngle::eSignType type) {
  return type == CNvxEditValueAngle::eSignNorthSouth || type == CNvxEditValueAngle::eSignEastWest;
}

// An id outside the three cases, 0 included, gives the gon letter mask. Mask and GetMinEditWidth
// therefore test for 0 before they ask.
const CString& MaskText(UINT id) {
  switch (id) {
    case IDS_NVX_MASK_DMS_PLUS_MINUS: return CNvxEditValueAngle::m_strMaskDMS_PlusMinus;
    case IDS_NVX_MASK_GONS_PLUS_MINUS: return CNvxEditValueAngle::m_strMaskGons_PlusMinus;
    case IDS_NVX_MASK_DMS_LETTER: return CNvxEditValueAngle::m_strMaskDMS_NorthSouth_EastWest;
    default: return CNvxEditValueAngle::m_strMaskGons_NorthSouth_EastWest;
  }
}

// The focus to the next (or previous) widget of the focus chain that takes Tab focus, as
// the dialog's next or previous control.
void FocusNeighbour(QWidget* from, bool next) {
  if (!from) return;
  for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
       w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
    // Qt's focus chain is a ring, so coming back to the start ends the loop with the focus where
    // it was. The angle edit's own line edit is passed over while it has fields, because its
    // policy is then NoFocus; if it took the focus on Shift+Tab from the first field, FocusFilter
    // would send it straight back to the last field.
    if (w->window() == from->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

// A field rectangle ends 2 pixels after its digits for an edit that draws its text up to
// its border; a line edit keeps a margin of that width inside its own border, so the field
// ends with the digits and leaves the next unit symbol of the mask in sight, and starts 2
// pixels early over the blank before its digits so no edge of the mask's digits shows.
void FitToLineEdits(CRect (&rects)[4]) {
  // Both edges move by the same 2 pixels, so 20..44 becomes 18..42 and the width stays 24. A
  // rectangle that starts at 0 or 1 keeps its left edge and gets 2 pixels narrower. An empty one
  // is skipped, since an all-zero rectangle would end at -2.
  for (CRect& rect : rects) {
    if (rect.IsRectEmpty()) continue;
    rect.right -= 2;
    if (rect.left > 1) rect.left -= 2;
  }
}

}  // namespace

// The hook of one field: the field's focus is remembered by the angle edit; the hemisphere
// field's keys, letters and context menu are the angle edit's (a Qt filter in front of
// the field's own handling); every text change is reported to the angle edit.
class CNvxEditValueAngle::CNvxSubclassChildEdit : public CNvxSubclassWnd {
 public:
  // The filter is also the context object of the textChanged connection, so the connection ends
  // when the hook and its filter member are destroyed, without a disconnect call.
  CNvxSubclassChildEdit(CNvxEditValueAngle* angle, CNvxEdit* field) : m_pAngle(angle), m_pField(field), m_filter(this) {
    if (QLineEdit* line = field->LineEdit()) {
      line->installEventFilter(&m_filter);
      QObject::connect(line, &QLineEdit::textChanged, &m_filter, [this] { m_pAngle->OnFieldChanged(m_pField); });
    }
  }
  // The field must still exist here, which is why DestroyAdditionalEditFields deletes the hooks
  // before it deletes the fields.
  ~CNvxSubclassChildEdit() override {
    if (QLineEdit* line = m_pField->LineEdit()) line->removeEventFilter(&m_filter);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recording the field here keeps m_nChildEditFocus right when the focus comes straight to a
    // field, past SetChildEditFocus; NextChildEdit and PrevChildEdit count from that index.
    if (message == WM_SETFOCUS) m_pAngle->OnFieldFocused(m_pField);
    return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  }

 private:
  class Filter : public QObject {
   public:
    explicit Filter(CNvxSubclassChildEdit* hook) : m_pHook(hook) {}
    bool eventFilter(QObject*, QEvent* event) override { return m_pHook->OnEvent(event); }

   private:
    CNvxSubclassChildEdit* m_pHook;
  };

  bool OnEvent(QEvent* event) {
    // The number fields get no special key handling: false passes the event on to the field, true
    // below swallows it.
    if (m_pField != m_pAngle->m_pEditHemisphere) return false;
    if (event->type() == QEvent::ContextMenu) {
      if (!m_pField->LineEdit()->hasFocus()) m_pField->LineEdit()->setFocus(Qt::OtherFocusReason);
      return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool readOnly = m_pField->GetReadOnlyMode() != 0;
    switch (key->key()) {
      case Qt::Key_Delete:
      // Swallowed so that these keys cannot empty the field; ToggleSign does nothing when there is
      // no letter to change.
      case Qt::Key_Backspace: return true;
      case Qt::Key_Space:
      case Qt::Key_Up:
      case Qt::Key_Down:
        // A read-only field still consumes the key, so it does not reach the line edit either.
        // Otherwise the letter changes through ToggleSign, and the user flag is set by hand
        // because the text comes from the program's side and not from typing. Space leaves the
        // selection as ToggleSign restored it, while Up and Down select the letter.
        if (readOnly) return true;
        m_pAngle->ToggleSign();
        if (key->key() != Qt::Key_Space) m_pField->SelectAll();
        m_pField->SetChangedByUser(TRUE);
        return true;
      default: break;
    }
    // Upper case first, so both cases of a letter match. Keys without text and longer input go on
    // to the field. A match replaces the whole text, so the other letter can be typed over the
    // present one without deleting it first, which the keys above would not allow.
    const QString text = key->text().toUpper();
    if (text.size() != 1) return false;
    const bool northSouth = m_pAngle->m_eSignType == eSignNorthSouth;
    const CString first = northSouth ? m_strUnitAbbrNorth : m_strUnitAbbrEast;
    const CString second = northSouth ? m_strUnitAbbrSouth : m_strUnitAbbrWest;
    const CString typed = platform::text::toGbk(text);
    if (typed != first && typed != second) return false;  // the field's own filter refuses it
    if (readOnly) return true;
    m_pField->SetString(typed);
    m_pField->SetChangedByUser(TRUE);
    return true;
  }

  CNvxEditValueAngle* m_pAngle;
  CNvxEdit* m_pField;
  Filter m_filter;
};

// The angle edit's own line edit while it has fields: it passes the focus on to a field
// and a click to the nearest field; it shows no context menu of its own; a new font lays
// the fields out again.
class CNvxEditValueAngle::FocusFilter : public QObject {
 public:
  explicit FocusFilter(CNvxEditValueAngle* angle) : m_pAngle(angle) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Without fields every event passes, and the edit works as a plain one. That is the case for
    // m_bSecOnly and for units other than 12 and 15.
    if (m_pAngle->m_vecChildEdits.empty()) return false;
    switch (event->type()) {
      case QEvent::FocusIn: {
        // Shift+Tab enters at the last field and Tab at the first, as if the fields were separate
        // controls. Other reasons return to the field that had the focus before. The event is not
        // swallowed, so the line edit still finishes its own focus handling.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        m_pAngle->SetChildEditFocus(reason == Qt::BacktabFocusReason ? eFocusLast
                                    : reason == Qt::TabFocusReason   ? eFocusFirst
                                                                     : eFocusCurrent);
        return false;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        // The press is consumed after the focus has moved, so the line edit does not put a cursor
        // or a selection into the mask text.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int closest = m_pAngle->FindClosestChildEdit(POINT{at.x(), at.y()});
        if (closest >= 0) m_pAngle->m_nChildEditFocus = closest;
        m_pAngle->SetChildEditFocus(eFocusCurrent);
        return true;
      }
      case QEvent::ContextMenu:
        m_pAngle->SetChildEditFocus(eFocusCurrent);
        return true;
      case QEvent::FontChange:  // the mask's widths changed
        m_pAngle->LayoutFields();
        return false;
      default: return false;
    }
  }

 private:
  CNvxEditValueAngle* m_pAngle;
};

// The fields go first, because their hooks call back into this object. Qt drops a destroyed filter
// from the objects it watches, so the focus filter needs no removal call.
CNvxEditValueAngle::~CNvxEditValueAngle() {
  DestroyAdditionalEditFields();
  delete m_pFocusFilter;
}

void CNvxEditValueAngle::InitializeEdit() {
  CNvxEditValue::InitializeEdit();
  // One filter serves the edit's whole life; installing the same object again on a line edit does
  // not double it.
  if (!m_pFocusFilter) m_pFocusFilter = new FocusFilter(this);
  if (QLineEdit* line = LineEdit()) line->installEventFilter(m_pFocusFilter);
  if (!m_bSecOnly) CreateAdditionalEditFields(static_cast<int>(Unit()));
}

QString CNvxEditValueAngle::Mask() const {
  return m_nMaskId ? platform::text::fromGbk(MaskText(m_nMaskId)) : QString();
}

void CNvxEditValueAngle::SetMaskText() {
  // The mask is decoration and no input. The two guards cover the whole method so that writing it
  // counts neither as a change by the user nor as an edit change, and the lock is lifted just for
  // the setText call.
  CNvxKeepChangedByUserStatus keep(this);
  CNvxIgnoreEditChange ignore(this);
  m_bMaskTextLocked = FALSE;
  if (QLineEdit* line = LineEdit()) line->setText(Mask());
  m_bMaskTextLocked = TRUE;
}

// Gives the x position at which the character after the prefix starts. With a frame of 2 pixels
// and no text margin the origin is 2 + 2 = 4, so a prefix 21 pixels wide ends at 25, and 0
// characters give 4.
int CNvxEditValueAngle::MaskWidthUpTo(int characters) const {
  QLineEdit* line = LineEdit();
  if (!line) return 0;
  // Where the line edit draws its first character: its frame and Qt's fixed margin.
  const int origin = (line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0) + 2 +
                     line->textMargins().left();
  return origin + QFontMetrics(line->font()).horizontalAdvance(Mask().left(characters));
}

BOOL CNvxEditValueAngle::GetChildRect(const CRect& client, CRect& degrees, CRect& minutes, CRect& seconds,
                                      CRect& hemisphere) {
  const UINT id = NvxAngleMaskId(m_eSignType, static_cast<int>(Unit()));
  if (!id) return FALSE;
  // The id has to be stored before the mask is written and measured, since SetMaskText and
  // MaskWidthUpTo both read it through Mask. When no mask exists, the method has already returned
  // with the old id and text untouched.
  m_nMaskId = id;
  SetMaskText();
  return NvxAngleChildRects(m_eSignType, static_cast<int>(Unit()), [this](int p) { return MaskWidthUpTo(p); }, client,
                            degrees, minutes, seconds, hemisphere);
}

int CNvxEditValueAngle::GetMinEditWidth(HFONT font) {
  // Works before the fields exist too: with no mask in use, the id is worked out from the sign
  // type and unit. A null font falls back to the line edit's font, then to Qt's default.
  const UINT id = m_nMaskId ? m_nMaskId : NvxAngleMaskId(m_eSignType, static_cast<int>(Unit()));
  if (!id) return 0;
  const QFontMetrics metrics(font ? font->font : (LineEdit() ? LineEdit()->font() : QFont()));
  return NvxAngleMinEditWidth(m_eSignType, metrics.horizontalAdvance(platform::text::fromGbk(MaskText(id))));
}

int CNvxEditValueAngle::SetupInlineRect(CRect& item, CRect& edit, HFONT font, unsigned long flags) {
  // The right edge is replaced and not merely widened: for a left edge of 100 and a minimum width
  // of 90 it becomes 190, even if the cell reached 250. The base class then lays the edit out in
  // that rectangle.
  item.right = item.left + GetMinEditWidth(font);
  return CNvxEditValue::SetupInlineRect(item, edit, font, flags);
}

// Builds the compound form in a fixed order: mask and rectangles, edit objects, their windows and
// tab order, then ranges and the starting letter. Unit 12 counts its parts in sixtieths, unit 15
// in hundredths; another unit, or no window yet, gives FALSE. Fields already present are taken
// down first, which saves their value in m_dValue. The number fields are left unfilled;
// SplitIntoFields does that.
BOOL CNvxEditValueAngle::CreateAdditionalEditFields(int unit) {
  if ((unit != 12 && unit != 15) || !HasWindow()) return FALSE;
  if (!m_vecChildEdits.empty()) DestroyAdditionalEditFields();
  CRect client;
  GetClientRect(&client);
  CRect rects[4];
  if (!GetChildRect(client, rects[0], rects[1], rects[2], rects[3])) return FALSE;
  FitToLineEdits(rects);
  const DWORD style = WS_CHILD | WS_TABSTOP | ES_RIGHT;

  m_pEditDegrees = new CNvxEditInteger(CNvxEditInteger::eTypeLong, TRUE);
  m_pEditMinutes = new CNvxEditInteger(CNvxEditInteger::eTypeUlong, FALSE);
  m_pEditSeconds = new CNvxEditFloating(CNvxEditFloating::eTypeDouble);
  // Both formats are capped at five decimals, so a setting of 7 acts as 5.
  m_pEditSeconds->SetInputFormat(std::min(m_nSecondsInputDecimals, 5u));
  m_pEditSeconds->SetDisplayFormat(std::min(m_nSecondsDisplayDecimals, 5u));
  CNvxEdit* fields[4] = {m_pEditDegrees, m_pEditMinutes, m_pEditSeconds, nullptr};
  if (IsLetterSign(m_eSignType)) {
    m_pEditHemisphere = new CNvxEditString();
    const bool northSouth = m_eSignType == eSignNorthSouth;
    const CString first = northSouth ? m_strUnitAbbrNorth : m_strUnitAbbrEast;
    const CString second = northSouth ? m_strUnitAbbrSouth : m_strUnitAbbrWest;
    // The list holds the lower case letters followed by the upper case ones, so either can be
    // typed; the conversion set below makes the text upper case. The cast to unsigned char is
    // needed because tolower is undefined for negative char values.
    CString allowed = first + second;
    for (char& c : allowed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    allowed += first + second;
    m_pEditHemisphere->SetAllowedChars(CNvxEdit::eAllowedCustom, &allowed);
    m_pEditHemisphere->SetConversion(CNvxEdit::eConversionUpper);
    fields[3] = m_pEditHemisphere;
  }
  QWidget* before = LineEdit();
  for (int i = 0; i < 4 && fields[i]; ++i) {
    if (!AddAdditionalEditFields(fields[i], i == 3 ? DWORD{WS_CHILD | WS_TABSTOP} : style)) continue;
    fields[i]->MoveWindow(rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height());
    fields[i]->LineEdit()->show();
    // Each field is put behind the one before it, starting from the angle edit's line edit, so Tab
    // runs through degrees, minutes, seconds and hemisphere wherever the edit stands in the
    // dialog.
    QWidget::setTabOrder(before, fields[i]->LineEdit());
    before = fields[i]->LineEdit();
  }
  long minimum = 0, maximum = 0;
  OnRangeDegree(m_eSignType, unit, minimum, maximum);
  m_pEditDegrees->SetRange(minimum, maximum);
  m_pEditMinutes->SetRange(0L, unit == 12 ? 59L : 99L);
  // The upper limits lie just below 60 and 100, because a full count belongs to the next minute.
  // DisplayDmsValue carries seconds that merely round up to it.
  m_pEditSeconds->SetRange(0.0, unit == 12 ? 59.999999999999986 : 99.99999999999997);
  // A letter field starts on the positive side, north or east, so that a sign is defined before a
  // value arrives. The guards keep this from counting as a change.
  if (m_pEditHemisphere) {
    CNvxIgnoreEditChange ignore(this);
    CNvxKeepChangedByUserStatus keep(m_pEditHemisphere);
    m_pEditHemisphere->SetString(m_eSignType == eSignNorthSouth ? m_strUnitAbbrNorth : m_strUnitAbbrEast);
  }
  // From here Tab and clicks belong to the fields; DestroyAdditionalEditFields gives the policy
  // back. The emptiness is recorded last, with the fields in place, so that NoticeFieldEmptiness
  // compares against the finished state.
  LineEdit()->setFocusPolicy(Qt::NoFocus);
  m_bWasEmpty = IsEmpty() != 0;
  return TRUE;
}

// The field joins the list before its window exists. It takes over the read-only mode but may be
// blank whatever the angle edit allows, because a missing value is judged for the angle as a whole
// in NoticeFieldEmptiness.
BOOL CNvxEditValueAngle::AddAdditionalEditFields(CNvxEdit* field, DWORD style) {
  m_vecChildEdits.push_back(field);
  {
    CNvxNotifyEmptyChanged notify(field);
    field->SetReadOnlyMode(GetReadOnlyMode());
    field->SetEmptyAllowed(TRUE);
  }
  if (!field->Create(style, CRect(0, 0, 0, 0), this, static_cast<UINT>(Qv32GetNextFreeDlgItemID(m_hWnd)))) return FALSE;
  field->LineEdit()->setFrame(false);  // the font is the angle edit's, and follows it
  auto* hook = new CNvxSubclassChildEdit(this, field);
  hook->HookWindow(field->GetSafeHwnd());
  m_vecChildHooks.push_back(hook);
  field->SetContainer(GetContainer());
  OnDlgCtrlChildAdded(field->GetSafeHwnd());
  // The qualified call reads the edit's own flag and so passes it on to the new field, without
  // going through an override that might ask the fields.
  field->SetChangedByUser(CNvxEditValue::GetChangedByUser());
  return TRUE;
}

// Takes the fields down and hands their state back to the plain edit. The user flag, the emptiness
// and the value must be read while the fields still stand. The list is cleared before anything is
// destroyed, so a late text change finds it empty and OnFieldChanged returns. Calling it with no
// fields does nothing.
void CNvxEditValueAngle::DestroyAdditionalEditFields() {
  if (m_vecChildEdits.empty() && !m_pEditDegrees) return;
  SetChangedByUser(GetChangedByUser());
  const bool empty = IsEmpty() != 0;
  // GetValue answers in the standard unit while m_dValue holds the number of the display unit,
  // hence the conversion.
  if (HasWindow() && !m_vecChildEdits.empty()) m_dValue = ConvertStdTo(GetValue());
  m_vecChildEdits.clear();
  for (CNvxSubclassChildEdit* hook : m_vecChildHooks) delete hook;
  m_vecChildHooks.clear();
  m_nChildEditFocus = -1;
  CNvxEdit** fields[4] = {reinterpret_cast<CNvxEdit**>(&m_pEditDegrees), reinterpret_cast<CNvxEdit**>(&m_pEditMinutes),
                          reinterpret_cast<CNvxEdit**>(&m_pEditSeconds), reinterpret_cast<CNvxEdit**>(&m_pEditHemisphere)};
  for (CNvxEdit** field : fields) {
    if (!*field) continue;
    if ((*field)->GetSafeHwnd()) (*field)->DestroyWindow();
    delete *field;
    *field = nullptr;
  }
  m_bMaskTextLocked = FALSE;
  m_nMaskId = 0;
  // The edit's own state takes over from the fields.
  m_bEmpty = empty ? TRUE : FALSE;
  if (empty) m_strRawString.clear();
  if (QLineEdit* line = LineEdit()) line->setFocusPolicy(Qt::StrongFocus);
}

// Moves the existing fields and nothing else: mask, values and focus stay. The rectangles are
// measured again because MaskWidthUpTo depends on the line edit's current font.
void CNvxEditValueAngle::LayoutFields() {
  if (m_vecChildEdits.empty()) return;
  CRect client;
  GetClientRect(&client);
  CRect rects[4];
  if (!NvxAngleChildRects(m_eSignType, static_cast<int>(Unit()), [this](int p) { return MaskWidthUpTo(p); }, client,
                          rects[0], rects[1], rects[2], rects[3]))
    return;
  FitToLineEdits(rects);
  CNvxEdit* fields[4] = {m_pEditDegrees, m_pEditMinutes, m_pEditSeconds, m_pEditHemisphere};
  for (int i = 0; i < 4; ++i)
    if (fields[i]) fields[i]->MoveWindow(rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height());
}

// ---- Value of the fields

double CNvxEditValueAngle::ComposeDisplayNumber() {
  // Puts the display number together from the fields; the conversion takes the sign apart from the
  // parts, so those go in without one. For 12, 30 and 15 with the south letter, unit 12 calls
  // Qv32DMS2DMS(-1, 12, 30, 15.0). While a number field is missing the result is 0.
  if (!m_pEditDegrees || !m_pEditMinutes || !m_pEditSeconds) return 0.0;
  const long degrees = m_pEditDegrees->GetLong();
  const unsigned long minutes = m_pEditMinutes->GetUlong();
  const double seconds = m_pEditSeconds->GetRawValue();
  int sign = degrees < 0 ? -1 : 1;
  // Minus zero degrees reads back as the long 0, which has lost its sign. Without this flag, -0
  // degrees 30 minutes would turn positive.
  if (m_pEditDegrees->GetIsNegativeZero()) sign = -1;
  if (m_pEditHemisphere) {
    const CString letter = m_pEditHemisphere->GetRawString();
    if (letter == m_strUnitAbbrSouth || letter == m_strUnitAbbrWest) sign = -1;
  }
  // The parts are passed as int, and long can be wider, so larger numbers stop at INT_MAX instead
  // of wrapping.
  const int whole = static_cast<int>(std::min<long>(std::labs(degrees), INT_MAX));
  const int parts = static_cast<int>(std::min<unsigned long>(minutes, INT_MAX));
  switch (Unit()) {
    case 12: return Qv32DMS2DMS(sign, whole, parts, std::fabs(seconds));
    case 15: return Qv32GCCC2GCCC(sign, whole, parts, std::fabs(seconds));
    default: return 0.0;
  }
}

// The way back from ComposeDisplayNumber: the standard value is turned into the display number,
// then cut into sign and parts by the unit's own routine, which fills them by reference.
void CNvxEditValueAngle::SplitIntoFields(double standard) {
  const double number = ConvertStdTo(standard);
  int sign = 1, degrees = 0, minutes = 0;
  double seconds = 0.0;
  if (Unit() == 12) Qv32DMS2DMS(number, sign, degrees, minutes, seconds, -1);
  else if (Unit() == 15) Qv32GCCC2GCCC(number, sign, degrees, minutes, seconds, -1);
  DisplayDmsValue(sign, degrees, minutes, seconds);
}

void CNvxEditValueAngle::DisplayDmsValue(int sign, int degrees, int minutes, double seconds) {
  if (!m_pEditDegrees || !m_pEditMinutes || !m_pEditSeconds) return;
  if (m_pEditHemisphere && IsLetterSign(m_eSignType)) {
    CNvxKeepChangedByUserStatus keep(m_pEditHemisphere);
    const bool northSouth = m_eSignType == eSignNorthSouth;
    m_pEditHemisphere->SetString(sign < 0 ? (northSouth ? m_strUnitAbbrSouth : m_strUnitAbbrWest)
                                          : (northSouth ? m_strUnitAbbrNorth : m_strUnitAbbrEast));
    // The letter now carries the sign, so the degrees below are written as a positive number;
    // leaving it would express the minus twice.
    sign = 1;
  }
  {
    CNvxKeepChangedByUserStatus keep(m_pEditSeconds);
    // Seconds are written first because their rounded text decides the other two fields. 59.999999
    // with five decimals rounds to 60.00000; the carry then goes into minutes and degrees, and the
    // seconds are set to 0. Writing minutes or degrees earlier would show them without the carry.
    m_pEditSeconds->SetDouble(seconds);
    const CString shown = platform::text::toGbk(m_pEditSeconds->LineEdit()->text().left(260));
    if (!m_bSecOnly && NvxAngleCarryShownSeconds(static_cast<int>(Unit()), shown, degrees, minutes))
      m_pEditSeconds->SetDouble(0.0);
  }
  {
    CNvxKeepChangedByUserStatus keep(m_pEditDegrees);
    // sign * 0 is plain 0, so a value such as -0 degrees 30 minutes needs the negative zero mark,
    // which ComposeDisplayNumber reads again.
    if (degrees == 0 && sign < 0) m_pEditDegrees->SetIsNegativeZero();
    else m_pEditDegrees->SetLong(sign * degrees);
  }
  CNvxKeepChangedByUserStatus keep(m_pEditMinutes);
  m_pEditMinutes->SetUlong(static_cast<unsigned long>(minutes));
}

void CNvxEditValueAngle::ToggleSign() {
  if (m_vecChildEdits.empty() || !m_pEditHemisphere || !m_pEditHemisphere->LineEdit() || !IsLetterSign(m_eSignType))
    return;
  QLineEdit* line = m_pEditHemisphere->LineEdit();
  const CString text = m_pEditHemisphere->GetRawString();
  if (text.empty()) return;
  // Setting new text drops a line edit's selection and moves its cursor, so both are noted first
  // and put back at the end. A text that is neither letter changes to the positive one, east or
  // north.
  const int start = static_cast<int>(line->selectionStart());
  const int length = static_cast<int>(line->selectedText().size());
  const int cursor = line->cursorPosition();
  CString next;
  if (m_eSignType == eSignEastWest) next = text == m_strUnitAbbrEast ? m_strUnitAbbrWest : m_strUnitAbbrEast;
  else next = text == m_strUnitAbbrNorth ? m_strUnitAbbrSouth : m_strUnitAbbrNorth;
  m_pEditHemisphere->SetString(next);
  if (start >= 0 && length > 0) line->setSelection(start, length);
  else line->setCursorPosition(cursor);
}

// ---- Focus and navigation

CNvxEdit* CNvxEditValueAngle::GetChildEditFocus() const {
  if (m_nChildEditFocus < 0 || m_nChildEditFocus >= static_cast<int>(m_vecChildEdits.size())) return nullptr;
  return m_vecChildEdits[static_cast<size_t>(m_nChildEditFocus)];
}

void CNvxEditValueAngle::SetChildEditFocus(eSetChildEditFocus which) {
  if (m_vecChildEdits.empty()) return;
  const int last = static_cast<int>(m_vecChildEdits.size()) - 1;
  if (which == eFocusFirst) m_nChildEditFocus = 0;
  if (which == eFocusLast) m_nChildEditFocus = last;
  const bool tab = Qv32IsKeyDown(VK_TAB) != 0;
  // No valid index means that no field was remembered. With Tab and Shift held the user comes from
  // behind and gets the last field, otherwise the first.
  if (m_nChildEditFocus < 0 || m_nChildEditFocus > last)
    m_nChildEditFocus = tab && Qv32IsKeyDown(VK_SHIFT) ? last : 0;
  CNvxEdit* field = m_vecChildEdits[static_cast<size_t>(m_nChildEditFocus)];
  field->LineEdit()->setFocus(which == eFocusLast ? Qt::BacktabFocusReason
                              : which == eFocusFirst ? Qt::TabFocusReason
                                                     : Qt::OtherFocusReason);
  // A QLineEdit selects its text by itself for the Tab reasons but not for OtherFocusReason, which
  // eFocusCurrent uses. This covers Tab steps made through NextChildEdit and PrevChildEdit.
  if (tab) field->SelectAll();
}

// Compares squared distances to the field centres, so no root is needed. For a point at x 10 and
// centres at x 20 and 60 on the same height, 100 beats 2500. On a tie the earlier field wins, and
// -1 means there was none.
int CNvxEditValueAngle::FindClosestChildEdit(const POINT& point) const {
  int best = -1;
  long long bestDistance = 0;
  for (size_t i = 0; i < m_vecChildEdits.size(); ++i) {
    const QWidget* w = m_vecChildEdits[i]->LineEdit();
    if (!w) continue;
    const QPoint centre = w->geometry().center();
    const long long dx = centre.x() - point.x, dy = centre.y() - point.y;
    const long long distance = dx * dx + dy * dy;
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

BOOL CNvxEditValueAngle::IsChildEdit(CWnd* window) const {
  return window && m_hWnd && window->GetParentHwnd() == m_hWnd;
}

CNvxEdit* CNvxEditValueAngle::GetChildEditFromHwnd(HWND hwnd) const {
  for (CNvxEdit* field : m_vecChildEdits)
    if (field->GetSafeHwnd() == hwnd) return field;
  return nullptr;
}

// Steps inside the angle until the last field, then leaves it: with three fields, index 1 goes to
// 2, and from 2 the focus moves to the next control. The index then becomes -1, so another call
// does nothing until a field has the focus again.
void CNvxEditValueAngle::NextChildEdit() {
  if (m_nChildEditFocus < 0) return;
  if (m_nChildEditFocus + 1 < static_cast<int>(m_vecChildEdits.size())) {
    ++m_nChildEditFocus;
    SetChildEditFocus(eFocusCurrent);
    return;
  }
  FocusNeighbour(m_vecChildEdits.back()->LineEdit(), true);
  m_nChildEditFocus = -1;
}

void CNvxEditValueAngle::PrevChildEdit() {
  if (m_nChildEditFocus < 0) return;
  if (m_nChildEditFocus > 0) {
    --m_nChildEditFocus;
    SetChildEditFocus(eFocusCurrent);
    return;
  }
  // The search starts at the first field, as PrevChildEdit has to leave the whole angle and not
  // enter it from the other end.
  FocusNeighbour(m_vecChildEdits.front()->LineEdit(), false);
  m_nChildEditFocus = -1;
}

void CNvxEditValueAngle::OnFieldFocused(CNvxEdit* field) {
  const auto at = std::find(m_vecChildEdits.begin(), m_vecChildEdits.end(), field);
  if (at != m_vecChildEdits.end()) m_nChildEditFocus = static_cast<int>(at - m_vecChildEdits.begin());
}

// ---- Notices

void CNvxEditValueAngle::NoticeFieldEmptiness(CNvxEdit*) {
  const bool empty = IsEmpty() != 0;
  if (empty == m_bWasEmpty) return;
  // The new state is stored before the checks below, so a change that happens while notices are
  // off is not reported later.
  m_bWasEmpty = empty;
  if (ValidateIgnore() || GetEmptyAllowed()) return;
  if (HWND container = GetContainerHwnd())
    platform::ui::PostMessage(container, WM_NVX_INPUT_CONTROL_EMPTY_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()),
                              empty ? 1 : 0);
}

// Reports a field's change as one of the angle edit: the parent gets the edit's own id and window,
// and need not know the fields. Qt emits textChanged for text set by the program as well as for
// typing, so filling the fields comes through here too.
void CNvxEditValueAngle::OnFieldChanged(CNvxEdit* field) {
  if (m_vecChildEdits.empty()) return;
  NoticeFieldEmptiness(field);
  platform::ui::SendMessage(GetParentHwnd(), WM_COMMAND,
                            MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), kEditChange),
                            reinterpret_cast<LPARAM>(m_hWnd));
}
