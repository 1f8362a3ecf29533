#pragma once
// The browser of the HTML view: a QTextBrowser that finds a page's pictures as the suite
// names them (a drive path "C:\Pic\a.png", which Qt would take for a URL of the scheme "c")
// through platform/fs's drive map, reading only regular files; and that centres a centred
// page down as well as across, as the page's full-height table asks (Qt lays a table out at
// the height of its content).

#include <QTextBrowser>

class NvxHtmlBrowser : public QTextBrowser {
 public:
  explicit NvxHtmlBrowser(QWidget* parent = nullptr);

  // Whether the page shown is centred down; the page is laid out again.
  void SetCentredDown(bool centred);

  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void centreDown();

  bool centredDown_ = false;
};
