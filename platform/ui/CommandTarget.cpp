#include "platform/ui/CommandTarget.h"

#include "platform/ui/winapi/CurrentMessage.h"

namespace platform::ui {

namespace {

CommandObserver& installedObserver() {
  static CommandObserver installed;
  return installed;
}

}  // namespace

void setCommandObserver(CommandObserver observer) { installedObserver() = std::move(observer); }

void CommandTarget::OnCommandRange(int first, int last, std::function<void(int)> handler, const char* file) {
  for (int id = first; id <= last; ++id) handlers_[id] = Entry{[handler, id] { handler(id); }, HandlerSite{file}};
}

bool CommandTarget::RunCommand(int id) const {
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return false;
  if (const CommandObserver& observer = installedObserver(); observer && !observer(id, it->second.site)) return true;
  // A handler asks the current message which command it runs (print and print direct share
  // one); a command that did not come as that WM_COMMAND gets it for its run.
  const MSG& now = currentMessage();
  if (now.message == WM_COMMAND && LOWORD(now.wParam) == static_cast<unsigned>(id)) {
    it->second.run();
  } else {
    CurrentMessageScope scope(now.hwnd, WM_COMMAND, static_cast<WPARAM>(static_cast<unsigned>(id) & 0xFFFF), 0);
    it->second.run();
  }
  return true;
}

bool CommandTarget::RunUpdate(CmdUI& ui) const {
  auto it = updaters_.find(ui.m_nID);
  if (it == updaters_.end()) return false;
  it->second(ui);
  return true;
}

}  // namespace platform::ui
