/*
 * Runs a QLineEdit as a filtered text edit with trimming, undo records, state colours and length
 * checks. Create, SubclassDlgItem and SubclassWindow attach the widget, then call BindWindow and
 * InitializeEdit in that order. From then on an event filter brings keys, typed text, clicks and
 * menu requests to the handlers here, while textChanged leads to OnEditChanged, which copies the
 * text into m_strRawString. That string is the value: losing the focus cleans it, and
 * ShowInputValue or ShowDisplayValue writes it back under a guard that keeps the write from
 * counting as a change by the user.
 */
#include "Nvx/Dll/controls/NvxEdit.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/controls/NvxEditCompanions.h"
#include "Nvx/Dll/controls/NvxEditFormats.h"
#include "maker/qv32220/Qv32Windows.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxEdit, CWnd)

BOOL CNvxEdit::m_bTrimLeftDefault = FALSE;
// The constructor copies both defaults into the object, so changing them affects edits constructed
// later, not existing ones.
BOOL CNvxEdit::m_bTrimRightDefault = FALSE;

// Takes the line edit's keys, characters, clicks and context menu before Qt does, and
// follows its text changes (EN_CHANGE).
class CNvxEdit::EventFilter : public QObject {
 public:
  explicit EventFilter(CNvxEdit* edit) : m_edit(edit) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return m_edit->HandleEvent(watched, event); }

 private:
  CNvxEdit* m_edit;
};

namespace {

namespace ui = platform::ui;

QString fromGbk(const CString& text) { return platform::text::fromGbk(text); }
CString toGbk(const QString& text) { return platform::text::toGbk(text); }

bool isBlank(QChar c) { return c.isSpace(); }

}  // namespace

CNvxEdit::CNvxEdit()
    : m_hMenuInstance(NvxGetNvxResourceHandle()),
      m_bTrimLeft(m_bTrimLeftDefault),
      m_bTrimRight(m_bTrimRightDefault),
      m_pUndoRedoItemClass(RUNTIME_CLASS(CNvxEditUndoRedoItem)),
      m_lastItems(CString(), kLastItemsCount) {
  // The profile file holds the last items until SetLastItemsIniFile names another.
  m_lastItems.IniFile(NvxGetProfilePath());
}

// Deleting the filter also takes it off the line edit and ends the textChanged connection, whose
// context object it is, so neither calls into the edit afterwards.
CNvxEdit::~CNvxEdit() {
  delete m_pCurrentUndoRedoItem;
  delete m_pEditButton;
  delete m_pSpin;
  delete m_pEventFilter;
}

QLineEdit* CNvxEdit::LineEdit() const { return qobject_cast<QLineEdit*>(widget()); }

BOOL CNvxEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return Create(style, rect, parent ? parent->widget() : nullptr, id);
}

BOOL CNvxEdit::Create(DWORD style, const RECT& rect, QWidget* parent, UINT id) {
  auto* line = new QLineEdit(parent);
  if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
  if (style & ES_READONLY) line->setReadOnly(true);
  if (style & ES_RIGHT) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (style & WS_DISABLED) line->setEnabled(false);
  // WS_VISIBLE is held back and the widget shown at the end, once its colours, limits and
  // read-only state are in place.
  if (!attachNew(line, style & ~WS_VISIBLE, rect, id)) return FALSE;
  BindWindow();
  InitializeEdit();
  if (style & WS_VISIBLE) line->show();
  return TRUE;
}

BOOL CNvxEdit::SubclassDlgItem(UINT id, CWnd* parent) { return SubclassDlgItem(id, parent ? parent->widget() : nullptr); }

BOOL CNvxEdit::SubclassDlgItem(UINT id, QWidget* parent) {
  const HWND item = parent ? ui::GetDlgItem(ui::windowHandle(parent), static_cast<int>(id)) : nullptr;
  // The type is checked before subclassing because BindWindow and InitializeEdit use LineEdit()
  // without a null test.
  if (!qobject_cast<QLineEdit*>(ui::widgetFromHandle(item)) || !CWnd::SubclassWindow(item)) return FALSE;
  BindWindow();
  InitializeEdit();
  return TRUE;
}

BOOL CNvxEdit::SubclassWindow(HWND hwnd) {
  if (!qobject_cast<QLineEdit*>(ui::widgetFromHandle(hwnd)) || !CWnd::SubclassWindow(hwnd)) return FALSE;
  BindWindow();
  InitializeEdit();
  // InitializeEdit clears m_strRawString, so the text already in the window has to be read after
  // it.
  m_strRawString = WindowText();
  m_bEmpty = m_strRawString.empty();
  return TRUE;
}

// The companions, the filter and the connection go first, while LineEdit() can still find the
// widget. The filter object itself is kept, and BindWindow uses it again if another window is
// attached.
HWND CNvxEdit::UnsubclassWindow() {
  DeleteSpinButton();
  DeleteEditButton();
  if (QLineEdit* line = LineEdit()) {
    line->removeEventFilter(m_pEventFilter);
    QObject::disconnect(line, nullptr, m_pEventFilter, nullptr);
  }
  return CWnd::UnsubclassWindow();
}

void CNvxEdit::BindWindow() {
  QLineEdit* line = LineEdit();
  if (!m_pEventFilter) m_pEventFilter = new EventFilter(this);
  line->installEventFilter(m_pEventFilter);
  // A click gives the focus through OnMouseDown, after the clicked position is known.
  line->setFocusPolicy(Qt::TabFocus);
  line->setContextMenuPolicy(Qt::DefaultContextMenu);
  // textChanged also fires for setText, not just for typing, which is why OnEditChanged asks
  // IgnoreEditChanged first.
  QObject::connect(line, &QLineEdit::textChanged, m_pEventFilter, [this] { OnEditChanged(static_cast<UINT>(GetDlgCtrlID())); });
}

// Brings the object in line with its new window: value, read-only mode, parent kind, colours,
// length limit, undo record and last-items section. Needs an attached QLineEdit.
void CNvxEdit::InitializeEdit() {
  m_strRawString.clear();
  SetChangedByUser(FALSE);
  HookControl();
  const HWND parentHwnd = GetParentHwnd();
  QWidget* parent = ui::widgetFromHandle(parentHwnd);
  CWnd* parentWnd = CWnd::FromHandlePermanent(parentHwnd);
  m_bParentIsDialog = dynamic_cast<ui::Dialog*>(parent) || dynamic_cast<ui::PropertyPage*>(parent);
  m_bParentIsFormView = FALSE;
  m_bParentIsEdit = dynamic_cast<CNvxEdit*>(parentWnd) != nullptr;
  QLineEdit* line = LineEdit();
  // A line edit that is already read-only passes that state on to the control's own mode, which
  // the colour and focus code reads.
  if (line->isReadOnly()) SetReadOnlyMode(TRUE);
  if (m_pEditButton && m_pEditButton->widget()) m_pEditButton->widget()->setEnabled(!GetReadOnlyMode());
  if (m_pSpin && m_pSpin->widget()) m_pSpin->widget()->setEnabled(!GetReadOnlyMode());
  m_bPassword = line->echoMode() != QLineEdit::Normal;
  PrepareColors();
  LimitTextValue();
  delete m_pCurrentUndoRedoItem;
  // The record is made from a runtime class so that another record type can be set. With no class,
  // or one whose object is not a CNvxEditUndoRedoItem, a plain record takes its place, so the
  // pointer is set from here on.
  CObject* record = m_pUndoRedoItemClass ? m_pUndoRedoItemClass->CreateObject() : nullptr;
  m_pCurrentUndoRedoItem = dynamic_cast<CNvxEditUndoRedoItem*>(record);
  if (!m_pCurrentUndoRedoItem) {
    delete record;
    m_pCurrentUndoRedoItem = new CNvxEditUndoRedoItem;
  }
  // A section set earlier is kept. Otherwise it is built from the class names and the control id:
  // a parent of class CSomeDialog and id 1001 give "CSomeDialog::CNvxEdit::1001", and without a
  // parent object the first part is left out.
  if (m_strLastItemsSection.empty()) {
    // The parent's class: the dialog object itself, else the object tied to its window.
    const CObject* parentObject = dynamic_cast<const CObject*>(parent);
    if (!parentObject) parentObject = parentWnd;
    CString section;
    if (parentObject) section = CString(parentObject->GetRuntimeClass()->m_lpszClassName) + "::";
    section += CString(GetRuntimeClass()->m_lpszClassName) + "::" + std::to_string(GetDlgCtrlID());
    m_strLastItemsSection = section;
  }
  m_lastItems.Section(m_strLastItemsSection);
  m_lastItems.Entry("Doc_");
  m_bFirstFocus = TRUE;
}

// Refused while a window is attached, since nothing here updates the widget.
int CNvxEdit::ResetAttributes() {
  if (HasWindow()) return FALSE;
  if (!CNvxInputControl::ResetAttributes()) return FALSE;
  // 0xFFFFFFFF marks a colour as not set, and ApplyColors then keeps the palette's own. The same
  // value in m_nMaxChars below means no limit.
  m_crText = m_crTextReadOnly = m_crTextDisabled = 0xFFFFFFFF;
  m_crBk = m_crBkReadOnly = m_crBkDisabled = 0xFFFFFFFF;
  m_eConversion = eConversionNone;
  m_eAllowedChars = eAllowedAll;
  m_strAllowedChars.clear();
  m_strNotAllowedChars.clear();
  m_nMinChars = 0;
  m_nMaxChars = 0xFFFFFFFF;
  m_bTrimLeft = m_bTrimRight = FALSE;
  m_bWrapRange = TRUE;
  m_strDisplayFormat.clear();
  delete m_pCurrentUndoRedoItem;
  m_pCurrentUndoRedoItem = nullptr;
  m_strRawString.clear();
  m_bEmpty = TRUE;
  m_bFirstFocus = TRUE;
  m_bPassword = FALSE;
  delete m_pEditButton;
  m_pEditButton = nullptr;
  delete m_pSpin;
  m_pSpin = nullptr;
  return TRUE;
}

int CNvxEdit::SetupInlineRect(CRect& item, CRect& edit, HFONT font, unsigned long) {
  long height = 0, width = 0, lineHeight = 0;
  GetInlineDimensions(height, width, lineHeight, font, "AaBbCc_GgJjXZQ");
  const long moveUp = GetInlineMoveUp(item.Height(), height);
  item.top -= moveUp;
  item.bottom = item.top + height;
  // Keeps a narrow cell usable: with a height of 20, a cell 60 wide gets an edit 100 wide. Both
  // rectangles are changed, the cell's as well as the edit's.
  if (item.Width() < 5 * height) item.right = item.left + 5 * height;
  edit = item;
  return TRUE;
}

int CNvxEdit::CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) {
  return CreateInline(style, rect, parent ? parent->widget() : nullptr, id, font);
}

int CNvxEdit::CreateInline(unsigned long style, const CRect& rect, QWidget* parent, unsigned int id, HFONT font) {
  if (HasWindow()) DestroyWindow();
  if (!Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, rect, parent, id)) return FALSE;
  if (font) LineEdit()->setFont(font->font);
  IsInline(TRUE);
  return TRUE;
}

void CNvxEdit::UnhookControl() {
  DeleteSpinButton();
  DeleteEditButton();
  CNvxInputControl::UnhookControl();
}

// Works on a cleaned copy, so the stored value is untouched. With either trim flag on, a value of
// three blanks counts as empty, although m_bEmpty, set from the raw text, is FALSE.
int CNvxEdit::IsEmpty() {
  CString cleaned = m_strRawString;
  TrimString(cleaned, TRUE);
  return cleaned.empty();
}

void CNvxEdit::Empty() {
  CNvxNotifyEmptyChanged notify(this);
  SetChangedByUser(FALSE);
  m_strRawString.clear();
  m_bEmpty = TRUE;
  // Without this guard, clearing the window text would reach OnEditChanged and set the
  // changed-by-user flag that was just reset.
  CNvxIgnoreEditChange ignore(this);
  SetWindowText(CString());
}

// Keeps the control's mode, the line edit and the companion buttons in step. The colours come last
// because ApplyColors picks them by the new mode.
int CNvxEdit::SetReadOnlyMode(int readOnly) {
  CNvxInputControl::SetReadOnlyMode(readOnly);
  if (QLineEdit* line = LineEdit(); line && line->isReadOnly() != (readOnly != 0)) line->setReadOnly(readOnly != 0);
  if (m_pEditButton && m_pEditButton->widget()) m_pEditButton->widget()->setEnabled(!readOnly);
  if (m_pSpin && m_pSpin->widget()) m_pSpin->widget()->setEnabled(!readOnly);
  ApplyColors();
  return TRUE;
}

void CNvxEdit::SetLastItemsIniFile(const CString& file) {
  m_strLastItemsIniFile = file;
  // An empty name goes back to the profile file, while m_strLastItemsIniFile keeps the name as
  // given.
  m_lastItems.IniFile(file.empty() ? NvxGetProfilePath() : file);
}

void CNvxEdit::SetLastItemsSection(const CString& section) {
  m_strLastItemsSection = section;
  m_lastItems.Section(section);
}

void CNvxEdit::GetMenu(HINSTANCE& module, UINT& id) const {
  module = m_hMenuInstance;
  id = m_nMenuID;
}

void CNvxEdit::SetMenu(HINSTANCE module, UINT id) {
  m_hMenuInstance = module;
  m_nMenuID = id;
}

BOOL CNvxEdit::SetDisplayFormat(HINSTANCE module, UINT id) {
  CString format;
  NvxLoadString(module, id, format);
  return SetDisplayFormat(format);
}

BOOL CNvxEdit::SetDisplayFormat(const CString& format) {
  m_strDisplayFormat = format;
  return TRUE;
}

void CNvxEdit::SetAllowedChars(eAllowedChars allowed, CString* chars) {
  m_eAllowedChars = allowed;
  // A null pointer leaves the earlier character list as it is.
  if (chars) m_strAllowedChars = *chars;
}

void CNvxEdit::SetMaxChars(UINT count) {
  m_nMaxChars = count;
  // Without a window the count is just stored, and InitializeEdit applies it later.
  if (HasWindow()) LimitTextValue();
}

// ---- Text, filtering, cleaning

CString CNvxEdit::WindowText() const {
  QLineEdit* line = LineEdit();
  return line ? toGbk(line->text()) : CString();
}

void CNvxEdit::SetWindowText(const CString& text) {
  if (QLineEdit* line = LineEdit()) line->setText(fromGbk(text));
}

// Counts UTF-16 units, not GBK bytes: two Chinese characters take four bytes in the string but
// count as 2.
int CNvxEdit::CharCount(const CString& text) const { return static_cast<int>(fromGbk(text).size()); }

void CNvxEdit::GetSel(int& start, int& end) const {
  start = end = 0;
  QLineEdit* line = LineEdit();
  if (!line) return;
  if (line->hasSelectedText()) {
    start = line->selectionStart();
    end = line->selectionEnd();
  } else {
    start = end = line->cursorPosition();
  }
}

void CNvxEdit::SetSel(int start, int end) {
  QLineEdit* line = LineEdit();
  if (!line) return;
  const int length = static_cast<int>(line->text().size());
  // A negative end stands for the end of the text, so SetSel(0, -1) selects everything.
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, length);
  line->setSelection(start, end - start);
}

void CNvxEdit::LimitText(UINT count) {
  // Zero or a count above 32767 becomes 32767, so the unlimited 0xFFFFFFFF ends up there too.
  // setMaxLength cuts text that is already longer, so the limit has to suit the text on show.
  if (QLineEdit* line = LineEdit()) line->setMaxLength(count == 0 || count > 32767 ? 32767 : static_cast<int>(count));
}

void CNvxEdit::LimitTextValue() {
  // The same test as in ShowValue; the two must agree, or the limit of one form would be applied
  // to the text of the other.
  if (m_strDisplayFormat.empty() || (ControlOrChildHasFocus() && !GetReadOnlyMode()))
    LimitTextInputValue();
  else
    LimitTextDisplayValue();
}

// Display text may be longer than the input allows, so m_nMaxChars is not applied to it.
void CNvxEdit::LimitTextDisplayValue() { LimitText(0); }

void CNvxEdit::LimitTextInputValue() { LimitText(m_nMaxChars); }

void CNvxEdit::Convert(CString& text) const {
  // The case change goes through Unicode because the second byte of a GBK character can look like
  // an ASCII letter.
  if (m_eConversion == eConversionUpper) text = toGbk(fromGbk(text).toUpper());
  if (m_eConversion == eConversionLower) text = toGbk(fromGbk(text).toLower());
}

BOOL CNvxEdit::CharAllowed(const QString& character) const {
  if (character.isEmpty()) return FALSE;
  // A character the edit's text cannot hold is never taken.
  if (!platform::text::toGbkStrict(character)) return FALSE;
  // The refused characters are checked before the allowed class, so a character in both is
  // refused.
  if (!m_strNotAllowedChars.empty() && fromGbk(m_strNotAllowedChars).contains(character)) return FALSE;
  const QChar first = character.front();
  switch (m_eAllowedChars) {
    case eAllowedAlpha: return first.isLetter();
    // Takes the ASCII digits 0 to 9 alone. The letter tests around it use Unicode classes, so
    // Chinese characters pass them.
    case eAllowedDigits: return character.size() == 1 && first >= '0' && first <= '9';
    case eAllowedAlphaNum: return first.isLetterOrNumber();
    case eAllowedCustom: return fromGbk(m_strAllowedChars).contains(character);
    default: return TRUE;
  }
}

void CNvxEdit::RemoveNotAllowedChars(CString& text) const {
  const QString in = fromGbk(text);
  // With every character allowed, a text that GBK holds whole is kept whole: asking for each
  // character alone made a long text (the names of thousands of files) a matter of seconds.
  if (m_eAllowedChars == eAllowedAll && m_strNotAllowedChars.empty())
    if (std::optional<std::string> whole = platform::text::toGbkStrict(in)) {
      text = std::move(*whole);
      return;
    }
  QString kept;
  for (qsizetype i = 0; i < in.size();) {
    // A surrogate pair is tested and kept as one character; half of it could not be converted to
    // GBK.
    const qsizetype width = in[i].isHighSurrogate() && i + 1 < in.size() ? 2 : 1;
    const QString character = in.mid(i, width);
    if (CharAllowed(character)) kept += character;
    i += width;
  }
  text = toGbk(kept);
}

// Case conversion and filtering run in any case; the trim argument governs the blanks alone.
// Returns whether the text changed, which OnKillFocus uses to decide on rewriting the window.
BOOL CNvxEdit::TrimString(CString& text, BOOL trim) const {
  const CString before = text;
  Convert(text);
  RemoveNotAllowedChars(text);
  // Trimming comes last so that blanks laid bare by the filter go too: with '#' refused and both
  // flags on, "# ab " becomes " ab " and then "ab".
  if (trim && (m_bTrimLeft || m_bTrimRight)) {
    QString q = fromGbk(text);
    qsizetype first = 0, last = q.size();
    if (m_bTrimLeft)
      while (first < last && isBlank(q[first])) ++first;
    if (m_bTrimRight)
      while (last > first && isBlank(q[last - 1])) --last;
    text = toGbk(q.mid(first, last - first));
  }
  return text != before;
}

// The write still reaches OnEditChanged, which takes the text over; the flag just skips the undo
// step. It can be reset right away because setText emits its signal before returning.
void CNvxEdit::InternalSetWindowTextNoTrimNoUndoRedo(const CString& text) {
  m_bNoUndoRedo = TRUE;
  SetWindowText(text);
  m_bNoUndoRedo = FALSE;
}

void CNvxEdit::OnEditChanged(UINT) {
  if (IgnoreEditChanged()) return;
  CNvxNotifyEmptyChanged notify(this);
  m_strRawString = WindowText();
  m_bEmpty = m_strRawString.empty();
  SetChangedByUser(TRUE);
  if (!m_bNoUndoRedo) AddPreviousToUndoRedo();
  // Refilled after AddPreviousToUndoRedo, so that during that call the record still holds the
  // state from before this change.
  if (m_pCurrentUndoRedoItem) FillUndoRedoItemWithCurrent(m_pCurrentUndoRedoItem);
}

// ---- Display and input forms

void CNvxEdit::ShowValue() {
  // The input form is shown when there is no display format or while an editable control has the
  // focus. A read-only control with a format keeps its display form even when focused.
  if (m_strDisplayFormat.empty() || (ControlOrChildHasFocus() && !GetReadOnlyMode()))
    ShowInputValue();
  else
    ShowDisplayValue();
}

void CNvxEdit::ShowDisplayValue() {
  // Without the guard the text written here would come back through OnEditChanged as a change by
  // the user.
  CNvxIgnoreEditChange ignore(this);
  SetWindowText(m_strRawString);
}

void CNvxEdit::ShowInputValue() {
  CNvxIgnoreEditChange ignore(this);
  SetWindowText(m_strRawString);
}

BOOL CNvxEdit::ControlOrChildHasFocus() const {
  QWidget* own = widget();
  QWidget* focus = QApplication::focusWidget();
  // Focus on a widget inside the edit counts as the edit's own, so moving to it does not switch
  // the text to its display form.
  return own && focus && (focus == own || own->isAncestorOf(focus));
}

void CNvxEdit::Beep() { NvxMessageBeep(kNvxSimpleBeep); }

// ---- Colours

void CNvxEdit::SetColorText(COLORREF color) { m_crText = color; if (HasWindow()) PrepareColors(); }
// With a window the new colour shows at once; before that it is stored, and InitializeEdit
// prepares the colours. The other colour setters work the same way.
void CNvxEdit::SetColorTextReadOnly(COLORREF color) { m_crTextReadOnly = color; if (HasWindow()) PrepareColors(); }
void CNvxEdit::SetColorTextDisabled(COLORREF color) { m_crTextDisabled = color; if (HasWindow()) PrepareColors(); }
void CNvxEdit::SetColorBk(COLORREF color) { m_crBk = color; if (HasWindow()) PrepareColors(); }
void CNvxEdit::SetColorBkReadOnly(COLORREF color) { m_crBkReadOnly = color; if (HasWindow()) PrepareColors(); }
void CNvxEdit::SetColorBkDisabled(COLORREF color) { m_crBkDisabled = color; if (HasWindow()) PrepareColors(); }

void CNvxEdit::PrepareColors() {
  // A text colour set without a background gets the system background for that state, so the pair
  // does not depend on the parent's palette. The filled-in value stays in the member.
  if (m_crText != 0xFFFFFFFF && m_crBk == 0xFFFFFFFF) m_crBk = ui::GetSysColor(COLOR_WINDOW);
  if (m_crTextReadOnly != 0xFFFFFFFF && m_crBkReadOnly == 0xFFFFFFFF) m_crBkReadOnly = ui::GetSysColor(COLOR_BTNFACE);
  if (m_crTextDisabled != 0xFFFFFFFF && m_crBkDisabled == 0xFFFFFFFF) m_crBkDisabled = ui::GetSysColor(COLOR_BTNFACE);
  ApplyColors();
}

void CNvxEdit::ApplyColors() {
  QLineEdit* line = LineEdit();
  if (!line) return;
  COLORREF text = m_crText, back = m_crBk;
  // Disabled is tested before read-only, so a control in both states takes the disabled colours.
  if (!line->isEnabled()) {
    text = m_crTextDisabled;
    back = m_crBkDisabled;
  } else if (GetReadOnlyMode()) {
    text = m_crTextReadOnly;
    back = m_crBkReadOnly;
  }
  // Starts again from the parent's palette, not the line edit's, so colours of the previous state
  // do not linger when the new state has none set.
  QPalette palette = line->parentWidget() ? line->parentWidget()->palette() : QPalette();
  auto toQColor = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
  if (text != 0xFFFFFFFF) palette.setColor(QPalette::Text, toQColor(text));
  if (back != 0xFFFFFFFF) palette.setColor(QPalette::Base, toQColor(back));
  line->setPalette(palette);
}

// ---- Validation

CNvxInputControl::eState CNvxEdit::InternalValidate(const CString& text, CString* message) {
  if (message) message->clear();
  // Empty text is judged by GetEmptyAllowed alone, before the minimum: with m_nMinChars at 3 and
  // empty allowed, "" is valid but "ab" is not.
  if (text.empty()) return GetEmptyAllowed() ? eStateValid : eStateEmpty;
  const UINT length = static_cast<UINT>(CharCount(text));
  if (length < m_nMinChars) {
    if (message) {
      CString format;
      NvxLoadString(NvxGetNvxResourceHandle(), 26077, format);
      *message = NvxEditCountMessage(format, static_cast<long>(length), static_cast<long>(m_nMinChars));
    }
    return eStateInvalid;
  }
  // With the default of 0xFFFFFFFF this test cannot succeed.
  if (length > m_nMaxChars) {
    if (message) {
      CString format;
      NvxLoadString(NvxGetNvxResourceHandle(), 26078, format);
      *message = NvxEditCountMessage(format, static_cast<long>(length), static_cast<long>(m_nMaxChars));
    }
    return eStateInvalid;
  }
  return eStateValid;
}

// ---- Window messages and Qt events

LRESULT CNvxEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS: {
      // The base class handles the message first, and the edit's own reaction follows. Focus loss,
      // showing and sizing keep the same order.
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      OnSetFocus();
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      OnKillFocus();
      return result;
    }
    case WM_SHOWWINDOW: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      OnShowWindow(static_cast<BOOL>(wParam));
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      LayoutCompanions();
      return result;
    }
    case WM_COMMAND:
      if (OnCommand(LOWORD(wParam))) return 0;
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_DESTROY:
      // The companions' windows go with the edit's, but their objects stay until the destructor or
      // another delete.
      if (m_pEditButton) m_pEditButton->DestroyWindow();
      if (m_pSpin) m_pSpin->DestroyWindow();
      return CWnd::WindowProc(message, wParam, lParam);
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

// Returning true keeps the event from the line edit, false lets Qt handle it as usual.
bool CNvxEdit::HandleEvent(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // Every key with Ctrl is the edit's own: no shortcut of the window takes it.
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() & Qt::ControlModifier) event->accept();
      return false;
    }
    case QEvent::KeyPress: return OnKeyDown(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
      // Text from an input method enters once it is committed, and through OnChar, so it meets the
      // same filter and length check as typed keys.
      const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
      if (!text.isEmpty()) OnChar(text);
      return true;
    }
    case QEvent::ContextMenu: {
      auto* menu = static_cast<QContextMenuEvent*>(event);
      // A menu opened from the keyboard has no useful mouse position, so it opens at the centre of
      // the edit.
      const QPoint global = menu->reason() == QContextMenuEvent::Keyboard
                                ? LineEdit()->mapToGlobal(LineEdit()->rect().center())
                                : menu->globalPos();
      OnContextMenu(CPoint(global.x(), global.y()));
      return true;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      OnMouseDown(watched, event);
      return true;
    default: return false;
  }
}

// Handles the editing keys and passes printable text to OnChar. What returns false goes on to Qt,
// such as Tab, Enter or the left and right arrows.
bool CNvxEdit::OnKeyDown(QKeyEvent* key) {
  const bool ctrl = Qv32IsKeyDown(VK_CONTROL) || (key->modifiers() & Qt::ControlModifier);
  const bool shift = Qv32IsKeyDown(VK_SHIFT) || (key->modifiers() & Qt::ShiftModifier);
  switch (key->key()) {
    case Qt::Key_Z: if (ctrl) { Undo(); return true; } break;
    case Qt::Key_Y: if (ctrl) { Redo(); return true; } break;
    case Qt::Key_X: if (ctrl) { Cut(); return true; } break;
    case Qt::Key_C: if (ctrl) { Copy(); return true; } break;
    case Qt::Key_V: if (ctrl) { Paste(); return true; } break;
    case Qt::Key_A: if (ctrl) { SelectAll(); return true; } break;
    case Qt::Key_Insert: if (shift) { Paste(); return true; } break;
    case Qt::Key_Delete:
      // The key is used up even when nothing can be deleted, so Qt does not delete on its own and
      // bypass this class.
      if (CanDelete()) Delete(); else Beep();
      return true;
    case Qt::Key_Backspace:
      if (CanBackspace()) Backspace(); else Beep();
      return true;
    case Qt::Key_Up:
      // Without a spin button the edit steps by itself, Up with a negative delta and Down with a
      // positive one. With one, the key is passed on.
      if (m_pSpin) return false;
      DispatchSpinDeltapos(TRUE, -m_nSpinDelta);
      return true;
    case Qt::Key_Down:
      if (m_pSpin) return false;
      DispatchSpinDeltapos(FALSE, m_nSpinDelta);
      return true;
    default: break;
  }
  const QString text = key->text();
  // Control characters (Ctrl+letter, Tab, Enter, Escape) are never inserted.
  if (ctrl || text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F) return false;
  OnChar(text);
  return true;
}

// Inserts character by character and stops at the first one refused: with digits only, "12a4"
// leaves "12", beeps and drops the rest.
void CNvxEdit::OnChar(const QString& text) {
  QLineEdit* line = LineEdit();
  if (!line || line->isReadOnly()) return;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QString character = text.mid(i, width);
    i += width;
    if (character.front().unicode() < 0x20) continue;
    // Converted before the checks, so the filter judges the character that would really be
    // inserted.
    if (m_eConversion == eConversionUpper) character = character.toUpper();
    if (m_eConversion == eConversionLower) character = character.toLower();
    if (!CharAllowed(character)) {
      Beep();
      return;
    }
    // Selected text will be replaced, so it does not count: with a limit of 5 and five characters
    // present, two of them selected, one more gives 5 - 2 + 1 = 4 and passes; with no selection, 6
    // is refused.
    const int selected = static_cast<int>(line->selectedText().size());
    if (m_nMaxChars != 0xFFFFFFFF && line->text().size() - selected + character.size() > static_cast<qsizetype>(m_nMaxChars)) {
      Beep();
      return;
    }
    line->insert(character);
  }
}

void CNvxEdit::OnSetFocus() {
  if (!m_strDisplayFormat.empty()) {
    if (!GetReadOnlyMode()) {
      LimitTextInputValue();
      ShowInputValue();
    } else {
      LimitTextDisplayValue();
      ShowDisplayValue();
    }
  }
  // Tab still being down is the sign that the focus came from the keyboard.
  const bool tabDown = Qv32IsKeyDown(VK_TAB) != 0;
  if (!m_strDisplayFormat.empty() && m_bClickPending) {
    // The click was measured in the display text, which the input text may have replaced above, so
    // the position is converted before the caret is set.
    ConvertDisplayToInputPos(m_nClickPos);
    SetSel(m_nClickPos, m_nClickPos);
  } else if (!m_strDisplayFormat.empty()) {
    if (tabDown || (IsInline() && m_bFirstFocus)) SetSel(0, -1);
  } else if (m_bParentIsDialog && (tabDown || (IsInline() && m_bFirstFocus))) {
    // Without a display format everything is selected just in a dialog or property page, on Tab or
    // on the first focus of an in-place edit.
    SetSel(0, -1);
  }
  m_bFirstFocus = FALSE;
}

void CNvxEdit::OnKillFocus() {
  if (!HasWindow() || IgnoreKillFocusAction()) return;
  CNvxNotifyEmptyChanged notify(this);
  // The window is rewritten only if cleaning changed the value, which spares a needless text
  // change.
  if (TrimString(m_strRawString, TRUE)) InternalSetWindowTextNoTrimNoUndoRedo(m_strRawString);
  // Comes after the cleaning, so the last items are taken from the trimmed and filtered value.
  AddCurrentToLastItems();
  if (!m_strDisplayFormat.empty()) {
    // The limit is lifted before the display text is written; otherwise a text longer than
    // m_nMaxChars would be cut.
    LimitTextDisplayValue();
    ShowDisplayValue();
  } else {
    LimitTextInputValue();
    ShowInputValue();
  }
}

void CNvxEdit::OnMouseDown(QObject* watched, QEvent* event) {
  QLineEdit* line = LineEdit();
  auto* mouse = static_cast<QMouseEvent*>(event);
  // Measured before the focus is set, because gaining the focus can swap the display text for the
  // input text, where the same pixel falls on another character.
  m_nClickPos = line->cursorPositionAt(mouse->position().toPoint());
  // Tells OnSetFocus, which runs inside setFocus below, to place the caret by the click instead of
  // selecting everything.
  m_bClickPending = TRUE;
  if (!line->hasFocus()) line->setFocus(Qt::MouseFocusReason);
  // The line edit's own press handling (drag selection starts there).
  watched->event(event);
  m_bClickPending = FALSE;
  // Puts the caret back at m_nClickPos, which OnSetFocus may have converted, since the press
  // handling has just placed it by the mouse position.
  SetSel(m_nClickPos, m_nClickPos);
}

void CNvxEdit::OnContextMenu(CPoint point) {
  QLineEdit* line = LineEdit();
  // The focus comes first, so an editable control is already in its input form when the menu
  // opens.
  if (!line->hasFocus()) line->setFocus(Qt::OtherFocusReason);
  ContextMenu(this, point);
}
