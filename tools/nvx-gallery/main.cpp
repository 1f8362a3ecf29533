// nvx-gallery: shows the classes of the class library Nvx220 at work.
//   nvx-gallery --list                      the classes it can show, one per line
//   nvx-gallery CLASS                       shows the class's page until it is closed
//   nvx-gallery CLASS --screenshot f.png    photographs the page (offscreen) into f.png
// Exit codes: 0 done, 1 the picture could not be written, 2 a wrong command line.

#include "tools/nvx-gallery/Gallery.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Ends the event loop once the page's window is gone: a dialog's OK, Cancel or Escape hides
// it without closing it, which would leave the gallery running with nothing on the screen.
class QuitWhenHidden : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && !static_cast<QWidget*>(watched)->isVisible()) QCoreApplication::quit();
    return false;
  }
};

int usage() {
  std::fprintf(stderr, "usage: nvx-gallery --list | CLASS [--screenshot FILE.png]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // "--rows N" after the class: how many rows a page with a long list shows.
  argc = gallery::takeRowsOption(argc, argv);
  const bool list = argc == 2 && std::strcmp(argv[1], "--list") == 0;
  const bool screenshot = argc == 4 && std::strcmp(argv[2], "--screenshot") == 0;
  if (!list && argc != 2 && !screenshot) return usage();
  if (list) {
    for (const gallery::PageEntry& entry : gallery::pages()) std::printf("%s\n", entry.className);
    return 0;
  }
  if (screenshot) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  // The suite's start-up, as every program of the suite makes it: the class library's windows
  // draw and answer here as they do there (a pane without the focus draws its selection grey).
  platform::ui::Application suite("nvx-gallery");
  std::unique_ptr<gallery::Page> page = gallery::makePage(argv[1]);
  if (!page) {
    std::fprintf(stderr, "nvx-gallery: no page shows %s (see --list)\n", argv[1]);
    return 2;
  }
  int status = 0;
  QuitWhenHidden quitWhenHidden;
  page->whileShown([&] {
    page->window()->show();
    page->window()->installEventFilter(&quitWhenHidden);
    if (!screenshot) {
      // A page whose window runs a modal loop of its own is already in that loop: it stays up
      // there until the user closes it.
      if (QThread::currentThread()->loopLevel() == 0) status = application.exec();
      return false;
    }
    QApplication::processEvents();
    if (!page->picture().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
      std::fprintf(stderr, "nvx-gallery: cannot write %s\n", argv[3]);
      status = 1;
    }
    return true;
  });
  return status;
}
