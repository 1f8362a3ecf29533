/*
 * Builds a Qt toolbar with pictures painted in code and turns its clicks into WM_COMMAND messages
 * for the owning list box. One entry list sets the order of the buttons, and each button carries
 * its command number, by which it is later found, enabled or queried. Until Create has succeeded,
 * and again after Destroy, enabling or showing does nothing and a query answers FALSE.
 */
#include "Nvx/Dll/controls/NvxListBoxEditToolbar.h"

#include "Nvx/Dll/controls/NvxListBoxEdit.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CNvxListBoxEditToolbar, CObject)

namespace ui = platform::ui;

CNvxListBoxEditToolbar::~CNvxListBoxEditToolbar() {
  Destroy();
  m_pOwner = nullptr;
}

// A 0 stands for a separator. The other entries must keep the order of the pictures in
// ButtonImages, because Create pairs them by counting.
const std::vector<UINT>& CNvxListBoxEditToolbar::Entries() {
  static const std::vector<UINT> entries{CNvxListBoxEdit::kCmdInsert, CNvxListBoxEdit::kCmdDelete, 0,
                                         CNvxListBoxEdit::kCmdMoveUp, CNvxListBoxEdit::kCmdMoveDown};
  return entries;
}

const QImage& CNvxListBoxEditToolbar::ButtonImages() {
  // Painted once on first use and then shared; each picture fills one cell of kImageWidth.
  static const QImage strip = [] {
    QImage image(4 * kImageWidth, kImageHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    // Insert: a sheet with a plus.
    painter.drawRect(1, 1, 8, 9);
    painter.fillRect(8, 5, 5, 1, QColor(0, 128, 0));
    painter.fillRect(10, 3, 1, 5, QColor(0, 128, 0));
    // Delete: a red cross.
    painter.setPen(QPen(QColor(192, 0, 0), 2));
    painter.drawLine(kImageWidth + 3, 2, kImageWidth + 10, 9);
    painter.drawLine(kImageWidth + 10, 2, kImageWidth + 3, 9);
    // Up and down: filled arrows.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // Cells 2 and 3 hold the arrows, so their x values are offsets from these left edges.
    const int up = 2 * kImageWidth, down = 3 * kImageWidth;
    painter.drawPolygon(QPolygon({QPoint(up + 6, 1), QPoint(up + 11, 6), QPoint(up + 1, 6)}));
    painter.fillRect(up + 4, 6, 5, 5, QColor(0, 0, 128));
    painter.drawPolygon(QPolygon({QPoint(down + 6, 10), QPoint(down + 11, 5), QPoint(down + 1, 5)}));
    painter.fillRect(down + 4, 1, 5, 5, QColor(0, 0, 128));
    return image;
  }();
  return strip;
}

BOOL CNvxListBoxEditToolbar::Create(QWidget* parent, HINSTANCE module, UINT controlId) {
  // A second call fails while a bar exists, so buttons are not added twice.
  if (m_pToolBar || !parent || !m_pOwner) return FALSE;
  auto* bar = new QToolBar(parent);
  bar->setIconSize(QSize(kImageWidth, kImageHeight));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setStyleSheet("QToolBar { border: 0px; padding: 0px; spacing: 0px; }");
  ui::SetDlgCtrlID(ui::windowHandle(bar), static_cast<int>(controlId));
  // Counted apart from the entries because a separator has no picture: move up is the fourth entry
  // but uses picture 2.
  int image = 0;
  for (UINT command : Entries()) {
    if (command == 0) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(QIcon(QPixmap::fromImage(ButtonImages().copy(image * kImageWidth, 0, kImageWidth,
                                                                                   kImageHeight))),
                                     QString());
    ++image;
    action->setData(command);
    CString text;
    NvxLoadString(module, command, text);
    // The resource text is GBK and has to be converted for Qt.
    if (!text.empty()) action->setToolTip(platform::text::fromGbk(text));
    CNvxListBoxEdit* owner = m_pOwner;
    // The bar is the connection's context, so the captured owner pointer is no longer used once
    // the bar is gone.
    QObject::connect(action, &QAction::triggered, bar, [owner, command] {
      // Sent, so the command has been carried out when the click handler returns; without a list
      // window the click is dropped.
      if (owner->GetSafeHwnd()) ui::SendMessage(owner->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    });
  }
  bar->adjustSize();
  m_pToolBar = bar;
  return TRUE;
}

void CNvxListBoxEditToolbar::Destroy() {
  // The bar owns its actions and takes them with it; with no bar the delete does nothing.
  delete m_pToolBar.data();
  m_pToolBar = nullptr;
}

QAction* CNvxListBoxEditToolbar::Button(UINT command) const {
  if (!m_pToolBar) return nullptr;
  for (QAction* action : m_pToolBar->actions())
    if (!action->isSeparator() && action->data().toUInt() == command) return action;
  return nullptr;
}

void CNvxListBoxEditToolbar::EnableButton(UINT command, BOOL enable) {
  if (QAction* action = Button(command)) action->setEnabled(enable != FALSE);
}

BOOL CNvxListBoxEditToolbar::IsButtonEnabled(UINT command) const {
  QAction* action = Button(command);
  // An unknown command or a missing bar counts as disabled.
  return action && action->isEnabled() ? TRUE : FALSE;
}

void CNvxListBoxEditToolbar::ShowWindow(bool show) {
  if (m_pToolBar) m_pToolBar->setVisible(show);
}
