#pragma once
// The prompt port for tests: records every message shown and answers from a queue (when the
// queue is empty, as a user pressing Enter: defaultAnswer). Installs itself while it lives.

#include "platform/prompt/Prompt.h"

#include <deque>
#include <mutex>
#include <vector>

namespace platform::prompt {

class ScriptedPrompt : public PromptPort {
 public:
  ScriptedPrompt();
  ~ScriptedPrompt() override;

  void queue(Answer answer, bool silence = false);
  Reply ask(const Message& message) override;

  std::vector<Message> shown() const;
  std::vector<unsigned> shownIds() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<Reply> replies_;
  std::vector<Message> shown_;
  PromptPort* previous_;
};

}  // namespace platform::prompt
