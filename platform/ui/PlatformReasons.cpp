/*
 * Turns platform messages into the program's language by matching them against tables of English
 * patterns and filling the chosen wording with the names found. shownReason sets the thread's
 * inEnglish flag, cuts the message into lines and hands each to lineInChinese, which looks for an
 * opening and a reason around a ": " and falls back to showing unknown text as it came.
 * reasonInChinese calls itself for reasons nested behind further colons. The helpers read
 * inEnglish, so it must be set before they run. Despite their names, the InChinese helpers give
 * English wording when it is true.
 */
#include "platform/ui/PlatformReasons.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/ShownName.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/SystemErrorTexts.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::ui {

namespace {

// An English phrase and its Chinese; %1 and %2 stand for names and numbers, shown as they came.
struct Phrase {
  // Serves both as the pattern to match and, in an English program, as the wording to fill again.
  // matches takes any percent sign as a mark and reads the character after it, so a pattern cannot
  // hold a literal one.
  std::string_view english;
  // Names are looked up by number, so the order may differ from the English: "cannot write %1 for
  // \"%2\"" has %2 first in its Chinese.
  std::string_view chinese;
};

// How messages open, before the ": " that leads to the reason; the more particular first.
constexpr Phrase kOpenings[] = {
    {"cannot create a temporary file beside %1", "无法在 %1 旁创建临时文件"},
    {"cannot create a temporary folder %1", "无法创建临时文件夹 %1"},
    {"cannot create a temporary file in %1", "无法在 %1 中创建临时文件"},
    {"cannot create a file in memory", "无法在内存中创建文件"},
    {"cannot read a file in memory", "无法读取内存中的文件"},
    {"cannot copy folder %1 to %2", "无法将文件夹 %1 复制到 %2"},
    {"cannot copy %1 into %2", "无法将 %1 复制到 %2 中"},
    {"cannot rename %1 to %2", "无法将 %1 重命名为 %2"},
    {"cannot move %1 to %2", "无法将 %1 移动到 %2"},
    {"%1 cannot be used: its name holds characters the GBK character set cannot write",
     "无法使用 %1：它的名称中有中文编码（GBK）写不出的字符"},
    {"%1 cannot be used: its name, written in GBK, would name another file, %2",
     "无法使用 %1：它的名称以中文编码（GBK）写出后会指向另一个文件 %2"},
    {"%1 cannot be used: its name holds a backslash", "无法使用 %1：路径中有名称含有反斜杠“\\”"},
    {"%1 cannot be used: its name could mean either of two files (a name holding a backslash, or names differing only "
     "in case)",
     "无法使用 %1：它的名称可能指两个文件中的任何一个（名称中含有反斜杠，或名称只有大小写不同）"},
    {"cannot name %1 as a drive path", "无法用驱动器路径（C:\\…）表示 %1"},
    {"cannot name %1 as GBK text", "无法使用 %1"},
    {"cannot write %1 (saving %2)", "无法写入 %1（保存 %2 时）"},
    {"cannot set the mode of %1", "无法设置 %1 的权限"},
    {"cannot read the link %1", "无法读取链接 %1"},
    {"cannot create the link %1", "无法创建链接 %1"},
    {"cannot create folder %1", "无法创建文件夹 %1"},
    {"cannot name %1 as a code list", "无法用 %1 作代码块的名称"},
    {"cannot copy folder %1", "无法复制文件夹 %1"},
    {"cannot read folder %1", "无法读取文件夹 %1"},
    {"cannot replace %1", "无法替换 %1"},
    {"cannot rename %1", "无法重命名 %1"},
    {"cannot create %1", "无法创建 %1"},
    {"cannot remove %1", "无法删除 %1"},
    {"cannot flush %1", "无法将 %1 写入磁盘"},
    {"cannot close %1", "无法关闭 %1"},
    {"cannot write %1 for \"%2\"", "无法为“%2”写入 %1"},
    {"cannot write %1", "无法写入 %1"},
    {"cannot print on %1", "无法在 %1 上打印"},
    {"cannot save %1", "无法保存 %1"},
    {"cannot read %1", "无法读取 %1"},
    {"cannot open %1", "无法打开 %1"},
    {"cannot copy %1", "无法复制 %1"},
    {"cannot move %1", "无法移动 %1"},
    {"cannot lock %1", "无法锁定 %1"},
    {"cannot read the line settings of %1", "无法读取 %1 的线路设置"},
    {"cannot set the line settings of %1", "无法设置 %1 的线路设置"},
    {"cannot purge the queues", "无法清空收发队列"},
    {"waiting for data failed", "等待数据失败"},
    {"waiting to send failed", "等待发送失败"},
    {"read failed", "读取失败"},
    {"write failed", "写入失败"},
    {"cannot be renamed %1", "无法重命名为 %1"},
    {"\"%1\" is written to %2", "“%1”写入 %2"},
};

// Reasons, after an opening or alone.
constexpr Phrase kReasons[] = {
    {"%1 stays at %2", "%1 仍留在 %2"},
    {"the files are at their targets alone", "这些文件只在目标位置"},
    {"it is a file this operation reads", "它是此操作读取的文件"},
    {"it is a link to a file this operation reads", "它是指向此操作读取的文件的链接"},
    {"it is a link to a file open in this program", "它是指向本程序已打开的文件的链接"},
    {"it is open in this program", "此文件已在本程序中打开"},
    {"it is open in another program", "此文件已在另一个程序中打开"},
    {"a drive is mounted there", "那里挂载着一个驱动器"},
    {"it cannot be removed (%1)", "无法删除它（%1）"},
    {"its entries cannot be removed (%1)", "无法删除其中的项（%1）"},
    {"it cannot be read (%1)", "无法读取它（%1）"},
    {"its folder may not lose it (%1)", "它所在的文件夹不允许删除它（%1）"},
    {"%1 stayed: %2; other entries were removed", "%1 仍在：%2；其他项已删除"},
    {"another append writes it now", "另一个追加写入正在写此文件"},
    {"it is a link to a file that does not exist", "它是指向不存在的文件的链接"},
    {"it is a link that leads round to itself", "它是绕回自身的链接"},
    {"no path is given", "没有给出路径"},
    {"it is no full path", "它不是完整路径"},
    {"%1 stands there, a name that reads the same", "那里已有读起来相同的 %1"},
    {"it is a link to %1, a file this run reads", "它是指向本次运行读取的文件 %1 的链接"},
    {"it is a link to %1, and a code list is opened only by its own name",
     "它是指向 %1 的链接，代码块只能按它自己的名称打开"},
    {"it is a link to %1", "它是指向 %1 的链接"},
    {"it is %1, a file this run reads", "它是本次运行读取的文件 %1"},
    {"\"%1\" writes %2 in this run, and no other form of its name is free",
     "“%1”在本次运行中写入 %2，此名称也没有其他可用的形式"},
    {"\"%1\" writes %2 in this run", "“%1”在本次运行中写入 %2"},
    {"\"%1\" was written to %2 by an earlier call, and no other form of its name is free",
     "“%1”已由之前的一次调用写入 %2，此名称也没有其他可用的形式"},
    {"\"%1\" was written to %2 by an earlier call", "“%1”已由之前的一次调用写入 %2"},
    {"%1 stays the name of \"%2\", whose output was not made, and no other form of its name is free",
     "%1 仍是“%2”的名称（其输出未生成），此名称也没有其他可用的形式"},
    {"%1 stays the name of \"%2\", whose output was not made", "%1 仍是“%2”的名称（其输出未生成）"},
    {"it is not a regular file", "它不是普通文件"},
    {"%1 is not a regular file", "%1 不是普通文件"},
    {"%1 is the file it moves", "%1 就是它所移动的文件"},
    {"%1 is a link to the file it moves", "%1 是指向它所移动的文件的链接"},
    {"%1 is a folder", "%1 是文件夹"},
    {"%1 is open in this program", "%1 已在本程序中打开"},
    {"%1 is open in another program", "%1 已在另一个程序中打开"},
    {"a folder is not moved to another file system", "文件夹不会被移到另一个文件系统"},
    {"%1 is held by another program (waited %2 ms)", "%1 正被另一个程序占用（已等待 %2 毫秒）"},
    {"%1 is held by another program (waited %2 s)", "%1 正被另一个程序占用（已等待 %2 秒）"},
    {"the wait for %1 was cancelled", "对 %1 的等待已取消"},
    {"larger than the %1 bytes such a file may hold", "大于此类文件最多可有的 %1 字节"},
    {"no room for %1 bytes; the file is unchanged", "没有容纳 %1 字节的空间；文件没有改变"},
    {"cannot open it", "无法打开它"},
    {"cannot read its present content to keep it safe", "无法读取它现有的内容以保全它"},
    {"writing in place failed; the old content was written back", "原地写入失败；原有内容已写回"},
    {"writing in place failed and the old content could not be written back", "原地写入失败，原有内容也无法写回"},
    {"not a file, folder or link", "不是文件、文件夹或链接"},
    {"a file of that name exists", "已有同名的文件"},
    {"cannot copy folder %1 into itself (%2)", "无法将文件夹 %1 复制到它自身之中（%2）"},
    {"cannot write a copy twice", "无法将副本写入两次"},
    {"another database has that name", "已有另一个数据库使用此名称"},
    {"its name is no GBK text", "它的名称不是中文编码（GBK）的文字"},
    {"the name cannot be written in code page 936", "此名称无法以中文编码（代码页 936）写出"},
    {"not open", "未打开"},
    {"it changed while it was opened", "打开它时它被更改了"},
    {"the print engine did not finish the job", "打印引擎没有完成这项作业"},
    {"already saved", "已经保存过"},
    {"the code list has no file yet: save it first", "该代码表还没有文件：请先保存"},
    {"already done", "已经完成"},
    {"the file is empty", "文件是空的"},
    {"the folder %1 does not exist", "文件夹 %1 不存在"},
    {"its lock file %1 cannot be made (%2); whoever may write the folder must create it",
     "无法建立它的锁文件 %1（%2）；须由可以写入该文件夹的人建立它"},
    {"no drive holds it", "它不在任何驱动器上"},
    {"a name in it holds a backslash", "路径中有名称含有反斜杠“\\”"},
    {"a part of it is no GBK text", "它的名称中有中文编码（GBK）写不出的字符"},
    {"the text would name another file, %1", "它的名称以中文编码（GBK）写出后会指向另一个文件 %1"},
    {"it could name either of two files (a name holding a backslash, or names differing only in case)",
     "它可能指两个文件中的任何一个（名称中含有反斜杠，或名称只有大小写不同）"},
    {"it was replaced by another file since it was listed", "列出之后它已被另一个文件替换"},
    {"no file is named", "没有指定文件"},
    {"the instrument cannot open it (code %1)", "仪器无法打开它（代码 %1）"},
    {"the instrument does not answer (code %1)", "仪器没有应答（代码 %1）"},
    {"reading it from the instrument failed (code %1)", "从仪器读取它失败（代码 %1）"},
    {"the instrument cannot save its parameters (code %1)", "仪器无法保存它的参数（代码 %1）"},
    {"the line was hung up (peer gone or adapter unplugged) while reading", "读取时线路已挂断（对方已离开或适配器已拔出）"},
    {"the line was hung up (peer gone or adapter unplugged) while writing", "写入时线路已挂断（对方已离开或适配器已拔出）"},
    {"not a serial port name (COM1, COM2, ...)", "不是串口名称（COM1、COM2……）"},
    {"no such serial port", "没有这个串口"},
    {"the port is not open", "端口没有打开"},
    {"%1 is not a serial device", "%1 不是串行设备"},
    {"in use by another program", "正被另一个程序使用"},
    {"baud rate %1 is not supported (300 to 115200)", "不支持波特率 %1（300 到 115200）"},
    {"%1 data bits are not supported (5 to 8)", "不支持 %1 个数据位（5 到 8）"},
    {"1.5 stop bits are not available here; 2 stop bits are used", "这里没有 1.5 个停止位；使用 2 个停止位"},
    // The code-list converter's.
    {"it is no code-list database, or a damaged one", "它不是代码块数据库，或已损坏"},
    {"the code-list database cannot be created or written there", "无法在那里创建或写入代码块数据库"},
    {"its folder cannot be used", "无法使用它所在的文件夹"},
    {"the code list has no record number left", "代码块已没有可用的记录编号"},
    {"a record does not fit the code-list database", "有一条记录不适合代码块数据库"},
    {"the interchange file cannot be written", "无法写入交换文件"},
    {"the code list's date names no real day", "代码块的日期不是真实的日期"},
    {"the code list's date %1 names no real day", "代码块的日期 %1 不是真实的日期"},
    {"the code-list database manager failed (status %1)", "代码块数据库管理器出错（状态 %1）"},
    {"the interchange library cannot read it", "交换文件库无法读取它"},
    {"the interchange library cannot write it", "交换文件库无法写入它"},
    {"a record does not fit the interchange file", "有一条记录不适合交换文件"},
    {"the interchange library failed (status %1)", "交换文件库出错（状态 %1）"},
    {"its name has nothing before the extension to name the code list", "它的名称在扩展名之前没有可作代码块名称的部分"},
    {"its name holds a backslash", "它的名称含有反斜杠"},
    {"the code-list name %1 is longer than %2 bytes", "代码块名称 %1 超过 %2 字节"},
    {"its file name is longer than %1 bytes", "它的文件名超过 %1 字节"},
    {"the layer name %1 is longer than %2 bytes", "图层名称 %1 超过 %2 字节"},
    {"the author %1 is longer than %2 bytes", "作者 %1 超过 %2 字节"},
    {"the code %1 is longer than %2 bytes", "代码 %1 超过 %2 字节"},
    {"the description of code %1 is longer than %2 bytes", "代码 %1 的说明超过 %2 字节"},
    {"the attribute name %1 is longer than %2 bytes", "属性名称 %1 超过 %2 字节"},
    {"the value list of attribute %1 is longer than %2 bytes", "属性 %1 的值列表超过 %2 字节"},
    {"the code %1 names layer %2, which the file does not hold", "代码 %1 指向图层 %2，但文件中没有该图层"},
    {"the attribute %1 belongs to the code %2, which the file does not hold", "属性 %1 属于代码 %2，但文件中没有该代码"},
    {"the attribute %1 belongs to code %2, which the file does not hold", "属性 %1 属于代码 %2，但文件中没有该代码"},
    {"it holds no code", "其中没有任何代码"},
    {"the code at line %1 ends before its %2 lines", "从第 %1 行开始的代码不足 %2 行"},
    {"line %1 is no record of 8-character words", "第 %1 行不是由 8 个字符的字组成的记录"},
    {"the units of the file (code %1) are neither metres nor feet", "文件的单位（代码 %1）既不是米也不是英尺"},
};

// What stands where a regular file was expected ("<subject> is a FIFO, not a regular file").
constexpr Phrase kKinds[] = {
    {"a FIFO", "FIFO（命名管道）"},   {"a folder", "文件夹"}, {"a character device", "字符设备"},
    {"a block device", "块设备"},      {"a socket", "套接字"}, {"of an unknown kind", "未知类型的文件"},
};
// Begins with the comma, so that cutting it off "it is a FIFO, not a regular file" leaves "it is a
// FIFO", which ends in the bare kind.
constexpr std::string_view kNotRegular = ", not a regular file";

using Names = std::string_view[2];

// Whether text is the pattern with %1 and %2 filled by non-empty spans (each the shortest that
// lets the rest match); the spans go to names. A name ends only where the words after it
// stand, so a long text costs a look per place those words occur.
bool matches(std::string_view pattern, std::string_view text, Names& names) {
  // A pattern without a mark must equal the whole text, not just its start. The recursion ends
  // here too, when the words after the last mark are compared with what is left of the text.
  const std::size_t mark = pattern.find('%');
  if (mark == std::string_view::npos) return pattern == text;
  // A text shorter than the fixed words yields a shorter piece and fails here, so
  // text.substr(mark) below cannot start past the end.
  if (text.substr(0, mark) != pattern.substr(0, mark)) return false;
  // The slots are views into text, not copies, so they must be used while the message is still
  // alive.
  std::string_view& name = names[pattern[mark + 1] == '2' ? 1 : 0];
  const std::string_view rest = pattern.substr(mark + 2);
  const std::string_view from = text.substr(mark);
  // A mark at the end of the pattern takes all that is left, but it must be something: "cannot
  // read " with no name after it does not match "cannot read %1".
  if (rest.empty()) {
    name = from;
    return !from.empty();
  }
  const std::string_view words = rest.substr(0, rest.find('%'));
  // Starting at 1 keeps the name non-empty. With "cannot rename %1 to %2" and "cannot rename a to
  // b to c", the first " to " is found at 1 and the rest matches from there, so %1 is "a" and %2
  // is "b to c". When the rest does not match, the next place those words occur is tried.
  for (std::size_t end = from.find(words, 1); end != std::string_view::npos; end = from.find(words, end + 1)) {
    if (!matches(rest, from.substr(end), names)) continue;
    name = from.substr(0, end);
    return true;
  }
  return false;
}

// Whether the lines being shown are read in English (the tables' phrases fill their names
// but keep their words) or in Chinese.
thread_local bool inEnglish = false;

// A name a phrase holds as the user reads it, from the disk's bytes: a path of this machine by
// its drive form, a part in GBK bytes beside its UTF-8 twin marked; another name with a part
// in GBK bytes as its characters.
std::string shownNameOf(std::string_view name) {
  // Only a name that begins with a slash is treated as a path. Others, such as COM1 or a byte
  // count, go through shownName, and so does an empty one, for which front() would be undefined.
  if (name.empty() || name.front() != '/') return text::shownName(name);
  return fs::shownPathMarked(std::filesystem::path(std::string(name)));
}

// Only the pattern is scanned for marks and each name is appended whole, so a file name that
// itself contains "%1" is not filled a second time.
std::string filled(std::string_view pattern, const Names& names) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      // The increment inside the index steps onto the digit; the loop's own increment then moves
      // past it.
      out += shownNameOf(names[pattern[++i] == '2' ? 1 : 0]);
      continue;
    }
    // Going byte by byte does not harm the Chinese wording: no byte of a multi-byte UTF-8
    // character equals the percent sign.
    out += pattern[i];
  }
  return out;
}

// Gives the first pattern in table order that fits the whole text. Order matters where patterns
// overlap: "cannot rename a to b" also fits "cannot rename %1" with "a to b" as a single name, and
// is split properly only because the longer pattern stands earlier. A new entry must go before any
// broader one that would also accept its messages.
template <std::size_t N>
std::optional<std::string> fromTable(const Phrase (&table)[N], std::string_view text) {
  for (const Phrase& phrase : table) {
    // Cleared for each phrase, so nothing a failed attempt left behind can reach the wording of a
    // later one.
    Names names{};
    if (matches(phrase.english, text, names)) return filled(inEnglish ? phrase.english : phrase.chinese, names);
  }
  return std::nullopt;
}

// Reads "<subject> is <kind>, not a regular file" from its end, so the subject may itself contain
// " is ". For "/a/b.frt is a FIFO, not a regular file" the ending is cut first, then " is a FIFO",
// which leaves /a/b.frt as the subject.
std::optional<std::string> kindInChinese(std::string_view reason) {
  // The length is checked first because the unsigned difference of the sizes would wrap around for
  // a reason shorter than the ending.
  if (reason.size() < kNotRegular.size() || reason.substr(reason.size() - kNotRegular.size()) != kNotRegular)
    return std::nullopt;
  const std::string_view front = reason.substr(0, reason.size() - kNotRegular.size());
  for (const Phrase& kind : kKinds) {
    const std::string is = " is " + std::string(kind.english);
    // Equal length is refused as well, since it would leave an empty subject; the same check keeps
    // the subtraction after it from wrapping.
    if (front.size() <= is.size() || front.substr(front.size() - is.size()) != is) continue;
    const std::string_view subject = front.substr(0, front.size() - is.size());
    if (inEnglish) return shownNameOf(subject) + is + std::string(kNotRegular);
    // The pronoun "it" is translated and joined without a space, while a name is followed by one,
    // as in the tables' Chinese phrases.
    return (subject == "it" ? std::string("它") : shownNameOf(subject) + " ") + "是" + std::string(kind.chinese) +
           "，不是普通文件";
  }
  return std::nullopt;
}

// The colon between what failed and why, as the language writes it.
std::string colonShown() { return inEnglish ? ": " : "："; }

// A phrase of the tables in Chinese.
std::optional<std::string> phraseInChinese(std::string_view reason) {
  // The Chinese lookup also tells whether the text is a known system error, so it runs in English
  // programs too; there its result is dropped and the reason is returned unchanged.
  if (auto error = SystemErrorInChinese(reason)) return inEnglish ? std::string(reason) : *error;
  if (auto phrase = fromTable(kReasons, reason)) return phrase;
  return kindInChinese(reason);
}

// A reason in Chinese: a phrase, or "<what failed>: <why>" with a phrase or an opening
// before the ": " (a port's "COM1: read failed: <why>").
std::optional<std::string> reasonInChinese(std::string_view reason) {
  // The whole text is tried before any split because some phrases hold a ": " of their own, such
  // as "the code list has no file yet: save it first".
  if (auto phrase = phraseInChinese(reason)) return phrase;
  // Each ": " is tried from the left, since the first may belong to a name. In "read failed: not
  // open" the front is found among the openings and the rest among the reasons, and the two are
  // joined with the language's colon.
  for (std::size_t colon = reason.find(": "); colon != std::string_view::npos; colon = reason.find(": ", colon + 1)) {
    auto what = phraseInChinese(reason.substr(0, colon));
    if (!what) what = fromTable(kOpenings, reason.substr(0, colon));
    if (!what) continue;
    // Both halves must be known, otherwise the next colon is tried. The rest is shorter on each
    // call, so the recursion comes to an end.
    if (auto why = reasonInChinese(reason.substr(colon + 2))) return *what + colonShown() + *why;
  }
  return std::nullopt;
}

// An opening that carries its own reason ("cannot name %1 as GBK text: a part of it ..."),
// matched by the whole line.
std::optional<std::string> wholeOpeningInChinese(std::string_view text) {
  // Only patterns with a ": " inside are considered here; the others are left to the split in
  // lineInChinese. They have to be tried before that split: in "/a cannot be used: its name holds
  // a backslash" the part after the colon is also a reason by itself, so splitting would leave "/a
  // cannot be used" to be shown as if it were a name.
  for (const Phrase& phrase : kOpenings) {
    Names names{};
    if (phrase.english.find(": ") != std::string_view::npos && matches(phrase.english, text, names))
      return filled(inEnglish ? phrase.english : phrase.chinese, names);
  }
  return std::nullopt;
}

// One line of a message.
std::string lineInChinese(std::string_view text) {
  if (auto whole = wholeOpeningInChinese(text)) return *whole;
  // "<opening>: <reason>" (names may hold ": ": the reason is what follows the first ": "
  // that leads to a known one), a reason alone, or "<names>: <reason>".
  std::optional<std::string> namesAndReason;
  // A colon counts as the border only if a known reason follows it. In "cannot read a: b: not
  // open" the first leads to "b: not open", which is unknown, so the second is used and the name
  // is "a: b".
  for (std::size_t colon = text.find(": "); colon != std::string_view::npos; colon = text.find(": ", colon + 1)) {
    auto reason = reasonInChinese(text.substr(colon + 2));
    if (!reason) continue;
    if (auto opening = fromTable(kOpenings, text.substr(0, colon))) return *opening + colonShown() + *reason;
    // Only the leftmost such split is kept, and the search goes on, because a later colon may
    // still have a known opening before it. "COM1: read failed: not open" finds none, so it is
    // shown as the name COM1 followed by the whole reason.
    if (!namesAndReason) namesAndReason = shownNameOf(text.substr(0, colon)) + colonShown() + *reason;
  }
  // Comes before namesAndReason because a reason may contain ": " itself, and the split kept above
  // could then show its first half as a name.
  if (auto whole = reasonInChinese(text)) return *whole;
  if (namesAndReason) return *namesAndReason;
  // A reason the tables do not know stays as it came, after the last ": ".
  const std::size_t last = text.rfind(": ");
  // Without any ": " the whole text is tried as an opening, so a bare "cannot read /a/b" is still
  // put into the program's language.
  const std::string_view opening = last == std::string_view::npos ? text : text.substr(0, last);
  std::string shown = fromTable(kOpenings, opening).value_or(text::shownName(opening));
  if (last != std::string_view::npos) shown += colonShown() + text::shownName(text.substr(last + 2));
  return shown;
}

}  // namespace

// Compares the kind exactly, article included, and gives back one the table does not hold as it
// came. It asks for the program's language itself and neither reads nor sets inEnglish, so it does
// not depend on an earlier call of shownReason.
std::string shownFileKind(const std::string& kind) {
  if (ProgramLanguage() != ResourceLanguage::Chinese) return kind;
  for (const Phrase& known : kKinds)
    if (known.english == kind) return std::string(known.chinese);
  return kind;
}

// Sets the language flag anew on each call, so a change of language takes effect with the next
// message. The flag is per thread, so calls running on different threads do not disturb one
// another.
std::string shownReason(const std::string& message) {
  // The names a message holds are the disk's bytes, read as the user reads them where the
  // phrases find them (shownNameOf): a twin's mark needs the bytes of its name.
  inEnglish = ProgramLanguage() != ResourceLanguage::Chinese;
  // Names and reasons never span lines: a message of many lines (a list of refused files) is
  // shown line by line.
  std::string shown;
  // A view that is shortened from the front line by line; it points into message, which outlives
  // the loop.
  std::string_view rest = message;
  for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    shown += lineInChinese(rest.substr(0, end)) + "\n";
    rest.remove_prefix(end + 1);
  }
  // What follows the last newline, or the whole message when there is none. A message that ends in
  // a newline passes an empty line here.
  return shown + lineInChinese(rest);
}

// Collects the patterns from the same tables the matching uses, so an entry added to one of them
// appears here without further work.
std::vector<std::string> KnownReasonPhrases() {
  std::vector<std::string> known = SystemErrorTextsKnown();
  for (const Phrase& phrase : kOpenings) known.emplace_back(phrase.english);
  for (const Phrase& phrase : kReasons) known.emplace_back(phrase.english);
  // The table holds bare kinds, so each is built into the full sentence kindInChinese recognises,
  // for example "%1 is a FIFO, not a regular file".
  for (const Phrase& kind : kKinds) known.push_back("%1 is " + std::string(kind.english) + std::string(kNotRegular));
  return known;
}

}  // namespace platform::ui
