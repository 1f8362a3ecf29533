#include "maker/uxk002/MessageBox.h"

#include "platform/prompt/Prompt.h"
#include "platform/ui/MessageBoxType.h"

namespace {

bool goesOn(platform::prompt::Answer answer) {
  return answer == platform::prompt::Answer::Ok || answer == platform::prompt::Answer::Yes;
}

}  // namespace

int CMessageBox::Show(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
  return ShowMessage(owner, nullptr, text, caption, type);
}

int CMessageBox::Show(QWidget* owner, const platform::prompt::Question& question, const QString& text,
                      const QString& caption, unsigned type) {
  return ShowMessage(owner, &question, text, caption, type);
}

int CMessageBox::ShowMessage(QWidget*, const platform::prompt::Question* question, const QString& text,
                             const QString& caption, unsigned type) {
  platform::prompt::Message message;
  message.text = text.toStdString();
  message.caption = caption.toStdString();
  message.question = question;
  message.icon = platform::ui::iconOf(type);
  message.name = name_;
  // Silencing switches a warning off, so only an answer that goes on is kept: a kept
  // Cancel would refuse the operation from then on without ever saying why.
  if (platform::prompt::isSilenced(name_)) {
    const platform::prompt::Answer kept = platform::prompt::show(message);
    if (goesOn(kept)) return static_cast<int>(kept);
    platform::prompt::clearSilenced(name_);
  }
  const platform::prompt::Answer answer = platform::prompt::show(message);
  if (!goesOn(answer)) platform::prompt::clearSilenced(name_);
  return static_cast<int>(answer);
}
