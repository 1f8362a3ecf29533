/*
 * Supplies the two halves that the input-control tests join: an edit that is both a window and an
 * input control, and a container that writes its callbacks into vectors in call order. Text enters
 * and leaves the edit as GBK and is kept as Qt text. The container reaches controls through
 * Hook(), so they should exist before it is called.
 */
#pragma once
// A validated line edit and a validating host for the input-control tests: the edit is
// invalid while it holds "bad" and empty while it holds nothing; the host counts what the
// container reports.

#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/NvxInputControlContainer.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QLineEdit>
#include <QWidget>

#include <string>
#include <vector>

class TestEdit : public CWnd, public CNvxInputControl {
 public:
  // The QLineEdit belongs to the Qt parent, so edit_ is valid only as long as that parent lives.
  TestEdit(QWidget* parent, int id) : edit_(new QLineEdit(parent)) {
    platform::ui::SetDlgCtrlID(platform::ui::windowHandle(edit_), id);
    SubclassWindow(platform::ui::windowHandle(edit_));
  }
  QLineEdit* edit() const { return edit_; }

  int IsEmpty() override { return edit_->text().isEmpty() ? 1 : 0; }
  int SetReadOnlyMode(int readOnly) override {
    // The Qt widget and the base class each hold the read-only state, so both are set.
    edit_->setReadOnly(readOnly != 0);
    return CNvxInputControl::SetReadOnlyMode(readOnly);
  }
  CString GetString() override { return platform::text::toGbk(edit_->text()); }
  int SetString(const CString& text) override {
    // The guard spans the text change and reports a changed empty state when it goes out of scope,
    // after setText.
    CNvxNotifyEmptyChanged notify(this);
    edit_->setText(platform::text::fromGbk(text));
    return 1;
  }
  eState OnValidate(CString* message) override {
    if (IsEmpty()) return eStateEmpty;
    if (edit_->text() == "bad") {
      // Callers may pass null when they want just the state. The empty state sets no text.
      if (message) *message = "bad value";
      return eStateInvalid;
    }
    return eStateValid;
  }
  CWnd* GetWnd() override { return this; }

 private:
  QLineEdit* edit_;
};

class TestHost : public CNvxInputControlContainer {
 public:
  explicit TestHost(CWnd* host) : CNvxInputControlContainer(host) {}
  // Unhooking first lets a test call this again, perhaps with another excluded class.
  void Hook(const CRuntimeClass* excluded = nullptr) {
    UnhookAllDlgCtrls();
    HookContainer();
    HookAllDlgCtrls(excluded);
  }
  using CNvxInputControlContainer::HookContainer;
  using CNvxInputControlContainer::HookAllDlgCtrls;
  using CNvxInputControlContainer::m_bValidateEmptyOnLeave;
  void OnFocusBlockedChanged(int blocked) override { blockedChanges.push_back(blocked); }
  void OnEmptyFieldsChanged(int hasEmpty) override { emptyChanges.push_back(hasEmpty); }
  void OnDlgCtrlEmptyChanged(UINT id, int emptyInvalid) override {
    emptyReports.push_back(emptyInvalid);
    // The base must still get the report, as it keeps the container's own account of empty fields.
    CNvxInputControlContainer::OnDlgCtrlEmptyChanged(id, emptyInvalid);
  }
  void OnShowValidationText(HWND window, UINT id, unsigned long, CString* message) override {
    // A null message is stored as an empty string, so shown and shownIds keep matching indexes.
    shown.push_back(message ? *message : std::string());
    shownIds.push_back(id);
  }
  std::vector<int> blockedChanges;
  std::vector<int> emptyChanges;
  std::vector<int> emptyReports;
  std::vector<std::string> shown;
  std::vector<UINT> shownIds;
};
