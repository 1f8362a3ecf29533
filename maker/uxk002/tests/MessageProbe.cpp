// Shows the named message box given on the command line in a fresh process of the program
// "UxkProbe", answering Cancel if it is asked; prints "answer=<id> shown=<count>".
#include "maker/uxk002/MessageBox.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/MessageBoxType.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  if (argc < 2) return 2;
  platform::registry::setProfileName("UxkProbe");
  platform::registry::setRegistryKey("Terrak\\Gradia");
  platform::prompt::ScriptedPrompt prompt;
  prompt.queue(platform::prompt::Answer::Cancel);
  TERRAK_QUESTION(kChangeValueType, "UxkProbe", "changeValueType", OkCancel, Cancel, System);
  int answer = CMessageBox(argv[1]).Show(nullptr, kChangeValueType, QStringLiteral("Change the value type?"),
                                         QStringLiteral("Change"), platform::ui::MB_ICONEXCLAMATION);
  std::printf("answer=%d shown=%zu\n", answer, prompt.shown().size());
  return 0;
}
