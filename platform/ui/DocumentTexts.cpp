/*
 * Words the two messages Document::mayReplace shows before a save, each picked in the program's
 * language.
 */
#include "platform/ui/DocumentTexts.h"

#include "platform/fs/FileFromText.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/ProgramLook.h"

namespace platform::ui::texts {

std::string replaceChangedFile(const std::string& path) {
  // The path goes in after the language is picked, so both texts need their %1.
  return strings::insertArgs(
      InProgramLanguage("%1 was changed on disk since it was opened or last saved.\n"
                        "Replace it with this document and lose those changes?",
                        "%1 在打开或上次保存之后已在磁盘上被更改。\n是否用此文档替换它并放弃那些更改？"),
      {fs::shownPathMarked(path)});
}

std::string openInAnotherWindow() {
  // No capital or full stop: cannotSaveDocument takes this as its reason.
  return InProgramLanguage("the file is open in another window of this program", "此文件已在本程序的另一个窗口中打开");
}

}  // namespace platform::ui::texts
