/*
 * Computes the about box's button slots and maps the picture's hot areas from reference pixels to
 * the picture's actual place. Both functions depend on their arguments alone.
 */
#include "Nvx/Dll/dialogs/NvxAboutLayout.h"

namespace {
const QRect kReferencePicture(11, 11, 78, 297);

// Multiplies before dividing, in 64 bits, so no precision or range is lost. Offset 39 of 78 on a
// length of 156 gives 78.
int scaled(int value, int from, int length, int referenceFrom, int referenceLength) {
  return from + static_cast<int>(static_cast<long long>(value - referenceFrom) * length / referenceLength);
}
}  // namespace

std::array<int, 3> NvxAboutButtonSlots(const std::array<BOOL, 3>& shown) {
  std::array<int, 3> places{-1, -1, -1};
  int next = 0;
  // Shown, hidden, shown gives 0, -1, 1.
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i]) places[i] = next++;
  return places;
}

QRect NvxAboutHotRect(const QRect& reference, const QRect& picture) {
  const int left = scaled(reference.left(), picture.left(), picture.width(), kReferencePicture.left(),
                          kReferencePicture.width());
  const int top = scaled(reference.top(), picture.top(), picture.height(), kReferencePicture.top(),
                         kReferencePicture.height());
  // Scales the edge just past the area, because QRect's right() is one pixel less; the 1 comes off
  // again at the end.
  const int right = scaled(reference.left() + reference.width(), picture.left(), picture.width(),
                           kReferencePicture.left(), kReferencePicture.width());
  const int bottom = scaled(reference.top() + reference.height(), picture.top(), picture.height(),
                            kReferencePicture.top(), kReferencePicture.height());
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
