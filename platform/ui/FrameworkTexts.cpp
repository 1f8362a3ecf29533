/*
 * Builds each framework message from an English and Chinese pair, chosen on every call, and fills
 * %1 and %2 by the order of the argument list. Numbers are turned into text first by crtFormat.
 * Paths and reasons of failed opening and saving are made readable here, while titles, printer
 * names and the like go in exactly as the caller gives them. A translation must keep the same
 * markers as its English twin.
 */
#include "platform/ui/FrameworkTexts.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/strings/StringTable.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/ShownName.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/ProgramLook.h"

namespace platform::ui::texts {

namespace {

const char* in(const char* english, const char* chinese) { return InProgramLanguage(english, chinese); }

}  // namespace

std::string parseInteger() { return in("Please enter an integer.", "请输入一个整数。"); }

std::string parseReal() { return in("Please enter a number.", "请输入一个数字。"); }

std::string integerRange(long long minimum, long long maximum) {
  // A range of -5 to 10 reads "between -5 and 10"; %lld matches the long long arguments.
  return strings::insertArgs(in("Please enter an integer between %1 and %2.", "请输入一个介于 %1 和 %2 之间的整数。"),
                             {text::crtFormat("%lld", minimum), text::crtFormat("%lld", maximum)});
}

std::string realRange(double minimum, double maximum) {
  // Fifteen significant digits show a limit as it was written: 0.1 reads 0.1, where seventeen
  // digits would read 0.10000000000000001.
  return strings::insertArgs(in("Please enter a number between %1 and %2.", "请输入一个介于 %1 和 %2 之间的数字。"),
                             {text::crtFormat("%.*g", 15, minimum), text::crtFormat("%.*g", 15, maximum)});
}

std::string tooManyCharacters(int maximum) {
  return strings::insertArgs(in("Please enter no more than %1 characters.", "请输入不超过 %1 个字符。"),
                             {text::crtFormat("%d", maximum)});
}

// The file as the user reads it, its drive form, a part in GBK bytes beside its UTF-8 twin
// marked; also where the reason names it.
std::string cannotOpenDocument(const std::string& path, const std::string& reason) {
  // The reason is first matched to the shown form of the path, then worded by shownReason, so the
  // file reads the same in both parts of the message.
  return strings::insertArgs(in("Cannot open %1:\n%2", "无法打开 %1：\n%2"),
                             {fs::shownPathMarked(path), shownReason(fs::reasonShowing(reason, path))});
}

// The text promises that the file on disk is unchanged, so it fits only a save that failed before
// touching the old file.
std::string cannotSaveDocument(const std::string& path, const std::string& reason) {
  return strings::insertArgs(in("Cannot save %1:\n%2\nThe file on disk is unchanged.", "无法保存 %1：\n%2\n磁盘上的文件没有改变。"),
                             {fs::shownPathMarked(path), shownReason(fs::reasonShowing(reason, path))});
}

std::string saveChanges(const std::string& title) {
  return strings::insertArgs(in("Save changes to %1?", "是否保存对 %1 的更改？"), {title});
}

std::string printFailed(const std::string& reason) {
  return strings::insertArgs(in("Printing failed: %1", "打印失败：%1"), {shownReason(reason)});
}

std::string cannotStartPrinting(const std::string& printerOrFile) {
  // Lower case and without a full stop, so that it can stand after the colon of printFailed.
  return strings::insertArgs(in("cannot start printing on %1", "无法在 %1 上开始打印"), {printerOrFile});
}

std::string printerRefusedPage(int page) {
  return strings::insertArgs(in("the printer refused page %1", "打印机拒绝了第 %1 页"), {text::crtFormat("%d", page)});
}

std::string printingCaption() { return in("Printing", "打印"); }

std::string printingDocument(const std::string& document) {
  return strings::insertArgs(in("Printing %1", "正在打印 %1"), {document});
}

std::string printingOn(const std::string& printer, const std::string& port) {
  // An empty port drops the second part, so the line does not end in a bare "on".
  return port.empty() ? strings::insertArgs(in("on %1", "打印机 %1"), {printer})
                      : strings::insertArgs(in("on %1 on %2", "打印机 %1，端口 %2"), {printer, port});
}

std::string printingPage(int page) { return strings::insertArgs(in("Page %1", "第 %1 页"), {text::crtFormat("%d", page)}); }

std::string previewCaption() { return in("Preview", "打印预览"); }

std::string printToFileCaption() { return in("Print to File", "打印到文件"); }

// Qt splits the types at the double semicolon and reads the patterns in parentheses, so both must
// survive translation.
std::string printToFileFilter() { return in("PDF Files (*.pdf);;All Files (*)", "PDF 文件 (*.pdf);;所有文件 (*)"); }

// The name is translated but the extension stays .pdf, matching the first type of the filter.
std::string printToFileDefault() { return in("Output.pdf", "输出.pdf"); }

std::string untitled() { return in("Untitled", "无标题"); }

std::string cancel() { return in("Cancel", "取消"); }

std::string pasting() { return in("Pasting...", "正在粘贴……"); }

std::string waitingForProfile(const std::string& file) {
  return strings::insertArgs(in("Waiting for another program to finish with %1...", "正在等待另一个程序用完 %1……"), {file});
}

std::string recentFilesNotSaved(const std::string& reason) {
  // Unlike in the document messages, the reason is not passed through shownReason: it appears as
  // the caller words it.
  return strings::insertArgs(in("The list of recent files could not be saved.\n%1", "无法保存最近使用的文件列表。\n%1"), {reason});
}

std::string doNotShowAgain() { return in("Do not show this message again", "不再显示此消息"); }

}  // namespace platform::ui::texts
