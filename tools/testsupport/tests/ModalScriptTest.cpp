// ModalScripts never waits on a window for ever: a window its script left open (a dialog that
// refused what was typed and keeps the user) is answered again by the next script, as the
// user answers it again; with no script left it is closed with Cancel and counted as
// unexpected, so the test goes on and fails.

#include "tools/testsupport/ModalScript.h"

#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A dialog whose OK refuses the first times, keeping it open.
class RefusingDialog : public QDialog {
 public:
  explicit RefusingDialog(int refusals) : refusals_(refusals) {}
  void accept() override {
    if (refusals_-- > 0) return;
    QDialog::accept();
  }

 private:
  int refusals_;
};

// OK pressed once the script has returned, as a key left for later.
void pressOkLater(QWidget& window) {
  QTimer::singleShot(0, &window, [&window] { static_cast<QDialog&>(window).accept(); });
}

TEST(ModalScripts, AWindowItsScriptLeftOpenGoesToTheNextScript) {
  RefusingDialog dialog(1);
  testsupport::ModalScripts scripts;
  scripts.add(pressOkLater);
  scripts.add(pressOkLater);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(scripts.shown(), 2);
  EXPECT_EQ(scripts.pending(), 0u);
  EXPECT_EQ(scripts.unexpected(), 0);
}

TEST(ModalScripts, AWindowLeftOpenWithNoScriptLeftIsClosedAsUnexpected) {
  RefusingDialog dialog(1);
  testsupport::ModalScripts scripts;
  scripts.add(pressOkLater);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(scripts.shown(), 2);
  EXPECT_EQ(scripts.unexpected(), 1);
}

}  // namespace
