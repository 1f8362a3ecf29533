/*
 * Loads icons and keeps image lists as vectors of ARGB32 pictures, each exactly the list's cell
 * size. Masks and mask colours are applied while pictures are added and survive only as
 * transparent pixels. Both bitmap forms of Add go through addStrip, and readers fetch pictures
 * through image(), whose null result marks a bad index or a missing list.
 */
#include "platform/ui/ImageList.h"

#include "platform/ui/BmpReader.h"

#include <QPainter>

IMPLEMENT_DYNCREATE(CImageList, CObject)

HICON platform::ui::LoadIcon(HINSTANCE module, UINT id) {
  const std::vector<std::uint8_t>* bytes = module ? module->findResource(ResourceType::Icon, id) : nullptr;
  if (!bytes || bytes->empty()) return nullptr;
  QImage image;
  // BMP data goes to the project's own reader; for anything else Qt detects the format from the
  // bytes.
  if (looksLikeBmpFile(bytes->data(), bytes->size())) {
    BmpReadResult read = readBmp(bytes->data(), bytes->size());
    if (read.ok) image = read.image;
  } else {
    image.loadFromData(bytes->data(), static_cast<int>(bytes->size()));
  }
  // Catches a failure of either reader. The caller owns the icon returned below and frees it with
  // DestroyIcon.
  if (image.isNull()) return nullptr;
  return new HICON__{image.convertToFormat(QImage::Format_ARGB32)};
}

BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  delete icon;
  return TRUE;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (m_hImageList || cx <= 0 || cy <= 0) return FALSE;
  m_hImageList = new HIMAGELIST__{cx, cy, flags, grow, {}};
  // The initial count is only a reservation hint, capped at 4096 so that a huge value does not
  // allocate up front.
  if (initial > 0) m_hImageList->images.reserve(static_cast<std::size_t>(std::min(initial, 4096)));
  return TRUE;
}

BOOL CImageList::Create(CImageList& first, int image1, CImageList& second, int image2, int dx, int dy) {
  const QImage a = first.image(image1), b = second.image(image2);
  if (a.isNull() || b.isNull()) return FALSE;
  // The cell is the union of both pictures. For two 16 x 16 pictures with dx -4 and dy 2 it is 20
  // x 18 with its corner at (-4, 0), so the first is drawn at (4, 0) and the second at (0, 2).
  const QRect area = QRect(QPoint(0, 0), a.size()).united(QRect(QPoint(dx, dy), b.size()));
  if (!Create(area.width(), area.height(), first.m_hImageList->flags, 1, 1)) return FALSE;
  QImage merged(area.size(), QImage::Format_ARGB32);
  merged.fill(Qt::transparent);
  {
    // The block ends the painter before the merged picture is copied into the list.
    QPainter painter(&merged);
    painter.drawImage(-area.topLeft(), a);
    painter.drawImage(QPoint(dx, dy) - area.topLeft(), b);
  }
  m_hImageList->images.push_back(merged);
  return TRUE;
}

BOOL CImageList::Create(CImageList* other) {
  if (!other || !other->m_hImageList || m_hImageList) return FALSE;
  // Copies the whole list; the two then change independently, while QImage shares pixel data until
  // one side writes.
  m_hImageList = new HIMAGELIST__(*other->m_hImageList);
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  delete m_hImageList;
  m_hImageList = nullptr;
  return TRUE;
}

int CImageList::addStrip(const QImage& strip, const QImage* mask, const COLORREF* maskColor) {
  if (!m_hImageList || strip.isNull()) return -1;
  const int cx = m_hImageList->cx, cy = m_hImageList->cy;
  // Columns that do not fill a cell are dropped: a strip 70 wide with cells of 16 gives 4
  // pictures.
  const int count = strip.width() / cx;
  if (count <= 0) return -1;
  const QImage colour = strip.convertToFormat(QImage::Format_ARGB32);
  const int first = static_cast<int>(m_hImageList->images.size());
  for (int i = 0; i < count; ++i) {
    QImage one(cx, cy, QImage::Format_ARGB32);
    one.fill(Qt::transparent);
    // A shorter strip leaves the lower rows transparent, and a taller one is cut off.
    for (int y = 0; y < std::min(cy, colour.height()); ++y)
      for (int x = 0; x < cx; ++x) {
        const QRgb c = colour.pixel(i * cx + x, y);
        bool transparent = false;
        // A mask colour takes precedence over a mask bitmap. In the bitmap any pixel that is not
        // black means transparent, and pixels outside it stay opaque.
        if (maskColor) transparent = (c & 0xFFFFFF) == (qRgb(GetRValue(*maskColor), GetGValue(*maskColor),
                                                             GetBValue(*maskColor)) & 0xFFFFFF);
        else if (mask && i * cx + x < mask->width() && y < mask->height())
          transparent = (mask->pixel(i * cx + x, y) & 0xFFFFFF) != 0;
        // Kept pixels become fully opaque, so alpha in the strip itself is not preserved.
        one.setPixel(x, y, transparent ? qRgba(0, 0, 0, 0) : (c | 0xFF000000u));
      }
    m_hImageList->images.push_back(one);
  }
  // The index of the first new picture: adding four to a list of three returns 3.
  return first;
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
  if (!image || !image->image()) return -1;
  return addStrip(*image->image(), mask ? mask->image() : nullptr, nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF maskColor) {
  if (!image || !image->image()) return -1;
  return addStrip(*image->image(), nullptr, &maskColor);
}

int CImageList::Add(HICON icon) {
  if (!m_hImageList || !icon) return -1;
  m_hImageList->images.push_back(
      icon->image.scaled(m_hImageList->cx, m_hImageList->cy).convertToFormat(QImage::Format_ARGB32));
  return static_cast<int>(m_hImageList->images.size()) - 1;
}

int CImageList::GetImageCount() const {
  return m_hImageList ? static_cast<int>(m_hImageList->images.size()) : 0;
}

BOOL CImageList::GetImageInfo(int image, IMAGEINFO* info) const {
  if (!m_hImageList || !info || image < 0 || image >= GetImageCount()) return FALSE;
  // Reports cells as if they lay side by side in one row: picture 2 with cells of 16 spans 32 to
  // 48.
  info->rcImage = CRect(image * m_hImageList->cx, 0, (image + 1) * m_hImageList->cx, m_hImageList->cy);
  return TRUE;
}

HICON CImageList::ExtractIcon(int image) const {
  const QImage picture = this->image(image);
  return picture.isNull() ? nullptr : new HICON__{picture};
}

QImage CImageList::image(int index) const {
  if (!m_hImageList || index < 0 || index >= GetImageCount()) return {};
  return m_hImageList->images[static_cast<std::size_t>(index)];
}
