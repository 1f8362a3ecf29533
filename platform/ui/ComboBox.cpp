/*
 * Makes a QComboBox answer Win32 CB_ messages and send CBN_ notifications, with text crossing as
 * GBK bytes. CComboBox creates a combo or takes over an existing one, and both ways run
 * InstallComboBoxMessages(), which registers the handlers once and may run again to add owner-draw
 * or sorting. The style bits, the installed mark and the height helper are dynamic properties of
 * the widget, so they stay with the window and not with a wrapper object. Drop-down kinds also get
 * a DropDownFieldHeight, which cuts the window to its field and turns leftover height into list
 * rows.
 */
#include "platform/ui/ComboBox.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/ComboBoxOwnerDraw.h"
#include "platform/ui/OwnerDrawRequest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <QLineEdit>

#include <algorithm>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

const char* kStyleProperty = "terrakComboStyle";
const char* kInstalledProperty = "terrakComboMessages";
const char* kFieldProperty = "terrakComboDropDownField";
constexpr DWORD kWsDisabled = 0x08000000;

QComboBox* comboOf(HWND hwnd) { return qobject_cast<QComboBox*>(platform::ui::widgetFromHandle(hwnd)); }

// A null lParam reads as an empty string.
QString textOf(LPARAM lParam) {
  return lParam ? platform::text::fromGbk(reinterpret_cast<const char*>(lParam)) : QString();
}

bool validIndex(QComboBox* combo, WPARAM index) {
  // The cast to signed turns a WPARAM of -1 into a negative number, so it fails the first test
  // instead of passing as a huge index.
  return static_cast<std::intptr_t>(index) >= 0 && static_cast<std::intptr_t>(index) < combo->count();
}

// Reflected to the combo first; the parent hears it unless the combo answers non-zero.
void notify(QComboBox* combo, WORD code) {
  HWND hwnd = platform::ui::windowHandle(combo);
  // The control's id goes in the low word and the notification code in the high word, as
  // WM_COMMAND carries them.
  const WPARAM wParam = MAKEWPARAM(static_cast<unsigned>(platform::ui::GetDlgCtrlID(hwnd)), code);
  const LPARAM lParam = reinterpret_cast<LPARAM>(hwnd);
  if (platform::ui::SendMessage(hwnd, OCM_COMMAND, wParam, lParam) != 0) return;
  if (HWND parent = platform::ui::GetParent(hwnd)) platform::ui::SendMessage(parent, WM_COMMAND, wParam, lParam);
}

// Windows' exact search: from the entry after start, wrapping, case-insensitive.
LRESULT findExact(QComboBox* combo, WPARAM start, LPARAM lParam) {
  const int count = combo->count();
  if (count == 0) return CB_ERR;
  const QString text = textOf(lParam);
  // A start of -1 or past the end searches from entry 0. With 3 entries and start 2, first is 3
  // and wraps to 0, so the order is 0, 1, 2 and the start entry itself is tried last.
  int first = static_cast<std::intptr_t>(start) < 0 || static_cast<std::intptr_t>(start) >= count
                  ? 0
                  : static_cast<int>(start) + 1;
  for (int n = 0; n < count; ++n) {
    const int at = (first + n) % count;
    if (combo->itemText(at).compare(text, Qt::CaseInsensitive) == 0) return at;
  }
  return CB_ERR;
}

// Must run once per combo: a second run would connect the signals at the end again and send each
// notification twice. The handlers keep the bare combo pointer.
void install(QComboBox* combo) {
  using platform::ui::setMessageHandler;
  HWND hwnd = platform::ui::windowHandle(combo);
  setMessageHandler(hwnd, CB_ADDSTRING, [combo](WPARAM, LPARAM text) -> LRESULT {
    // Each entry starts with item data 0, stored as the same 64-bit type CB_SETITEMDATA writes and
    // CB_GETITEMDATA reads back.
    combo->addItem(textOf(text), QVariant::fromValue<qlonglong>(0));
    return combo->count() - 1;
  });
  setMessageHandler(hwnd, CB_INSERTSTRING, [combo](WPARAM index, LPARAM text) -> LRESULT {
    // A negative index appends. An index equal to the count is allowed too and does the same; only
    // a larger one is refused.
    int at = static_cast<std::intptr_t>(index) < 0 ? combo->count() : static_cast<int>(index);
    if (at > combo->count()) return CB_ERR;
    combo->insertItem(at, textOf(text), QVariant::fromValue<qlonglong>(0));
    return at;
  });
  setMessageHandler(hwnd, CB_DELETESTRING, [combo](WPARAM index, LPARAM) -> LRESULT {
    if (!validIndex(combo, index)) return CB_ERR;
    combo->removeItem(static_cast<int>(index));
    return combo->count();
  });
  setMessageHandler(hwnd, CB_RESETCONTENT, [combo](WPARAM, LPARAM) -> LRESULT {
    combo->clear();
    if (combo->isEditable()) combo->setEditText(QString());
    return 0;
  });
  setMessageHandler(hwnd, CB_GETCOUNT, [combo](WPARAM, LPARAM) -> LRESULT { return combo->count(); });
  setMessageHandler(hwnd, CB_GETCURSEL, [combo](WPARAM, LPARAM) -> LRESULT {
    return combo->currentIndex() < 0 ? static_cast<LRESULT>(CB_ERR) : combo->currentIndex();
  });
  setMessageHandler(hwnd, CB_SETCURSEL, [combo](WPARAM index, LPARAM) -> LRESULT {
    const bool valid = validIndex(combo, index);
    // Keeps the combo's own Qt signals from announcing a selection made by message. An invalid
    // index, -1 included, clears the selection and the edit text and still returns CB_ERR.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(valid ? static_cast<int>(index) : -1);
    if (combo->isEditable()) combo->setEditText(valid ? combo->itemText(static_cast<int>(index)) : QString());
    return valid ? static_cast<LRESULT>(index) : static_cast<LRESULT>(CB_ERR);
  });
  setMessageHandler(hwnd, CB_GETITEMDATA, [combo](WPARAM index, LPARAM) -> LRESULT {
    if (!validIndex(combo, index)) return CB_ERR;
    return static_cast<LRESULT>(combo->itemData(static_cast<int>(index)).toLongLong());
  });
  setMessageHandler(hwnd, CB_SETITEMDATA, [combo](WPARAM index, LPARAM data) -> LRESULT {
    if (!validIndex(combo, index)) return CB_ERR;
    combo->setItemData(static_cast<int>(index), QVariant::fromValue<qlonglong>(data));
    return 1;
  });
  setMessageHandler(hwnd, CB_GETLBTEXTLEN, [combo](WPARAM index, LPARAM) -> LRESULT {
    if (!validIndex(combo, index)) return CB_ERR;
    // Counts GBK bytes, not characters: two Chinese characters give 4. GetLBText() returns the
    // same measure.
    return static_cast<LRESULT>(platform::text::toGbk(combo->itemText(static_cast<int>(index))).size());
  });
  setMessageHandler(hwnd, CB_FINDSTRINGEXACT,
                    [combo](WPARAM start, LPARAM text) -> LRESULT { return findExact(combo, start, text); });
  setMessageHandler(hwnd, CB_GETEDITSEL, [combo](WPARAM, LPARAM) -> LRESULT {
    QLineEdit* edit = combo->lineEdit();
    if (!edit) return CB_ERR;
    // Without a selection, both ends report the cursor position, because QLineEdit gives -1 for a
    // selection that isn't there.
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int end = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
    // Start is in the low word and end in the high word. Going through an unsigned 32-bit value
    // keeps a set top bit from spreading into the upper half of a 64-bit result.
    return static_cast<LRESULT>(static_cast<std::uint32_t>(MAKELPARAM(static_cast<unsigned>(start), static_cast<unsigned>(end))));
  });
  setMessageHandler(hwnd, CB_SETEDITSEL, [combo](WPARAM, LPARAM range) -> LRESULT {
    QLineEdit* edit = combo->lineEdit();
    if (!edit) return CB_ERR;
    // The words are read as signed, so 0xFFFF becomes -1, which stands for the end of the text. In
    // a text of 5 characters, start 1 and end -1 give from 1 and to 5, selecting 4; start 0 and
    // end -1 select everything.
    const int start = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(range)));
    const int end = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(range)));
    const int length = static_cast<int>(edit->text().size());
    const int from = start < 0 ? length : std::min(start, length);
    const int to = end < 0 ? length : std::min(end, length);
    edit->setSelection(from, to - from);
    return TRUE;
  });
  setMessageHandler(hwnd, CB_SHOWDROPDOWN, [combo](WPARAM show, LPARAM) -> LRESULT {
    if (show) combo->showPopup();
    else combo->hidePopup();
    return TRUE;
  });
  setMessageHandler(hwnd, CB_GETDROPPEDSTATE, [combo](WPARAM, LPARAM) -> LRESULT {
    return combo->view() && combo->view()->isVisible() ? TRUE : FALSE;
  });
  // activated comes from the user's choice and not from setCurrentIndex(), so CB_SETCURSEL sends
  // no CBN_SELCHANGE.
  QObject::connect(combo, &QComboBox::activated, combo, [combo](int) { notify(combo, CBN_SELCHANGE); });
  // textEdited likewise leaves out text set by code. Only a line edit that exists at this moment
  // is connected, so a combo must be made editable before its messages are installed.
  if (QLineEdit* edit = combo->lineEdit())
    QObject::connect(edit, &QLineEdit::textEdited, combo, [combo](const QString&) { notify(combo, CBN_EDITCHANGE); });
}

// A drop-down combo box made from a rectangle: as on Windows, the rectangle holds the field
// and its dropped list. The window is the field, as high as its font asks (again after
// every change of font or style); the rest of any height it is given sets the list's rows.
class DropDownFieldHeight : public QObject {
 public:
  // Owned by the combo as its QObject child, so the bare pointer doesn't outlive the widget in
  // use.
  explicit DropDownFieldHeight(QComboBox* combo) : QObject(combo), combo_(combo) {}

  void fit(int requestedHeight) {
    // resize() below can deliver a Resize event, which eventFilter() passes straight back here;
    // the flag ends that inner call.
    if (fitting_) return;
    fitting_ = true;
    const int field = fieldHeight();
    // With a field of 22, a font height of 14 and a requested height of 120, a row is 16 and the
    // list gets (120 - 22 - 2) / 16 = 6 rows.
    const int row = std::max(1, combo_->fontMetrics().height() + 2);
    // A rectangle without room for one row leaves the list its usual length.
    if (requestedHeight - field - 2 >= row) combo_->setMaxVisibleItems((requestedHeight - field - 2) / row);
    if (combo_->height() != field) combo_->resize(combo_->width(), field);
    fitting_ = false;
  }

  // The field's height for the font the combo has now, measured as its size hint is (which
  // is still the old font's while the font change is delivered).
  int fieldHeight() const {
    // Polishing applies the style's and style sheet's settings first, so the font measured is the
    // one the combo will show.
    combo_->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(combo_);
    option.editable = combo_->isEditable();
    // Only the height of the result is used, so the content width is a token 1.
    const QSize content(1, std::max(qCeil(QFontMetricsF(combo_->font()).height()), 14) + 2);
    return std::max(1, combo_->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, combo_).height());
  }

 protected:
  // Any later height given to the combo is treated as a whole rectangle again: fit() takes rows
  // from it and cuts the window back to the field. A resize to exactly the field's height leaves
  // no room for a row, so the row count stays as it was.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == combo_) {
      switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Resize:
          fit(combo_->height());
          break;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QComboBox* combo_;
  bool fitting_ = false;
};

// The list of a drop-down combo drops below the field with the rows requestedHeight leaves
// (see DropDownFieldHeight), now and after every change of the combo's height.
void dropBelowField(QComboBox* combo, int requestedHeight) {
  platform::ui::combo::dropListBelow(combo);
  // The property holds the helper made by the first call. Reusing it keeps a second event filter
  // off the combo, and the static_cast relies on just this type being stored under that name.
  auto* field = static_cast<DropDownFieldHeight*>(combo->property(kFieldProperty).value<QObject*>());
  if (!field) {
    field = new DropDownFieldHeight(combo);
    combo->installEventFilter(field);
    combo->setProperty(kFieldProperty, QVariant::fromValue<QObject*>(field));
  }
  field->fit(requestedHeight);
}

bool isDropDown(DWORD style) {
  // The two low bits are a number, not flags: CBS_DROPDOWNLIST is 3 and contains the bits of
  // CBS_SIMPLE and CBS_DROPDOWN, so the kinds have to be compared whole.
  const DWORD kind = style & 0x3;
  return kind == CBS_DROPDOWN || kind == CBS_DROPDOWNLIST;
}

}  // namespace

// May be called repeatedly for one window. Returns false, changing nothing, when the handle isn't
// a QComboBox.
bool CComboBox::InstallComboBoxMessages(HWND hwnd, DWORD style) {
  QComboBox* combo = comboOf(hwnd);
  if (!combo) return false;
  if (!combo->property(kStyleProperty).isValid()) {
    // A caller that gives no kind, as SubclassWindow() does, gets it from whether the combo can be
    // edited.
    if ((style & 0x3) == 0) style |= combo->isEditable() ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    // The disabled bit is left out because it would go stale; GetStyle() asks the widget for it
    // each time.
    combo->setProperty(kStyleProperty, static_cast<qulonglong>(style & ~kWsDisabled));
  }
  // A later install may add the owner-draw and sorting kinds (a subclassing control's).
  const DWORD extras = style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE | CBS_SORT | CBS_HASSTRINGS);
  // The kind recorded first stays. Later styles are only OR-ed in, so an install with style 0
  // takes nothing away.
  const auto known = static_cast<DWORD>(combo->property(kStyleProperty).toULongLong());
  combo->setProperty(kStyleProperty, static_cast<qulonglong>(known | extras));
  if (!combo->property(kInstalledProperty).toBool()) {
    combo->setProperty(kInstalledProperty, true);
    install(combo);
    platform::ui::combo::installMeasures(combo);
  }
  const DWORD now = known | extras;
  if (now & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) platform::ui::combo::installOwnerDraw(combo, now);
  if (now & CBS_SORT) platform::ui::combo::installSorting(combo);
  // However the combo was made, its list drops below the field with the rows its height
  // leaves (a combo already cut to its field keeps the list's usual length).
  if (isDropDown(now)) dropBelowField(combo, combo->height());
  return true;
}

bool CComboBox::DropListBelowField(HWND hwnd) {
  QComboBox* combo = comboOf(hwnd);
  if (!combo) return false;
  dropBelowField(combo, combo->height());
  return true;
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!parent || !parent->widget() || m_hWnd) return FALSE;
  auto* combo = new QComboBox(parent->widget());
  const DWORD kind = style & 0x3;
  // Has to come before InstallComboBoxMessages(), which connects CBN_EDITCHANGE to the line edit,
  // and a combo has one only while it is editable.
  combo->setEditable(kind == CBS_SIMPLE || kind == CBS_DROPDOWN);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setEnabled((style & kWsDisabled) == 0);
  InstallComboBoxMessages(platform::ui::windowHandle(combo), kind == 0 ? (style | CBS_SIMPLE) : style);
  if (!attachNew(combo, style, rect, id)) return FALSE;
  // A simple combo box shows its list always: its rectangle is all its own. A drop-down's
  // list drops below the field with the rows the rectangle leaves, as on Windows (a style's
  // menu-like popup would show every entry, wherever the selection puts it).
  if (isDropDown(kind)) dropBelowField(combo, rect.bottom - rect.top);
  SendMessage(WM_CREATE);
  // Looked at again because a WM_CREATE handler may have let go of the window.
  return m_hWnd != nullptr;
}

BOOL CComboBox::SubclassWindow(HWND hwnd) {
  // The type is tested first, so a handle of another kind is refused before CWnd attaches to it.
  if (!comboOf(hwnd) || !CWnd::SubclassWindow(hwnd)) return FALSE;
  InstallComboBoxMessages(hwnd, 0);
  return TRUE;
}

BOOL CComboBox::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(platform::ui::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

DWORD CComboBox::GetStyle() const {
  QComboBox* combo = comboOf(m_hWnd);
  if (!combo) return 0;
  // The stored bits hold the kind and extras; enabled and visible are added from the widget's
  // present state.
  auto style = static_cast<DWORD>(combo->property(kStyleProperty).toULongLong());
  if (!combo->isEnabled()) style |= kWsDisabled;
  if (combo->isVisible()) style |= WS_VISIBLE;
  return style;
}

int CComboBox::GetLBText(int index, std::string& text) const {
  // Cleared before the checks, so a failed call leaves an empty string and not the caller's old
  // text.
  text.clear();
  QComboBox* combo = comboOf(m_hWnd);
  if (!combo || index < 0 || index >= combo->count()) return CB_ERR;
  text = platform::text::toGbk(combo->itemText(index));
  return static_cast<int>(text.size());
}

std::string CComboBox::GetWindowText() const {
  QComboBox* combo = comboOf(m_hWnd);
  if (!combo) return std::string();
  return platform::text::toGbk(combo->isEditable() ? combo->currentText()
                                                    : (combo->currentIndex() < 0 ? QString() : combo->currentText()));
}

void CComboBox::SetWindowText(const std::string& text) {
  QComboBox* combo = comboOf(m_hWnd);
  // Does nothing for a combo without an edit field; its selection isn't moved to a matching entry
  // either.
  if (combo && combo->isEditable()) {
    const QSignalBlocker quiet(combo);
    combo->setEditText(platform::text::fromGbk(text));
  }
}

HWND CComboBox::GetListHwnd() const {
  QComboBox* combo = comboOf(m_hWnd);
  return combo ? platform::ui::windowHandle(combo->view()) : nullptr;
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(MEASUREITEMSTRUCT*) {}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An answered owner-draw request stops here with TRUE; other messages go on to CWnd.
  if (platform::ui::answerOwnerDrawRequest(*this, message, lParam)) return TRUE;
  return CWnd::WindowProc(message, wParam, lParam);
}
