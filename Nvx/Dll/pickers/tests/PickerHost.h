#pragma once
// The picker tests' parent window: a plain widget of its own, subclassed as a CWnd.

#include "platform/ui/Wnd.h"

#include <QWidget>

#include <memory>

class PickerHost : public CWnd {
 public:
  PickerHost() : widget_(std::make_unique<QWidget>()) { SubclassWindow(platform::ui::windowHandle(widget_.get())); }
  ~PickerHost() override { UnsubclassWindow(); }
  QWidget* top() const { return widget_.get(); }

 private:
  std::unique_ptr<QWidget> widget_;
};
