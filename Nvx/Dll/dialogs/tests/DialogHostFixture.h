#pragma once
// The module of the dialog tests' templates (DialogHostFixtures.rc), a required field that
// validates the template's edit it sits on, and a help port that records requests.

#include "Nvx/Dll/NvxHelpApp.h"
#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/dialogs/NvxTemplateDialog.h"
#include "NvxDialogHostFixtures.h"
#include "platform/text/qt/QtText.h"

#include <QLineEdit>

#include <utility>
#include <vector>

namespace nvxtest {

// Template ids of DialogHostFixtures.rc.
enum : UINT { kHostTemplate = 410, kChildTemplate = 411, kSecondChildTemplate = 412, kStationTemplate = 413,
              kTargetTemplate = 414 };
// Control ids of the host template.
enum : UINT { kHostField = 1001, kHostCombo = 1002, kHostList = 1003, kPlaceholder = 1004 };

inline HINSTANCE dialogHostModule() {
  static HINSTANCE module = [] {
    HINSTANCE m = platform::ui::resourceModule("NvxDialogHostFixtures");
    NvxDialogHostFixtures(m);
    return m;
  }();
  return module;
}

// A module without any template.
inline HINSTANCE emptyModule() { return platform::ui::resourceModule("NvxDialogNoTemplates"); }

// A field that must not be empty and refuses the text "bad" with "bad value".
class RequiredField : public CWnd, public CNvxInputControl {
 public:
  BOOL Attach(UINT id, CNvxTemplateDialog& dialog) {
    if (!SubclassDlgItem(id, dialog.DialogWnd())) return FALSE;
    HookControl();
    wasEmpty_ = ValidateEmpty();
    QObject::connect(edit(), &QLineEdit::textChanged, edit(), [this] {
      const int empty = ValidateEmpty();
      if (empty != wasEmpty_) OnEmptyChanged();
      wasEmpty_ = empty;
    });
    return TRUE;
  }
  QLineEdit* edit() const { return qobject_cast<QLineEdit*>(widget()); }

  int IsEmpty() override { return edit()->text().isEmpty() ? 1 : 0; }
  int SetReadOnlyMode(int readOnly) override {
    edit()->setReadOnly(readOnly != 0);
    return CNvxInputControl::SetReadOnlyMode(readOnly);
  }
  CString GetString() override { return platform::text::toGbk(edit()->text()); }
  eState OnValidate(CString* message) override {
    if (IsEmpty()) return eStateEmpty;
    if (edit()->text() != "bad") return eStateValid;
    if (message) *message = "bad value";
    return eStateInvalid;
  }
  CWnd* GetWnd() override { return this; }

 private:
  int wasEmpty_ = 0;
};

class RecordingHelpPort : public INvxHelpPort {
 public:
  RecordingHelpPort() { NvxSetHelpPort(this); }
  ~RecordingHelpPort() { NvxSetHelpPort(nullptr); }
  void WinHelp(DWORD data, UINT command) override { requests.emplace_back(data, command); }
  std::vector<std::pair<DWORD, UINT>> requests;
};

}  // namespace nvxtest
