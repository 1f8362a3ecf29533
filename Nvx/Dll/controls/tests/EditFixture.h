#pragma once
// A dialog-like host for the edit tests: a window of class TestDlg holding the edit under
// test (id 1001) and a second edit (id 1002) to move the focus to, the library profile in
// a temporary folder, and every beep recorded.

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/controls/NvxEditCompanions.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "NvxEditFixtures.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// The validating dialog the edits live in (template 500 of EditFixtures.rc).
class TestDlg : public CNvxDialogCV {
  DECLARE_DYNCREATE(TestDlg)

 public:
  TestDlg() : CNvxDialogCV(500u, nullptr) { AutoDelete(FALSE); }
  // Takes an edit made after the dialog opened into the dialog's validation.
  using CNvxInputControlContainer::HookDlgCtrl;
};

inline HINSTANCE editFixtureModule() {
  static HINSTANCE module = [] {
    HINSTANCE m = platform::ui::resourceModule("NvxEditFixtures");
    NvxEditFixtures(m);
    return m;
  }();
  return module;
}

// Test access to the protected parts of an edit class.
template <typename Edit>
class Exposed : public Edit {
 public:
  using Edit::Edit;
  using Edit::CreateEditButton;
  using Edit::InternalValidate;
  using Edit::CreateSpinButton;
};

template <typename Edit>
class EditFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(editFixtureModule(), nullptr));
    dialog.resize(400, 200);
  }

  void TearDown() override { NvxSetProfilePath(""); }

  // Makes the edit under test (after the caller set its attributes) and shows the host.
  void make(DWORD style = WS_CHILD | WS_VISIBLE) {
    ASSERT_TRUE(edit.Create(style, RECT{10, 10, 160, 34}, &window, 1001));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, RECT{10, 60, 160, 84}, &window, 1002));
    window.show();
    QApplication::setActiveWindow(&window);
    focusEdit();
  }

  QLineEdit* line() const { return edit.LineEdit(); }
  void focusEdit() {
    line()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  void leave() {
    other.LineEdit()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  // Each character as a key press with its text (QTest's key clicks know ASCII only).
  void type(const char* text) {
    const QString all = QString::fromUtf8(text);
    for (qsizetype i = 0; i < all.size();) {
      const qsizetype width = all[i].isHighSurrogate() ? 2 : 1;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, all.mid(i, width));
      QApplication::sendEvent(line(), &press);
      i += width;
    }
  }
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(line(), k, modifiers); }
  QString shown() const { return line()->text(); }
  void setClipboard(const char* text) { QGuiApplication::clipboard()->setText(QString::fromUtf8(text)); }
  std::string profile() const { return dir.path() + "/Nvx220.INI"; }

  // The library profile in the temporary folder before any edit takes its path.
  struct ProfileInFolder {
    explicit ProfileInFolder(const testsupport::TempDir& dir) { NvxSetProfilePath(dir.path() + "/Nvx220.INI"); }
  };

  testsupport::TempDir dir;
  ProfileInFolder profileInFolder{dir};
  CNvxBeepRecorder beeps;
  TestDlg dialog;
  QWidget& window = dialog;
  Exposed<Edit> edit;
  Exposed<Edit> other;
};
