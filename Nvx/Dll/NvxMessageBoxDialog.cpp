/*
 * Builds, measures and runs one message box. OnInitDialog works in a fixed order: it drops unused
 * buttons, sets or removes the icon, measures the button row and the text, resizes the dialog and
 * then places the buttons, and later steps read the geometry that earlier ones left behind.
 * m_buttons, filled first, tells those steps which buttons exist and in what order. A button click
 * or a cancel ends the dialog with an answer code, which ShowMessageBox returns. The message is
 * painted by paintEvent; the template's text control only supplies its position and starting
 * height.
 */
#include "Nvx/Dll/NvxMessageBoxDialog.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxMessageBoxLayout.h"
#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"
#include "platform/text/qt/QtText.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

constexpr WORD kButtonClicked = 0;  // BN_CLICKED

// A template button missing from this list would be neither removed when unused nor recognised
// when clicked.
constexpr UINT kAllButtons[] = {IDC_NVX_MB_YES,      IDC_NVX_MB_YESALL,   IDC_NVX_MB_NO,     IDC_NVX_MB_NOALL,
                                IDC_NVX_MB_HELP,     IDC_NVX_MB_CANCEL,   IDC_NVX_MB_RETRY,  IDC_NVX_MB_IGNORE,
                                IDC_NVX_MB_IGNOREALL, IDC_NVX_MB_TRYAGAIN, IDC_NVX_MB_CONTINUE, IDC_NVX_MB_OK,
                                IDC_NVX_MB_OKALL,    IDC_NVX_MB_ABORT};

// The icon resources and the style pictures standing for them.
struct IconPicture {
  int icon;
  UINT resource;
  QStyle::StandardPixmap picture;
};
constexpr IconPicture kIcons[] = {{0x40, 26233, QStyle::SP_MessageBoxInformation},
                                  {0x30, 26234, QStyle::SP_MessageBoxWarning},
                                  {0x10, 26235, QStyle::SP_MessageBoxCritical},
                                  {0x20, 26236, QStyle::SP_MessageBoxQuestion}};

QPixmap iconPixmap(int icon, int size) {
  for (const IconPicture& p : kIcons) {
    if (p.icon != icon) continue;
    HINSTANCE module = NvxGetNvxResourceHandle();
    if (!module) return {};
    // On first use the style's picture is rendered at 32 by 32, packed as PNG and stored under the
    // icon's resource id; later calls find it there and skip this step.
    if (!module->findResource(platform::ui::ResourceType::Icon, p.resource)) {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      QApplication::style()->standardIcon(p.picture).pixmap(32, 32).save(&buffer, "PNG");
      module->addResource(platform::ui::ResourceType::Icon, p.resource,
                          std::vector<std::uint8_t>(png.begin(), png.end()));
    }
    const std::vector<std::uint8_t>* bytes = module->findResource(platform::ui::ResourceType::Icon, p.resource);
    QPixmap pixmap;
    pixmap.loadFromData(bytes->data(), static_cast<uint>(bytes->size()), "PNG");
    return pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return {};
}

}  // namespace

UINT NvxMessageBoxIconResource(int icon) {
  for (const IconPicture& p : kIcons)
    if (p.icon == icon) return p.resource;
  return 0;
}

// The form is computed twice because the base class needs the template number before any member
// can be set. m_nType receives the type without its flag and icon bits.
CNvxMessageBoxDialog::CNvxMessageBoxDialog(QWidget* pParent, const CString& text, const CString& caption, UINT type,
                                           int nDefaultAnswer, BOOL bOfferCheckBox)
    : CNvxDialog(NvxMessageBoxForm(type).nTemplate, pParent),
      m_strText(text),
      m_strCaption(caption),
      m_nDefaultAnswer(nDefaultAnswer),
      m_bOfferCheckBox(bOfferCheckBox) {
  const NVX_MB_FORM form = NvxMessageBoxForm(type);
  m_nType = form.type;
  m_bToAll = form.bToAll;
  m_bHelp = form.bHelp;
  m_nIcon = form.nIcon;
  m_nTemplate = form.nTemplate;
  m_nMargin = CNvxDialogMetrics::Margin();
  m_nHalfMargin = m_nMargin / 2;
  // ShowMessageDialog creates the box as a local object and still reads the check box state after
  // it closes, so the box must not delete itself.
  AutoDelete(FALSE);
}

CNvxMessageBoxDialog::~CNvxMessageBoxDialog() = default;

int CNvxMessageBoxDialog::ShowMessageBox() {
  // A QPointer turns null if its widget is destroyed while the dialog runs, so a dead window is
  // not grabbed again. Without an earlier holder, a grab left over afterwards is released.
  QPointer<QWidget> capture = QWidget::mouseGrabber();
  const int result = DoModal(NvxGetNvxResourceHandle());
  if (capture) {
    capture->grabMouse();
  } else if (QWidget* grabber = QWidget::mouseGrabber()) {
    grabber->releaseMouse();
  }
  return result;
}

BOOL CNvxMessageBoxDialog::CreateModeless(QWidget* parent) {
  return Create(NvxGetNvxResourceHandle(), parent);
}

BOOL CNvxMessageBoxDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == kButtonClicked &&
      std::find(std::begin(kAllButtons), std::end(kAllButtons), id) != std::end(kAllButtons)) {
    EndDialog(NvxMessageBoxResultOfButton(id));
    return TRUE;
  }
  return CNvxDialog::OnCommand(wParam, lParam);
}

void CNvxMessageBoxDialog::RemoveItem(UINT id) {
  QWidget* item = Item(id);
  // The entry leaves the control map before the delete, so the map does not keep a pointer to a
  // destroyed widget. An id without a widget does no harm, since deleting null does nothing.
  Controls().remove(static_cast<int>(id));
  delete item;
}

QRect CNvxMessageBoxDialog::WorkArea() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

void CNvxMessageBoxDialog::HideButtonsCheckCancelID() {
  NVX_MB_FORM form;
  // Rebuilt from the stored members; these three fields are the only ones NvxMessageBoxButtons
  // reads.
  form.type = m_nType, form.bToAll = m_bToAll, form.nTemplate = m_nTemplate;
  const NVX_MB_BUTTONS buttons = NvxMessageBoxButtons(form);
  m_buttons.clear();
  for (UINT id : kAllButtons) {
    if (!Item(id)) continue;
    if (std::find(buttons.visible.begin(), buttons.visible.end(), id) == buttons.visible.end()) RemoveItem(id);
  }
  // Kept in the order of buttons.visible, which is the order on screen from left to right, and not
  // in that of kAllButtons.
  for (UINT id : buttons.visible)
    if (Item(id)) m_buttons.push_back(id);
  if (!m_bOfferCheckBox) RemoveItem(IDC_NVX_MB_DONOTPROMPT);
  m_nCancelResult = buttons.nCancelResult;
}

void CNvxMessageBoxDialog::SetOrDestroyIcon() {
  QWidget* icon = Item(IDC_NVX_MB_ICON);
  if (!icon) return;
  if (m_nIcon != -1) {
    if (auto* label = qobject_cast<QLabel*>(icon)) label->setPixmap(iconPixmap(m_nIcon, icon->height()));
    return;
  }
  // Without an icon the text moves to the icon's left edge. This has to happen before the text is
  // measured, because the dialog width includes the text's left position.
  const int left = icon->x();
  RemoveItem(IDC_NVX_MB_ICON);
  if (QWidget* text = Item(IDC_NVX_MB_TEXT)) text->move(left, text->y());
}

int CNvxMessageBoxDialog::CalcMinWidthButtonRow() const {
  const QWidget* check = Item(IDC_NVX_MB_DONOTPROMPT);
  // The width of the first button stands for all of them; RightArrangePushButtons later gives them
  // all that button's size.
  const QWidget* first = m_buttons.empty() ? nullptr : Item(m_buttons.front());
  return NvxMessageBoxButtonRowWidth(m_nMargin, m_bOfferCheckBox && check, check ? check->width() : 0,
                                     first ? first->width() : 0, static_cast<int>(m_buttons.size()));
}

int CNvxMessageBoxDialog::CalcMinWidthTextRowAndDialogMinHeight(int nMinWidth, int& nHeight) {
  const QWidget* text = Item(IDC_NVX_MB_TEXT);
  const QFontMetrics metrics(font());
  const QString message = platform::text::fromGbk(m_strText);
  NVX_MB_TEXT_INPUT in;
  in.minWidth = nMinWidth;
  in.height = height();
  in.textLeft = text ? text->x() : 0;
  in.clientWidth = width();
  in.margin = m_nMargin;
  in.lineHeight = metrics.size(0, QStringLiteral("AaBbQqjJ")).height();
  in.maxTextWidth = NvxMessageBoxMaxTextWidth(WorkArea());
  // The height is practically unlimited so that only the width shapes the text; halving INT_MAX
  // leaves room for sums of edges.
  const QRect area(0, 0, in.maxTextWidth, INT_MAX / 2);
  // Wrapping at words can leave one long word wider than the area. The second measurement may
  // break inside a word and serves that case.
  in.measured = metrics.boundingRect(area, Qt::TextWordWrap, message).size();
  in.measuredAtMax = metrics.boundingRect(area, Qt::TextWrapAnywhere, message).size();
  const NVX_MB_TEXT_ROW row = NvxMessageBoxTextRow(in);
  m_bWrapAnywhere = row.wrapAnywhere;
  nHeight = row.height;
  return row.width;
}

void CNvxMessageBoxDialog::SizeDialog(int nWidth, int nHeight) {
  // Taken before setGeometry changes height(); afterwards the difference would be lost. The
  // buttons and the check box move down by it, and the text area grows by it.
  const int dy = nHeight - height();
  QRect reference = WorkArea();
  if (QWidget* parent = parentWidget()) reference = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
  setGeometry(NvxMessageBoxPlace(reference, WorkArea(), nWidth, nHeight));
  if (QWidget* text = Item(IDC_NVX_MB_TEXT)) {
    m_textRect = QRect(text->x(), text->y(), nWidth - m_nMargin - text->x(), text->height() + dy);
    // The control takes the new rectangle but is hidden, because paintEvent draws the message
    // there instead.
    text->setGeometry(m_textRect);
    text->hide();
  }
  std::vector<UINT> moved = m_buttons;
  if (m_bOfferCheckBox) moved.push_back(IDC_NVX_MB_DONOTPROMPT);
  for (UINT id : moved)
    if (QWidget* item = Item(id)) item->move(item->x(), item->y() + dy);
  update();
}

void CNvxMessageBoxDialog::RightArrangePushButtons() {
  if (m_buttons.empty()) return;
  // This relies on SizeDialog having run: width() must be final and the button already moved to
  // its new y.
  const QWidget* first = Item(m_buttons.front());
  if (!first) return;
  const std::vector<QRect> places = NvxMessageBoxArrangeButtons(width(), m_nMargin, first->y(), first->size(),
                                                                static_cast<int>(m_buttons.size()));
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    if (QWidget* button = Item(m_buttons[i])) button->setGeometry(places[i]);
}

bool CNvxMessageBoxDialog::OnInitDialog() {
  CNvxDialog::OnInitDialog();
  // The dialog sizes itself; the template's size is only where it starts.
  setMinimumSize(0, 0);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  if (auto* check = qobject_cast<QCheckBox*>(Item(IDC_NVX_MB_DONOTPROMPT)))
    connect(check, &QCheckBox::toggled, this, [this](bool checked) { OnDoNotPromptInFuture(checked); });
  HideButtonsCheckCancelID();
  SetOrDestroyIcon();
  const int row = CalcMinWidthButtonRow();
  int height = 0;
  const int textRow = CalcMinWidthTextRowAndDialogMinHeight(row, height);
  // The button row sets the least width, and a wider text row widens the box.
  SizeDialog(std::max(textRow, row), height);
  RightArrangePushButtons();
  setWindowTitle(platform::text::fromGbk(m_strCaption));
  if (m_nIcon != -1) NvxMessageBeep(static_cast<UINT>(m_nIcon));
  const int id = ReturnValueToButtonID(m_nDefaultAnswer);
  // A default answer whose button is not shown leaves the focus to the normal handling. Returning
  // false follows the Windows convention that the focus has already been set.
  if (id != -1 && std::find(m_buttons.begin(), m_buttons.end(), static_cast<UINT>(id)) != m_buttons.end()) {
    if (auto* button = qobject_cast<QPushButton*>(Item(static_cast<UINT>(id)))) {
      button->setDefault(true);
      button->setFocus();
      return false;
    }
  }
  return true;
}

// Enter presses the default button; a box without OK never answers OK.
void CNvxMessageBoxDialog::OnOK() {}

// Cancelling gives the answer that suits the button set, for example 7 (No) in a Yes/No box that
// has no Cancel button.
void CNvxMessageBoxDialog::OnCancel() { EndDialog(m_nCancelResult); }

void CNvxMessageBoxDialog::OnDoNotPromptInFuture(bool checked) { m_bDoNotPromptUser = checked ? TRUE : FALSE; }

void CNvxMessageBoxDialog::paintEvent(QPaintEvent* event) {
  CNvxDialog::paintEvent(event);
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  // Font and wrap mode must match those used for measuring, or the text may not fit the rectangle
  // computed for it.
  painter.drawText(m_textRect, m_bWrapAnywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap,
                   platform::text::fromGbk(m_strText));
}
