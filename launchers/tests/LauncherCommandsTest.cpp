// The commands of each launcher as the user reaches them: the caption's system menu, opened
// by a right click on the caption and walked entry by entry, and the keys the dialog takes.

#include "launchers/FrameSkin.h"
#include "launchers/LauncherBuild.h"
#include "launchers/LauncherDialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace launchers {
namespace {

struct BuildCase {
  const LauncherBuild* build;
  const char* aboutCaption;
};

const BuildCase kBuilds[] = {
    {&terrakBuild(), "关于 Terrak"},
    {&sendalBuild(), "关于 Sendal"},
    {&pelnoBuild(), "About Pelno"},
};

// A right click at a point of the dialog; whatever the pop-up menu that shows is handed to
// act (which closes it or chooses from it) at the next turn of the event loop.
bool rightClick(CLauncherDlg& dialog, QPoint at, const std::function<void(QMenu&)>& act) {
  bool shown = false;
  QTimer pick;
  QObject::connect(&pick, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    pick.stop();
    shown = true;
    act(*menu);
  });
  pick.start(5);
  QContextMenuEvent press(QContextMenuEvent::Mouse, at, dialog.mapToGlobal(at));
  QApplication::sendEvent(&dialog, &press);
  QCoreApplication::processEvents();
  return shown;
}

QPoint onTheCaption(const CLauncherDlg& dialog) { return {dialog.width() / 3, FrameSkin::clientOrigin().y() / 2}; }

// Every entry of the caption's system menu does its own job: About shows the About box, an
// entry of the window's own closes or minimises it; none does nothing.
TEST(LauncherCommands, EveryEntryOfTheSystemMenuDoesItsJob) {
  for (const BuildCase& c : kBuilds) {
    SCOPED_TRACE(c.build->name);
    CLauncherDlg dialog(*c.build, "/nonexistent");
    dialog.show();
    QStringList entries;
    ASSERT_TRUE(rightClick(dialog, onTheCaption(dialog), [&](QMenu& menu) {
      for (const QAction* action : menu.actions())
        if (!action->isSeparator()) entries << action->text();
      menu.close();
    }));
    ASSERT_FALSE(entries.isEmpty());
    for (int i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE(entries[i].toStdString());
      dialog.showNormal();
      // The About box, if the entry opens one, noted and answered.
      QString shownBox;
      QTimer answer;
      QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || box == &dialog) return;
        answer.stop();
        shownBox = box->windowTitle();
        box->accept();
      });
      answer.start(5);
      ASSERT_TRUE(rightClick(dialog, onTheCaption(dialog), [&](QMenu& menu) {
        QList<QAction*> actions;
        for (QAction* action : menu.actions())
          if (!action->isSeparator()) actions << action;
        ASSERT_LT(i, actions.size());
        EXPECT_TRUE(actions[i]->isEnabled());
        menu.setActiveAction(actions[i]);
        QTest::keyClick(&menu, Qt::Key_Return);
      }));
      const bool about = entries[i] == dialog.AboutMenuText();
      const auto did = [&] {
        return about ? shownBox == QString::fromUtf8(c.aboutCaption) : !dialog.isVisible() || dialog.isMinimized();
      };
      // What the entry does may come a few turns of the event loop later on a loaded machine.
      EXPECT_TRUE(QTest::qWaitFor(did, 5000)) << "the entry did nothing";
      answer.stop();
      dialog.show();
    }
    EXPECT_TRUE(entries.contains(dialog.AboutMenuText()));
  }
}

// A right click below the caption shows no menu: the launcher's buttons and background
// have none.
TEST(LauncherCommands, ARightClickBelowTheCaptionShowsNoMenu) {
  for (const BuildCase& c : kBuilds) {
    SCOPED_TRACE(c.build->name);
    CLauncherDlg dialog(*c.build, "/nonexistent");
    dialog.show();
    const QPoint inside = FrameSkin::clientOrigin() + QPoint(2, 2);
    EXPECT_FALSE(rightClick(dialog, inside, [](QMenu& menu) { menu.close(); }));
  }
}

// Escape ends the launcher, as its close box does.
TEST(LauncherCommands, EscapeEndsTheLauncher) {
  for (const BuildCase& c : kBuilds) {
    SCOPED_TRACE(c.build->name);
    CLauncherDlg dialog(*c.build, "/nonexistent");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dialog;
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

}  // namespace
}  // namespace launchers
