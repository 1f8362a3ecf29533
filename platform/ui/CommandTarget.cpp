#include "platform/ui/CommandTarget.h"

namespace platform::ui {

void CommandTarget::OnCommandRange(int first, int last, std::function<void(int)> handler) {
  for (int id = first; id <= last; ++id) handlers_[id] = [handler, id] { handler(id); };
}

bool CommandTarget::RunCommand(int id) const {
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return false;
  it->second();
  return true;
}

bool CommandTarget::RunUpdate(CmdUI& ui) const {
  auto it = updaters_.find(ui.m_nID);
  if (it == updaters_.end()) return false;
  it->second(ui);
  return true;
}

}  // namespace platform::ui
