/*
 * Builds toolbars on QToolBar in two ways. CNvxToolBar keeps button ids, an image size and the
 * images cut from a strip, and Apply rebuilds the whole bar from them, so loading may come before
 * or after Create. CNvxToolBarCtrl collects images under running indices and adds buttons one at a
 * time, which needs a bar that already exists. In both, a click posts WM_COMMAND with the button's
 * id to the bar's parent widget.
 */
#include "Nvx/Dll/NvxToolBar.h"

#include "Nvx/Dll/NvxToolbarBmp.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

#include <cstdlib>
#include <string>

IMPLEMENT_DYNCREATE(CNvxToolBar, CWnd)
IMPLEMENT_DYNCREATE(CNvxToolBarCtrl, CWnd)

namespace {

constexpr std::uintptr_t kIntResourceLimit = 0x10000;

// The number of a resource name: an integer resource, or "#number"; 0 for anything else.
UINT resourceNumber(const char* name) {
  const auto value = reinterpret_cast<std::uintptr_t>(name);
  // Comes before any read through name: a pointer this small is the number itself, and a null name
  // gives 0.
  if (value < kIntResourceLimit) return static_cast<UINT>(value);
  // The digit is asked for here because strtoul would also take blanks and signs. "#123" gives
  // 123, "#12a" and "#70000" give 0.
  if (name[0] != '#' || name[1] < '0' || name[1] > '9') return 0;
  char* end = nullptr;
  const unsigned long number = std::strtoul(name + 1, &end, 10);
  if (*end != '\0' || number > 0xFFFF) return 0;
  return static_cast<UINT>(number);
}

// Cuts a strip into count images of width (count <= 0: as many as fit).
std::vector<QImage> cutStrip(const QImage& strip, int width, int count) {
  std::vector<QImage> images;
  if (width <= 0) return images;
  // A remainder narrower than one image is left out: a strip of 50 pixels at width 16 gives 3
  // images.
  const int fit = strip.width() / width;
  if (count <= 0 || count > fit) count = fit;
  for (int i = 0; i < count; ++i) images.push_back(strip.copy(i * width, 0, width, strip.height()));
  return images;
}

// Runs a load with module as the framework's resource handle.
template <typename Load>
auto withModule(HINSTANCE module, Load load) {
  NvxSetResourceHandle(module);
  auto result = load();
  NvxRestoreResourceHandle();
  return result;
}

void postCommand(QWidget* toolbar, UINT id) {
  // The parent is looked up at click time, so a bar moved to another parent reports to the new
  // one.
  if (!toolbar || !toolbar->parentWidget()) return;
  platform::ui::PostMessage(platform::ui::windowHandle(toolbar->parentWidget()), WM_COMMAND, id, 0);
}

}  // namespace

CNvxToolBar::CNvxToolBar(HINSTANCE module, UINT resource) { LoadToolBar(module, resource); }

BOOL CNvxToolBar::Create(QWidget* parent, DWORD style, UINT id) {
  if (m_hWnd || !parent) return FALSE;
  auto* bar = new QToolBar(parent);
  bar->setMovable(false);
  if (!attachNew(bar, style, CRect(0, 0, 0, 0), id)) return FALSE;
  bar->adjustSize();
  Apply();
  return TRUE;
}

BOOL CNvxToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  return parent ? Create(parent->widget(), style, id) : FALSE;
}

QToolBar* CNvxToolBar::toolBar() const { return qobject_cast<QToolBar*>(widget()); }

BOOL CNvxToolBar::LoadToolBar(HINSTANCE module, const char* resourceName) {
  return withModule(module, [&] { return LoadToolBar(resourceNumber(resourceName)); });
}

BOOL CNvxToolBar::LoadToolBar(HINSTANCE module, UINT resource) {
  return withModule(module, [&] { return LoadToolBar(resource & 0xFFFF); });
}

BOOL CNvxToolBar::LoadBitmap(HINSTANCE module, const char* resourceName) {
  return withModule(module, [&] { return LoadBitmap(resourceNumber(resourceName)); });
}

BOOL CNvxToolBar::LoadBitmap(HINSTANCE module, UINT resource) {
  return withModule(module, [&] { return LoadBitmap(resource & 0xFFFF); });
}

BOOL CNvxToolBar::LoadToolBar(UINT resource) {
  HINSTANCE current = platform::ui::AfxGetResourceHandle();
  const std::vector<std::uint8_t>* bytes =
      resource && current ? current->findResource(platform::ui::ResourceType::Toolbar, resource) : nullptr;
  CSize size;
  std::vector<UINT> ids;
  // The members are set after both the toolbar data and the bitmap of the same number have loaded,
  // so a failure leaves the present buttons and images as they were.
  if (!bytes || !CNvxToolbarBmp::ParseToolbar(bytes->data(), bytes->size(), size, ids)) return FALSE;
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(resource)) return FALSE;
  m_Ids = ids;
  m_ImageSize = size;
  m_Images = cutStrip(*bitmap.image(), size.cx, -1);
  Apply();
  return TRUE;
}

BOOL CNvxToolBar::LoadBitmap(UINT resource) {
  CBitmap bitmap;
  if (!resource || !bitmap.LoadBitmap(resource)) return FALSE;
  // Just the pictures change: the ids stay, and the new strip is cut at the width already held.
  m_Images = cutStrip(*bitmap.image(), m_ImageSize.cx, -1);
  Apply();
  return TRUE;
}

void CNvxToolBar::Apply() {
  QToolBar* bar = toolBar();
  if (!bar) return;
  bar->clear();
  bar->setIconSize(QSize(m_ImageSize.cx, m_ImageSize.cy));
  // Counts buttons and not separators: ids 10, 0, 11 take images 0 and 1. Buttons beyond the last
  // image are added without an icon.
  std::size_t image = 0;
  for (UINT id : m_Ids) {
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(QString());
    action->setData(id);
    if (image < m_Images.size()) action->setIcon(QIcon(QPixmap::fromImage(m_Images[image])));
    ++image;
    QObject::connect(action, &QAction::triggered, bar, [bar, id] { postCommand(bar, id); });
  }
}

QAction* CNvxToolBar::GetButton(UINT id) const {
  QToolBar* bar = toolBar();
  // Id 0 stands for a separator in m_Ids, so it never names a button.
  if (!bar || id == 0) return nullptr;
  for (QAction* action : bar->actions())
    if (!action->isSeparator() && action->data().toUInt() == id) return action;
  return nullptr;
}

CNvxToolBarCtrl::CNvxToolBarCtrl(int buttonCount, HINSTANCE module, UINT bitmap) {
  AddBitmap(buttonCount, module, bitmap);
}

BOOL CNvxToolBarCtrl::Create(CWnd* parent, DWORD style, const CRect& rect, UINT id) {
  if (m_hWnd || !parent || !parent->widget()) return FALSE;
  auto* bar = new QToolBar(parent->widget());
  bar->setMovable(false);
  // Images added before Create found no bar to size, so their size is applied here.
  if (!m_Images.empty()) bar->setIconSize(m_Images.front().size());
  return attachNew(bar, style, rect, id);
}

QToolBar* CNvxToolBarCtrl::toolBar() const { return qobject_cast<QToolBar*>(widget()); }

int CNvxToolBarCtrl::AddBitmap(int buttonCount, HINSTANCE module, UINT bitmap) {
  return withModule(module, [&] { return AddBitmap(buttonCount, bitmap); });
}

int CNvxToolBarCtrl::AddBitmap(int buttonCount, UINT bitmap) {
  CBitmap loaded;
  if (!loaded.LoadBitmap(bitmap)) return -1;
  return AddBitmap(buttonCount, &loaded);
}

// Splits the strip evenly and returns the index of its first image: with 4 images held, a 64-pixel
// strip for 4 buttons is cut at 16 and gives 4. New images go at the end, so indices handed out
// earlier stay valid.
int CNvxToolBarCtrl::AddBitmap(int buttonCount, CBitmap* bitmap) {
  if (!bitmap || !bitmap->image() || buttonCount <= 0) return -1;
  const QImage& strip = *bitmap->image();
  const int width = strip.width() / buttonCount;
  if (width <= 0) return -1;
  const int first = GetImageCount();
  for (QImage& image : cutStrip(strip, width, buttonCount)) m_Images.push_back(std::move(image));
  if (QToolBar* bar = toolBar()) bar->setIconSize(m_Images.front().size());
  return first;
}

BOOL CNvxToolBarCtrl::AddButton(UINT id, int image) {
  QToolBar* bar = toolBar();
  if (!bar || id == 0) return FALSE;
  QAction* action = bar->addAction(QString());
  action->setData(id);
  // An index outside the list still adds the button, without an icon, and the answer is TRUE.
  if (image >= 0 && image < GetImageCount())
    action->setIcon(QIcon(QPixmap::fromImage(m_Images[static_cast<std::size_t>(image)])));
  QObject::connect(action, &QAction::triggered, bar, [bar, id] { postCommand(bar, id); });
  return TRUE;
}
