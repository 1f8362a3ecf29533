#pragma once
// A painter on what a DC paints: the DC's own painter, or one opened on the picture of a
// memory DC (a memory DC has no painter of its own; its text and line calls would each open
// one). Null when the DC paints on neither (a monochrome picture).

#include "platform/ui/Gdi.h"

#include <QImage>
#include <QPainter>

#include <memory>

struct NvxCanvas {
  explicit NvxCanvas(CDC& dc) {
    painter = dc.painter();
    if (!painter)
      if (QImage* image = dc.targetImage(); image && image->format() != QImage::Format_Mono) {
        own = std::make_unique<QPainter>(image);
        painter = own.get();
      }
  }
  std::unique_ptr<QPainter> own;
  QPainter* painter = nullptr;
};
