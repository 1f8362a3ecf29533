#pragma once
// The prompt port of a program with windows: each message is a modal message box over the
// active window (the program's main window when none is active), with its caption (the
// program's name when empty), icon and buttons (Enter pressing its default button), and
// for a named message a "do not show again" check box whose tick is passed back so the
// prompt layer silences the name. Messages asked from a worker thread are shown on the GUI
// thread while the worker waits for the answer.

#include "platform/prompt/Prompt.h"

namespace platform::ui {

class QtPromptPort : public prompt::PromptPort {
 public:
  // Installs itself as the process's port while it lives.
  QtPromptPort();
  ~QtPromptPort() override;
  QtPromptPort(const QtPromptPort&) = delete;
  QtPromptPort& operator=(const QtPromptPort&) = delete;

  prompt::Reply ask(const prompt::Message& message) override;

 private:
  prompt::Reply askOnGuiThread(const prompt::Message& message);
  prompt::PromptPort* previous_;
};

}  // namespace platform::ui
