#pragma once
// The host of the value edit tests: the validating test dialog (TestDlg of EditFixture.h)
// with a hook recording the WM_COMMAND notices it gets, an abbreviation
// static (id 1003), the library profile in a temporary folder, beeps recorded, and the
// default unit settings put back after each test.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/controls/tests/EditFixture.h"
#include "Nvx/Dll/units/NvxUnitSettings.h"

#include <QLabel>

#include <utility>
#include <vector>

// A hook on the dialog's window recording the WM_COMMAND notices and the empty notices of
// the input controls it gets.
class DialogCommands : public CNvxSubclassWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  std::vector<std::pair<WPARAM, LPARAM>> emptyNotices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.emplace_back(wParam, lParam);
    if (message != 0 && message == WM_NVX_INPUT_CONTROL_EMPTY_CHANGED) emptyNotices.emplace_back(wParam, lParam);
    return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  }
};

class ValueEditHost : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(editFixtureModule(), nullptr));
    dialog.resize(420, 200);
    ASSERT_TRUE(dialogCommands.HookWindow(platform::ui::windowHandle(&dialog)));
    dialogWindow = CWnd::FromHandlePermanent(platform::ui::windowHandle(&dialog));
    ASSERT_NE(dialogWindow, nullptr);
    abbreviation = new QLabel(&dialog);
    abbreviation->setGeometry(330, 10, 60, 24);
    platform::ui::SetDlgCtrlID(platform::ui::windowHandle(abbreviation), 1003);
    CNvxUnitSettingsDistance::Default().Unit(21);
    CNvxUnitSettingsAngle::Default().Unit(11);
    CNvxUnitSettingsAngleLatLon::Default().Unit(12);
  }
  void TearDown() override {
    dialogCommands.UnhookWindow();
    CNvxUnitSettingsDistance::Default().Unit(distanceUnit_);
    CNvxUnitSettingsAngle::Default().Unit(angleUnit_);
    CNvxUnitSettingsAngleLatLon::Default().Unit(latLonUnit_);
    NvxSetProfilePath("");
  }
  void show() {
    dialog.show();
    abbreviation->show();  // the template dialog shows only its own controls
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
  }

  struct ProfileInFolder {
    explicit ProfileInFolder(const testsupport::TempDir& dir) { NvxSetProfilePath(dir.path() + "/Nvx220.INI"); }
  };

  testsupport::TempDir dir;
  ProfileInFolder profileInFolder{dir};
  CNvxBeepRecorder beeps;
  long distanceUnit_ = CNvxUnitSettingsDistance::Default().Unit();
  long angleUnit_ = CNvxUnitSettingsAngle::Default().Unit();
  long latLonUnit_ = CNvxUnitSettingsAngleLatLon::Default().Unit();
  TestDlg dialog;
  DialogCommands dialogCommands;
  // The dialog's window object (for the unit combos' notices).
  CWnd* dialogWindow = nullptr;
  QLabel* abbreviation = nullptr;
};
