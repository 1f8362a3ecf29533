#include "maker/uxk002/MessageBox.h"

#include "platform/prompt/Prompt.h"
#include "platform/ui/MessageBoxType.h"

int CMessageBox::Show(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
  platform::prompt::Message message;
  message.text = text.toStdString();
  message.caption = caption.toStdString();
  message.buttons = platform::ui::buttonsOf(type);
  message.icon = platform::ui::iconOf(type);
  message.name = name_;
  return static_cast<int>(platform::prompt::show(message));
}
