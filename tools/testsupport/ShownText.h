/*
 * Lets a test read what a widget shows without looking at pixels. shownTexts() makes a recorder
 * with the widget's size and resolution, renders the widget onto it and hands back the collected
 * strings in the order they were painted. QPainter reaches the list through the recorder's paint
 * engine, so text arrives after the widget and its style have laid it out.
 */
#pragma once
// The texts a widget paints, as painted: a paint device whose engine records each text item
// (an elided text arrives with its ellipsis) and draws nothing.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

namespace testsupport {

class TextRecorder : public QPaintDevice {
 public:
  explicit TextRecorder(const QWidget& like)
      : size_(like.size()), dpiX_(like.logicalDpiX()), dpiY_(like.logicalDpiY()) {}
  ~TextRecorder() override = default;

  QPaintEngine* paintEngine() const override { return &engine_; }
  const QStringList& texts() const { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmDpiX: case PdmPhysicalDpiX: return dpiX_;
      case PdmDpiY: case PdmPhysicalDpiY: return dpiY_;
      // Pixels over dots per inch times 25.4, in whole numbers: 800 pixels at 96 dpi give 203200 /
      // 960 = 211 mm. The resolution has to be non-zero.
      case PdmWidthMM: return size_.width() * 254 / (10 * dpiX_);
      case PdmHeightMM: return size_.height() * 254 / (10 * dpiY_);
      case PdmNumColors: return 1 << 24;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
  };

  // Mutable because paintEngine() is const but has to hand out a pointer the painter may write
  // through.
  mutable Engine engine_;
  QSize size_;
  int dpiX_, dpiY_;
};

// Every text the widget paints now.
inline QStringList shownTexts(QWidget& widget) {
  TextRecorder recorder(widget);
  widget.render(&recorder);
  return recorder.texts();
}

}  // namespace testsupport
