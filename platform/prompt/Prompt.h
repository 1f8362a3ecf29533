#pragma once
// The user-prompt port: every message box of the suite goes through here, so engines need
// no window and tests can answer. Programs install the Qt port (platform/ui); tests install
// ScriptedPrompt; with none installed, messages go to standard error and the safe answer
// is taken: a question nobody can answer does nothing it would have to ask about.
//
// A message with a name can be silenced: once the user ticks "do not show again", the
// answer given is kept in the program's profile (section "MessageBox", entry = name) and
// returned from then on without asking, in this and every later process.
//
// A notice has one OK button. A question is asked with its descriptor (Question.h), which
// states its buttons and the one Enter presses: no question is asked without its default.

#include "platform/prompt/Question.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::prompt {

enum class Icon { None, Information, Warning, Error, Question };

struct Message {
  std::string text;      // UTF-8
  std::string caption;   // UTF-8; empty = the program's name
  Icon icon = Icon::None;
  // The question asked (a TERRAK_QUESTION constant); nullptr: a notice with its one OK button.
  const Question* question = nullptr;
  unsigned stringId = 0; // the string-table id the text came from, 0 when none
  std::string name;      // non-empty: the user may silence this message
  // The answer taken when nobody answers (no port, or the box closed without a button).
  // Unset: the safe answer of the buttons. A question whose safe answer is Yes or OK (it
  // destroys nothing and the work it belongs to expects to go on) says so here.
  std::optional<Answer> unanswered;

  Buttons buttons() const { return question ? question->buttons : Buttons::Ok; }
};

struct Reply {
  Answer answer = Answer::Ok;
  bool silence = false;  // the user asked not to be asked again (named messages only)
};

class PromptPort {
 public:
  virtual ~PromptPort() = default;
  virtual Reply ask(const Message& message) = 0;
};

// Installs the process's port (nullptr: the standard-error fallback). Caller keeps ownership.
void setPort(PromptPort* port);
PromptPort* port();

// Installs port (nullptr: nobody to ask) while it lives, then puts back the one before.
class ScopedPort {
 public:
  explicit ScopedPort(PromptPort* port);
  ~ScopedPort();
  ScopedPort(const ScopedPort&) = delete;
  ScopedPort& operator=(const ScopedPort&) = delete;

 private:
  PromptPort* previous_;
};

// Shows message (or answers from the silenced store) and returns the answer.
Answer show(const Message& message);
// Shortcuts as the call sites use them. text is UTF-8; show* give notices, ask* questions.
Answer show(const std::string& text, const std::string& caption, Icon icon);
Answer ask(const Question& question, const std::string& text, const std::string& caption, Icon icon);
// AfxMessageBox(id): the text of id in the current string module.
Answer showId(unsigned stringId, Icon icon = Icon::None);
Answer askId(const Question& question, unsigned stringId, Icon icon);
// Engine texts are GBK; these convert them.
Answer showGbk(const std::string& gbkText, const std::string& gbkCaption, Icon icon);
Answer askGbk(const Question& question, const std::string& gbkText, const std::string& gbkCaption, Icon icon);

bool isSilenced(const std::string& name);
void clearSilenced(const std::string& name);

// The answers of buttons, in the order the box shows them (Windows' order: Yes before No,
// Abort before Retry before Ignore).
std::vector<Answer> answersOf(Buttons buttons);
// The answer of the button Enter presses in message: its question's, OK for a notice. What a
// scripted user who presses Enter answers.
Answer defaultAnswer(const Message& message);
// The safe answer of buttons, the one that changes nothing: Ok, Cancel, No, Cancel, Cancel,
// Abort.
Answer safeAnswer(Buttons buttons);
// What a message nobody answers gets: its own unanswered answer, else safeAnswer.
Answer unansweredAnswer(const Message& message);

}  // namespace platform::prompt
