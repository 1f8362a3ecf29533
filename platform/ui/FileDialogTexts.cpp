/*
 * Picks the English or Chinese wording of each file dialog text at the moment it is asked for, so
 * nothing is cached here. Labels go through label, which turns the chosen literal into a QString
 * for the widgets. Messages stay UTF-8 std::string: most pass through withName, which puts one
 * path or name in place of %1, and those with two arguments call insertArgs themselves. Paths and
 * names from the caller are made readable by shownArgument before they enter a message.
 */
#include "platform/ui/FileDialogTexts.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/strings/StringTable.h"
#include "platform/text/ShownName.h"
#include "platform/ui/ProgramLook.h"

namespace platform::ui::texts {

namespace {

const char* in(const char* english, const char* chinese) { return InProgramLanguage(english, chinese); }

// The literals are UTF-8 bytes, so they are decoded as such; another decoding would garble the
// Chinese.
QString label(const char* english, const char* chinese) { return QString::fromUtf8(in(english, chinese)); }

// A path of this machine by its drive form, as the user reads every path (a part in GBK bytes
// beside its UTF-8 twin marked, so the question tells which one it means); a name as it reads.
std::string shownArgument(const std::string& name) {
  // A leading slash alone decides: "/home/a.tesk" is shown as a path, "a.tesk" as a plain name,
  // and an empty string counts as a name.
  const bool path = !name.empty() && name.front() == '/';
  return path ? fs::shownPathMarked(name) : text::shownName(name);
}

std::string withName(const char* english, const char* chinese, const std::string& name) {
  return strings::insertArgs(in(english, chinese), {shownArgument(name)});
}

}  // namespace

QString openCaption() { return label("Open", "打开"); }
QString saveAsCaption() { return label("Save As", "另存为"); }
QString chooseFolderCaption() { return label("Choose Folder", "选择文件夹"); }
// The ampersand marks the Alt key of the label. The Chinese text carries the same letter in
// parentheses, so the key stays the same in both languages; keep the two in step.
QString lookIn() { return label("Look &in:", "查找范围(&I):"); }
QString fileNameLabel() { return label("File &name:", "文件名(&N):"); }
QString folderNameLabel() { return label("Folder &name:", "文件夹(&N):"); }
QString fileTypeLabel() { return label("Files of &type:", "文件类型(&T):"); }
QString openButton() { return label("&Open", "打开(&O)"); }
QString saveButton() { return label("&Save", "保存(&S)"); }
QString chooseFolderButton() { return label("&Choose", "选择(&C)"); }
QString upOneLevel() { return label("Up One Level", "向上一级"); }
// A Qt filter: the pattern in the last parentheses must stay "(*)" in both languages, and only the
// words before it are translated.
QString allFiles() { return label("All Files (*)", "所有文件 (*)"); }
QString nameColumn() { return label("Name", "名称"); }
QString sizeColumn() { return label("Size", "大小"); }
QString modifiedColumn() { return label("Date Modified", "修改日期"); }

std::string replaceExisting(const std::string& path) {
  return withName("%1 already exists.\nDo you want to replace it?", "%1 已存在。\n要替换它吗？", path);
}

std::string replaceExistingWith(const std::string& path, const std::string& type) {
  // The list fills the markers by position, the file as %1 and the type as %2. The type goes in as
  // given, so the caller strips the pattern first: "Tesk-16 Files", not "Tesk-16 Files (*.tesk)".
  return strings::insertArgs(in("%1 already exists.\nDo you want to replace it?\nIt will be written as: %2",
                                "%1 已存在。\n要替换它吗？\n将写成：%2"),
                             {shownArgument(path), type});
}

std::string fileNotFound(const std::string& path) {
  return withName("%1\nFile not found.\nCheck the file name and try again.", "%1\n找不到文件。\n请检查文件名，然后重试。",
                  path);
}

std::string notAName(const std::string& path) {
  return withName("%1\nThe file name is not valid.\nCheck the file name and try again.",
                  "%1\n文件名无效。\n请检查文件名，然后重试。", path);
}

std::string folderNotFound(const std::string& path) {
  return withName("%1\nThe folder does not exist.\nCheck the path and try again.",
                  "%1\n文件夹不存在。\n请检查路径，然后重试。", path);
}

std::string isAFolder(const std::string& path) {
  return withName("%1\nis a folder, not a file.\nChoose a file and try again.", "%1\n是文件夹，不是文件。\n请选择文件，然后重试。",
                  path);
}

std::string tooManyFiles(std::size_t chosen, std::size_t maximum) {
  // With 120 chosen and a maximum of 100, %1 reads 120 and %2 reads 100.
  return strings::insertArgs(in("%1 files are chosen; at most %2 can be opened at once.\nChoose fewer files and try again.",
                                "已选择 %1 个文件；一次最多可打开 %2 个。\n请少选一些文件，然后重试。"),
                             {std::to_string(chosen), std::to_string(maximum)});
}
}  // namespace platform::ui::texts
