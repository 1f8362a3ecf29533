/*
 * Turns a dialog template into Qt child widgets of a given area. NvxCreateDlgTemplateControls has
 * the template read into a layout, picks the font and measures its base units, then makes a widget
 * for each item from its window class and style bits. Item rectangles and the dialog size are
 * scaled by the same base units, so text and positions stay in proportion. The reading ends before
 * the first widget is made, and the widgets belong to the area as their parent.
 */
#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr DWORD kVisible = 0x10000000;
constexpr DWORD kDisabled = 0x08000000;
constexpr DWORD kTabStop = 0x00010000;
constexpr DWORD kSetFont = DS_SETFONT;

// The predefined window classes by ordinal.
enum class Kind { Button, Edit, Static, ListBox, ScrollBar, ComboBox, ListView, TreeView, UpDown, Trackbar,
                  DateTime, IpAddress, Progress, Tab, Other };

// A class given by text is lowercased first, so the table's names must stay in lower case to
// match. An unlisted class or ordinal becomes Other, which still gets a placeholder widget.
Kind kindOf(const NVX_DLG_NAME& name) {
  if (name.isOrdinal) {
    switch (name.ordinal) {
      case 0x80: return Kind::Button;
      case 0x81: return Kind::Edit;
      case 0x82: return Kind::Static;
      case 0x83: return Kind::ListBox;
      case 0x84: return Kind::ScrollBar;
      case 0x85: return Kind::ComboBox;
      default: return Kind::Other;
    }
  }
  const QString text = QString::fromStdU16String(name.text).toLower();
  static const struct {
    const char* name;
    Kind kind;
  } kClasses[] = {
      {"button", Kind::Button},          {"edit", Kind::Edit},
      {"static", Kind::Static},          {"listbox", Kind::ListBox},
      {"scrollbar", Kind::ScrollBar},    {"combobox", Kind::ComboBox},
      {"comboboxex32", Kind::ComboBox},  {"syslistview32", Kind::ListView},
      {"systreeview32", Kind::TreeView}, {"msctls_updown32", Kind::UpDown},
      {"msctls_trackbar32", Kind::Trackbar}, {"sysdatetimepick32", Kind::DateTime},
      {"sysipaddress32", Kind::IpAddress},   {"msctls_progress32", Kind::Progress},
      {"systabcontrol32", Kind::Tab},
  };
  for (const auto& c : kClasses)
    if (text == QLatin1String(c.name)) return c.kind;
  return Kind::Other;
}

QString textOf(const NVX_DLG_NAME& name) {
  // A doubled ampersand is parked as \x01 while the single mnemonic marks are removed, then comes
  // back as one: "Save && E&xit" becomes "Save & Exit". An ordinal title has no text and gives an
  // empty string.
  return name.isOrdinal ? QString() : QString::fromStdU16String(name.text).replace(QLatin1String("&&"), QLatin1String("\x01"))
                                          .remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QWidget* buttonOf(const NVX_DLG_ITEM& item, QWidget* parent) {
  const QString text = textOf(item.title);
  // The low four bits are one number, the button type, not separate flags: 0x03 is a check box
  // although it contains the bit of 0x01, the default push button. Types without a case become
  // push buttons.
  switch (item.style & 0x0F) {
    case 0x02: case 0x03: case 0x05: case 0x06: {  // check boxes, three-state too
      auto* box = new QCheckBox(text, parent);
      box->setTristate((item.style & 0x0F) == 0x05 || (item.style & 0x0F) == 0x06);
      return box;
    }
    case 0x04: case 0x09: return new QRadioButton(text, parent);
    case 0x07: return new QGroupBox(text, parent);
    default: {
      auto* button = new QPushButton(text, parent);
      // Qt makes push buttons in a QDialog auto-default, which would let the focused one take
      // Enter; with that off, only type 0x01 is marked default.
      button->setAutoDefault(false);
      button->setDefault((item.style & 0x0F) == 0x01);
      return button;
    }
  }
}

QWidget* widgetOf(const NVX_DLG_ITEM& item, QWidget* parent) {
  const QString text = textOf(item.title);
  switch (kindOf(item.windowClass)) {
    case Kind::Button: return buttonOf(item, parent);
    case Kind::Edit: {
      if (item.style & 0x0004) {  // ES_MULTILINE
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setReadOnly(item.style & 0x0800);
        return edit;
      }
      auto* edit = new QLineEdit(text, parent);
      edit->setReadOnly(item.style & 0x0800);
      if (item.style & 0x0020) edit->setEchoMode(QLineEdit::Password);
      return edit;
    }
    case Kind::Static: return new QLabel(text, parent);
    case Kind::ListBox: return new QListWidget(parent);
    case Kind::ScrollBar: return new QScrollBar(item.style & 0x1 ? Qt::Vertical : Qt::Horizontal, parent);
    case Kind::ComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable((item.style & 0x3) != 0x3);  // all but CBS_DROPDOWNLIST take typing
      return combo;
    }
    case Kind::ListView: {
      auto* list = new QTreeWidget(parent);
      list->setRootIsDecorated(false);
      return list;
    }
    case Kind::TreeView: return new QTreeWidget(parent);
    case Kind::UpDown: return new QSpinBox(parent);
    case Kind::Trackbar: return new QSlider(Qt::Horizontal, parent);
    case Kind::DateTime: return new QDateTimeEdit(parent);
    case Kind::IpAddress: {
      auto* edit = new QLineEdit(parent);
      edit->setInputMask(QStringLiteral("000.000.000.000;_"));
      return edit;
    }
    case Kind::Progress: return new QProgressBar(parent);
    case Kind::Tab: return new QTabBar(parent);
    case Kind::Other: break;
  }
  // A class of the program's own: an empty window holding its place and id.
  return new QWidget(parent);
}

int mulDiv(int value, int numerator, int denominator) {
  // The product is taken in 64 bits so that it cannot overflow, and half the divisor is added away
  // from zero: 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 gives -11. The divisor must be positive;
  // the callers pass 4 and 8.
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

QFont fontOf(const NVX_DLG_LAYOUT& layout, const QFont& fallback) {
  if (!layout.hasFont) return fallback;
  QFont font(fallback);
  const QString face = QString::fromStdU16String(layout.face);
  // "MS Shell Dlg" names the system's dialog font, which here is the application font.
  if (!face.isEmpty() && !face.startsWith(QLatin1String("MS Shell Dlg"), Qt::CaseInsensitive)) font.setFamily(face);
  // A size or weight outside its range leaves the fallback's in place, so a weight of 0 changes
  // nothing; italic is set either way.
  if (layout.pointSize > 0 && layout.pointSize < 0x8000) font.setPointSize(layout.pointSize);
  if (layout.weight >= 1 && layout.weight <= 1000) font.setWeight(static_cast<QFont::Weight>(layout.weight));
  font.setItalic(layout.italic != 0);
  return font;
}

}  // namespace

QSize NvxDialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The mean width of the 52 letters, rounded in two integer steps: 338 pixels give 13, then (13 +
  // 1) / 2 = 7.
  return QSize((width / 26 + 1) / 2, metrics.height());
}

QRect NvxMapDialogRect(const QRect& dialogUnits, const QSize& baseUnits) {
  // Width and height are scaled on their own, not from scaled corners, so equal controls stay
  // equal wherever they stand. With base units 7 by 13, 50 by 14 units become 88 by 23 pixels.
  return QRect(mulDiv(dialogUnits.x(), baseUnits.width(), 4), mulDiv(dialogUnits.y(), baseUnits.height(), 8),
               mulDiv(dialogUnits.width(), baseUnits.width(), 4), mulDiv(dialogUnits.height(), baseUnits.height(), 8));
}

BOOL NvxCreateDlgTemplateControls(const DLGTEMPLATE* dialogTemplate, DWORD length, QWidget* area,
                                  platform::ui::ControlMap& controls, NVX_DLG_FORM* form) {
  NVX_DLG_LAYOUT layout;
  if (!area || !CNvxDlgTemplate::ReadTemplate(dialogTemplate, length, layout)) return FALSE;
  const QFont font = fontOf(layout, area->font());
  const QSize units = NvxDialogBaseUnits(font);
  // The children inherit this font, the one the units were measured with; with another, their text
  // might not fit the computed rectangles.
  if (layout.style & kSetFont) area->setFont(font);
  for (const NVX_DLG_ITEM& item : layout.items) {
    QWidget* widget = widgetOf(item, area);
    QRect place = NvxMapDialogRect(QRect(item.x, item.y, item.cx, item.cy), units);
    widget->setGeometry(place);
    // A combo box's template height includes its list: its window becomes its field and the
    // rest of the height its list's rows, a simple one's too, so that no list leaves the
    // rectangle for the controls below it.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) CComboBox::DropListBelowField(platform::ui::windowHandle(combo));
    widget->setEnabled(!(item.style & kDisabled));
    // Without the tab stop bit, Tab passes the control over but a click still focuses it. Push
    // buttons keep Qt's own policy.
    if (!(item.style & kTabStop) && !qobject_cast<QPushButton*>(widget)) widget->setFocusPolicy(Qt::ClickFocus);
    // The explicit hide keeps a control hidden when the area is shown later; a visible one appears
    // together with the area.
    widget->setVisible(item.style & kVisible);
    // Both are -1, 16 and 32 bits wide; several controls may carry it, so it cannot name one
    // widget.
    const bool anonymous = item.id == 0xFFFF || item.id == 0xFFFFFFFF;
    if (!anonymous) controls.add(static_cast<int>(item.id), widget);
  }
  const QSize size = NvxMapDialogRect(QRect(0, 0, layout.cx, layout.cy), units).size();
  // A smaller area grows to this size at once, while a larger one keeps its own.
  area->setMinimumSize(size);
  if (form) {
    form->caption = QString::fromStdU16String(layout.title.isOrdinal ? std::u16string() : layout.title.text);
    form->font = font;
    form->baseUnits = units;
    form->size = size;
    form->style = layout.style;
    form->helpId = layout.helpId;
  }
  return TRUE;
}
