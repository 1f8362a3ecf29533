/*
 * Builds a small QToolBar from a toolbar resource and an image strip made in code, and puts it in
 * place of a placeholder control. The public ExchangeDlgItem forms find the placeholder; the
 * protected one deletes it and calls Create, which registers the resources, reads them back
 * through CNvxToolbarBmp and adds an action for each command id. Clicks go to the owner as
 * WM_COMMAND, so SetOwner has to come before Create. The bar sits in a QPointer, which turns null
 * if Qt deletes the bar together with its parent.
 */
#include "Nvx/Dll/shell/NvxSelectFilenameToolbar.h"

#include "Nvx/Dll/NvxToolbarBmp.h"
#include "Nvx/Dll/views/NvxFormViewBase.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include <functional>
#include <vector>

IMPLEMENT_DYNCREATE(CNvxSelectFilenameToolbar, CObject)

namespace {

// The order matters: Create pairs the ids with the strip's images from left to right, so a change
// here needs the same change in StripBytes.
constexpr UINT kCommands[] = {56122, 56123, 56124, 56125};
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
const QColor kBackground(192, 192, 192);  // light grey, the strip's mask colour

// Version 1, 16 x 15 images, four buttons, no separator.
std::vector<std::uint8_t> ToolbarBytes() {
  std::vector<std::uint8_t> bytes;
  // Low byte first: 56122 (0xDB3A) is stored as 3A DB.
  const auto word = [&](unsigned value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  };
  word(1);
  word(kImageWidth);
  word(kImageHeight);
  word(4);
  for (UINT id : kCommands) word(id);
  return bytes;
}

void DrawFolder(QPainter& p, int x) {
  p.setPen(QColor(128, 128, 0));
  p.setBrush(QColor(255, 255, 0));
  p.drawRect(x + 1, 5, 12, 8);
  p.drawRect(x + 1, 3, 5, 2);
}

// The strip: back arrow (cyan), folder with an arrow up, folder with a spark, a window
// with a dark blue title over a grid of icons.
std::vector<std::uint8_t> StripBytes() {
  QImage image(4 * kImageWidth, kImageHeight, QImage::Format_RGB32);
  // The fill has to equal the mask colour Create passes to CreateImageList; otherwise the area
  // around each drawing would not be masked out.
  image.fill(kBackground);
  {
    // The inner block ends the painter before the image is saved.
    QPainter p(&image);
    p.setPen(QColor(0, 128, 128));
    p.setBrush(QColor(0, 255, 255));
    p.drawPolygon(QPolygon({QPoint(2, 7), QPoint(7, 2), QPoint(7, 5), QPoint(13, 5), QPoint(13, 9), QPoint(7, 9),
                            QPoint(7, 12)}));
    DrawFolder(p, 16);
    p.setPen(Qt::black);
    p.drawLine(16 + 7, 11, 16 + 7, 6);
    p.drawLine(16 + 5, 8, 16 + 7, 6);
    p.drawLine(16 + 9, 8, 16 + 7, 6);
    DrawFolder(p, 32);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(32 + 12, 0, 32 + 12, 4);
    p.drawLine(32 + 10, 2, 32 + 14, 2);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(48 + 1, 1, 13, 12);
    p.fillRect(48 + 2, 2, 12, 3, QColor(0, 0, 128));
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column) p.fillRect(48 + 3 + column * 4, 7 + row * 3, 2, 2, QColor(0, 0, 128));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

CNvxSelectFilenameToolbar::~CNvxSelectFilenameToolbar() {
  // Destroy is virtual, but called from here it runs this class's version, not an override.
  Destroy();
  m_pOwner = nullptr;
}

BOOL CNvxSelectFilenameToolbar::RegisterResources() {
  HINSTANCE module = NvxGetNvxResourceHandle();
  if (!module) return FALSE;
  // A resource already present under the id is kept, so repeated calls add nothing and a module
  // can bring its own toolbar or strip.
  if (!module->findResource(platform::ui::ResourceType::Toolbar, kToolbarId))
    module->addResource(platform::ui::ResourceType::Toolbar, kToolbarId, ToolbarBytes());
  if (!module->findResource(platform::ui::ResourceType::Bitmap, kToolbarId))
    module->addResource(platform::ui::ResourceType::Bitmap, kToolbarId, StripBytes());
  return TRUE;
}

QAction* CNvxSelectFilenameToolbar::ButtonOf(UINT commandId) const {
  if (!m_pToolBarCtrl) return nullptr;
  // A separator carries no command data and would read as 0, so it is skipped to keep a search for
  // 0 from finding it.
  for (QAction* action : m_pToolBarCtrl->actions())
    if (!action->isSeparator() && action->data().toUInt() == commandId) return action;
  return nullptr;
}

void CNvxSelectFilenameToolbar::EnableButton(UINT commandId, BOOL enable) {
  if (QAction* action = ButtonOf(commandId)) action->setEnabled(enable != FALSE);
}

BOOL CNvxSelectFilenameToolbar::Create(QWidget* parent, UINT id, const QRect& rect) {
  // While a bar exists a second call fails and leaves it untouched; Destroy has to come first.
  if (m_pToolBarCtrl || !parent || !RegisterResources()) return FALSE;
  HINSTANCE module = NvxGetNvxResourceHandle();
  CNvxToolbarBmp resource;
  if (!resource.LoadBitmap(module, kToolbarId) || !resource.IdVector()) return FALSE;
  if (!resource.CreateImageList(ILC_COLOR32 | ILC_MASK, RGB(192, 192, 192))) return FALSE;
  auto* bar = new QToolBar(parent);
  bar->setIconSize(QSize(resource.ImageSize().cx, resource.ImageSize().cy));
  bar->setMovable(false);
  bar->setFloatable(false);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(bar), static_cast<int>(id));
  // Counts buttons only. Separators (id 0) take no image, so ids {a, 0, b} use images 0 and 1.
  int image = 0;
  for (const UINT command : *resource.IdVector()) {
    if (command == 0) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(QString());
    action->setData(command);
    if (HICON icon = resource.ExtractIcon(image++)) {
      action->setIcon(QIcon(QPixmap::fromImage(icon->image)));
      DestroyIcon(icon);
    }
    std::string tip;
    action->setToolTip(module->findString(command, tip) ? platform::text::fromGbk(tip) : QString());
    // The owner is fixed for each button here; a later SetOwner does not redirect existing
    // buttons. The pointer is captured raw, so the owner has to live as long as the bar can be
    // clicked.
    QWidget* owner = m_pOwner ? m_pOwner : parent;
    QObject::connect(action, &QAction::triggered, bar, [owner, command, bar] {
      platform::ui::SendMessage(platform::ui::windowHandle(owner), WM_COMMAND, MAKEWPARAM(command, 0),
                                reinterpret_cast<LPARAM>(platform::ui::windowHandle(bar)));
    });
  }
  bar->adjustSize();
  // Only the top-left corner of rect counts; the size comes from the buttons.
  bar->setGeometry(QRect(rect.topLeft(), bar->sizeHint()));
  bar->show();
  m_pToolBarCtrl = bar;
  return TRUE;
}

BOOL CNvxSelectFilenameToolbar::ExchangeDlgItem(QWidget* parent, QWidget* placeholder, UINT id) {
  if (!parent || !placeholder) return FALSE;
  // Position, size and parent are read before the placeholder is deleted. The position is in the
  // coordinates of the widget that will hold the bar.
  const QRect rect(placeholder->mapTo(placeholder->parentWidget() ? placeholder->parentWidget() : parent, QPoint(0, 0)),
                   placeholder->size());
  QWidget* holder = placeholder->parentWidget() ? placeholder->parentWidget() : parent;
  delete placeholder;
  return Create(holder, id, rect);
}

BOOL CNvxSelectFilenameToolbar::ExchangeDlgItem(platform::ui::Dialog* dialog, UINT id) {
  if (!dialog) return FALSE;
  // An id without a control gives a null placeholder, which the protected form refuses.
  if (!ExchangeDlgItem(dialog, dialog->GetDlgItem(static_cast<int>(id)), id)) return FALSE;
  // The dialog's control table now gets the bar under the id the placeholder had.
  dialog->Controls().add(static_cast<int>(id), m_pToolBarCtrl.data());
  return TRUE;
}

BOOL CNvxSelectFilenameToolbar::ExchangeDlgItem(CFormView* view, UINT id) {
  if (!view) return FALSE;
  return ExchangeDlgItem(view, view->GetDlgItem(static_cast<int>(id)), id);
}

void CNvxSelectFilenameToolbar::Destroy() {
  // If Qt has already deleted the bar the pointer is null, and deleting null does nothing.
  delete m_pToolBarCtrl.data();
  m_pToolBarCtrl = nullptr;
}
