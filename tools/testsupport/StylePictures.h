#pragma once
// The program's style for the scope of a test, counting the pictures asked of it, each apart
// (Qt's own widgets ask for some as they are made): the first one the icon theme names reads
// the theme's index, which a program's first window should not wait for. The style the test
// found is put back as the object goes.

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

namespace testsupport {

class StylePictures {
 public:
  StylePictures() : name_(QApplication::style()->name()), style_(new Counting(name_)) {
    QApplication::setStyle(style_);
  }
  ~StylePictures() { QApplication::setStyle(name_); }
  StylePictures(const StylePictures&) = delete;
  StylePictures& operator=(const StylePictures&) = delete;

  int asked(QStyle::StandardPixmap picture) const { return style_->asked.value(picture); }
  // The style's own picture, not counted.
  QIcon own(QStyle::StandardPixmap picture) const { return style_->QProxyStyle::standardIcon(picture); }

 private:
  class Counting : public QProxyStyle {
   public:
    explicit Counting(const QString& name) : QProxyStyle(QStyleFactory::create(name)) {}
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override {
      ++asked[picture];
      return QProxyStyle::standardIcon(picture, option, widget);
    }
    mutable QHash<StandardPixmap, int> asked;
  };

  QString name_;
  Counting* style_;  // the application's while the object lives
};

}  // namespace testsupport
