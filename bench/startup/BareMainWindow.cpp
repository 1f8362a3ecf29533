// The reference of the start-up measurement: a bare Qt main window with a menu, a tool bar
// and a status bar, built with the suite's own settings.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
  window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Exit"), &window, &QWidget::close);
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
