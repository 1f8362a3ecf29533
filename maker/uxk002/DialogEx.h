#pragma once
// CDialogEx: the framework dialog with picture edits, required fields and the OK state
// computed by OnEnableOk. A CDialogEx can also live inside a page as a child dialog
// (CreateChild), without OK and Cancel of its own.

#include "maker/uxk002/PicEditHost.h"
#include "maker/uxk002/UavClient.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/MfcNames.h"

class CDialogEx : public platform::ui::Dialog, public CPicEditHost, public CUavClient {
  Q_OBJECT

 public:
  CDialogEx() : Dialog(0, nullptr) {}
  CDialogEx(unsigned templateId, QWidget* parent) : Dialog(templateId, parent) {}

  // Makes the dialog's window inside place, as a child window of another dialog or page.
  bool CreateChild(unsigned templateId, QWidget* place, QWidget* host);
  // The dialog or page a child dialog lives in (null for a dialog of its own).
  QWidget* GetHost() const { return host_; }

 protected:
  bool OnInitDialog() override;
  platform::ui::ControlMap& PicControls() override { return Controls(); }
  QWidget* OkButtonOfHost() const override { return GetDlgItem(platform::ui::IDOK); }

 private:
  QWidget* host_ = nullptr;
};
