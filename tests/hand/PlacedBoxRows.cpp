// The HandTable's rows of the small boxes the suite places itself over the window they belong
// to (a notice, a wait box, a search window): under openbox, once the window manager has
// framed the box, its frame's middle stands on the middle of its owner's frame.

#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"
#include "software-upload/application/windows/FenloUiPort.h"
#include "software-upload/application/windows/FileSearchWnd.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A program's main window, shown and active, away from the screen's corner, for the boxes to
// belong to.
class BoxDesk {
 public:
  BoxDesk() {
    frame_ = new platform::ui::MainFrame(128, false);
    frame_->setWindowTitle(QStringLiteral("Main window"));
    frame_->setGeometry(120, 90, 700, 520);
    app_.SetMainWnd(frame_);
    EXPECT_TRUE(hand::activate(frame_));
    QTest::qWaitFor([&] { return frame_->frameGeometry().size() != frame_->size(); }, 5000);
  }
  ~BoxDesk() {
    kept_.clear();
    delete frame_;
  }
  platform::ui::MainFrame& frame() { return *frame_; }
  // Keeps what shows a box until the desk goes, before its main window.
  template <class T>
  T& keep(std::shared_ptr<T> thing) {
    kept_.push_back(thing);
    return *thing;
  }

 private:
  testsupport::ScopedRegistry registry_;
  platform::ui::Application app_{"Probe"};
  platform::ui::MainFrame* frame_ = nullptr;
  std::vector<std::shared_ptr<void>> kept_;
};

// Shows the box over the desk's main window; returns it, shown.
using ShowBox = std::function<QWidget*(BoxDesk&)>;

// The box stands centred on the main window once the window manager has framed it and its
// placing has settled.
void standsCentredOnItsOwner(const ShowBox& show) {
  BoxDesk desk;
  QWidget* box = show(desk);
  ASSERT_NE(box, nullptr) << "no box was shown";
  ASSERT_TRUE(testsupport::WindowManager::waitMapped(box)) << "the box never showed";
  const bool framed = !box->windowFlags().testFlag(Qt::FramelessWindowHint);
  ASSERT_TRUE(!framed || QTest::qWaitFor([&] { return box->frameGeometry().size() != box->size(); }, 5000))
      << "the window manager did not frame the box";
  QTest::qWait(500);
  const QPoint offCentre = box->frameGeometry().center() - desk.frame().frameGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 2)
      << "the box stood off its owner's centre by " << offCentre.x() << ", " << offCentre.y();
}

QWidget* fenloDeletingNotice(BoxDesk& desk) {
  desk.keep(std::make_shared<FenloUiPort>()).showDeletingNotice(true);
  QWidget* notice = nullptr;
  QTest::qWaitFor([&] { return (notice = desk.frame().findChild<QDialog*>(QStringLiteral("notice174"))) != nullptr; },
                  5000);
  return notice;
}

QWidget* fenloWaitBox(BoxDesk& desk) {
  // The texts of a connection's wait: "初始化通讯。", "请等待...".
  constexpr unsigned kInitialisingLink = 327;
  constexpr unsigned kPleaseWait = 329;
  auto& box = desk.keep(std::make_shared<fenlo::CWaitDialog>(&desk.frame()));
  box.Create();
  box.Show(kInitialisingLink, kPleaseWait, true);
  return &box;
}

QWidget* fenloFileSearch(BoxDesk& desk) {
  auto& window = desk.keep(std::make_shared<CFileSearchWnd>());
  window.Create(platform::ui::windowHandle(&desk.frame()));
  return &window;
}

std::vector<hand::Row> placedBoxRows() {
  const char* outcome = "the box's frame centred on the main window's frame";
  auto row = [outcome](const char* name, const char* place, ShowBox show) {
    return hand::Row{name, place, "the box shown while the main window is active", outcome,
                     [show = std::move(show)] { standsCentredOnItsOwner(show); }};
  };
  return {
      row("FenloDeletingNotice", "Fenlo's notice after an upload is ended", &fenloDeletingNotice),
      row("FenloWaitBox", "Fenlo's wait box with its Cancel", &fenloWaitBox),
      row("FenloFileSearch", "Fenlo's file search window", &fenloFileSearch),
  };
}

}  // namespace

HAND_TABLE_ROWS(PlacedBoxes, placedBoxRows);
