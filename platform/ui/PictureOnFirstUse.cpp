#include "platform/ui/PictureOnFirstUse.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <optional>
#include <utility>

namespace platform::ui {

namespace {

class Maker {
 public:
  explicit Maker(std::function<QIcon()> make) : make_(std::move(make)) {}
  QIcon& picture() {
    if (!made_) made_ = make_();
    return *made_;
  }
  bool made() const { return made_.has_value(); }

 private:
  std::function<QIcon()> make_;
  std::optional<QIcon> made_;
};

// Every question about the picture goes to the one made; a copy that Qt detaches (a picture
// added to it) still shares the maker.
class FirstUseEngine : public QIconEngine {
 public:
  explicit FirstUseEngine(std::shared_ptr<Maker> maker) : maker_(std::move(maker)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    picture().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // A tree lays its rows out by their pictures' sizes before it is shown: the pictures given
  // come in the small sizes the views ask for (the style's own, the icon theme's), so until
  // the picture is made it fills the size asked.
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return maker_->made() ? picture().actualSize(size, mode, state) : size;
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return picture().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return picture().pixmap(size, scale, mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    picture().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    picture().addFile(fileName, size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return picture().availableSizes(mode, state);
  }
  QString iconName() override { return picture().name(); }
  // A picture is promised (a tool bar asks whether a button has one as it is built): asking
  // does not make it.
  bool isNull() override { return maker_->made() && picture().isNull(); }
  QString key() const override { return QStringLiteral("PictureOnFirstUse"); }
  QIconEngine* clone() const override { return new FirstUseEngine(maker_); }

 private:
  QIcon& picture() { return maker_->picture(); }

  std::shared_ptr<Maker> maker_;
};

}  // namespace

QIcon PictureOnFirstUse(std::function<QIcon()> make) {
  return QIcon(new FirstUseEngine(std::make_shared<Maker>(std::move(make))));
}

}  // namespace platform::ui
