/*
 * Finds the answer to a message: an answer kept in the profile comes first, then the installed
 * port is asked, and with no port the text is printed and the unanswered answer taken. The
 * shortcuts build a Message, converting GBK or loading a string-table text on the way, and end in
 * the same show. The port pointer is shared by the whole process and not owned here, so a port
 * must outlive its installation.
 */
#include "platform/prompt/Prompt.h"

#include "platform/process/InstalledHooks.h"
#include "platform/registry/AppProfile.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"

#include <atomic>
#include <cstdio>

namespace platform::prompt {

namespace {

constexpr const char* kSilencedSection = "MessageBox";

// Relies on the answers being numbered without gaps from Ok = 1 to No = 7. A missing entry is read
// as 0 and so counts as no answer.
bool isAnswer(int value) { return value >= static_cast<int>(Answer::Ok) && value <= static_cast<int>(Answer::No); }

// With nobody to ask, the message still reaches whoever runs the program.
Answer answerOnStandardError(const Message& message) {
  const std::string caption = message.caption.empty() ? registry::profileName() : message.caption;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.text.c_str());
  return unansweredAnswer(message);
}

}  // namespace

// The port is kept in platform/process: one for the whole process, whichever module installs
// or asks through it.
void setPort(PromptPort* p) { process::hooks::promptPort().store(p, std::memory_order_release); }

// The acquire pairs with the release in setPort: a thread that sees the pointer also sees the port
// as it was set up before being installed.
PromptPort* port() { return process::hooks::promptPort().load(std::memory_order_acquire); }

// previous_ is read before setPort replaces the port. Nested scopes must end in reverse order, or
// an outer port could be put back after it is gone.
ScopedPort::ScopedPort(PromptPort* p) : previous_(port()) { setPort(p); }

ScopedPort::~ScopedPort() { setPort(previous_); }

std::vector<Answer> answersOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
  }
  // Reached only by a value that is none of the enumerators.
  return {Answer::Ok};
}

Answer defaultAnswer(const Message& message) { return message.question ? message.question->enter : Answer::Ok; }

Answer safeAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::YesNo:
      return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
      return Answer::Cancel;
    case Buttons::AbortRetryIgnore:
      return Answer::Abort;
  }
  return Answer::Ok;
}

// A YesNo question with nothing set gives No; with unanswered set to Yes it gives Yes.
Answer unansweredAnswer(const Message& message) { return message.unanswered.value_or(safeAnswer(message.buttons())); }

bool isSilenced(const std::string& name) {
  return !name.empty() && isAnswer(registry::getProfileInt(kSilencedSection, name, 0));
}

void clearSilenced(const std::string& name) {
  if (!name.empty()) registry::deleteProfileEntry(kSilencedSection, name);
}

Answer show(const Message& message) {
  if (!message.name.empty()) {
    // Looked up before the port, so a silenced message is answered even when no port is installed:
    // a kept 6 returns Yes at once.
    const int kept = registry::getProfileInt(kSilencedSection, message.name, 0);
    if (isAnswer(kept)) return static_cast<Answer>(kept);
  }
  // Read once, so the null check and the call use the same pointer even if another thread changes
  // the port in between.
  PromptPort* current = port();
  // Leaves before the store below, so an answer nobody gave is not kept for later runs.
  if (!current) return answerOnStandardError(message);
  const Reply reply = current->ask(message);
  if (reply.silence && !message.name.empty())
    registry::writeProfileInt(kSilencedSection, message.name, static_cast<int>(reply.answer));
  return reply.answer;
}

namespace {

// Keeps the pointer, not a copy, so the question must live until show returns. The name stays
// empty, which means messages from the shortcuts cannot be silenced.
Message messageOf(const Question* question, const std::string& text, const std::string& caption, Icon icon) {
  Message message;
  message.text = text;
  message.caption = caption;
  message.icon = icon;
  message.question = question;
  return message;
}

Message messageOfId(const Question* question, unsigned stringId, Icon icon) {
  Message message = messageOf(question, strings::loadString(stringId), "", icon);
  // A missing text would show an empty box; say which text is missing instead.
  if (message.text.empty())
    message.text = "message " + std::to_string(stringId) + " is missing from the texts of " + strings::currentModule();
  // Set even when the text was missing, so the port still learns which id was meant.
  message.stringId = stringId;
  return message;
}

}  // namespace

Answer show(const std::string& text, const std::string& caption, Icon icon) {
  return show(messageOf(nullptr, text, caption, icon));
}

Answer ask(const Question& question, const std::string& text, const std::string& caption, Icon icon) {
  return show(messageOf(&question, text, caption, icon));
}

Answer showId(unsigned stringId, Icon icon) { return show(messageOfId(nullptr, stringId, icon)); }

Answer askId(const Question& question, unsigned stringId, Icon icon) {
  return show(messageOfId(&question, stringId, icon));
}

// Converts before the Message is built, because its text and caption are UTF-8 for ports and
// standard error alike.
Answer showGbk(const std::string& gbkText, const std::string& gbkCaption, Icon icon) {
  return show(text::gbkToUtf8(gbkText), text::gbkToUtf8(gbkCaption), icon);
}

Answer askGbk(const Question& question, const std::string& gbkText, const std::string& gbkCaption, Icon icon) {
  return ask(question, text::gbkToUtf8(gbkText), text::gbkToUtf8(gbkCaption), icon);
}

}  // namespace platform::prompt
