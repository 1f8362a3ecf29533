// The platform's reasons, one table: Chinese in a Chinese program, names as they read (a path
// of this machine by its drive form);
// every phrase platform/fs, the serial ports and the profiles' locks write and every system
// error text has its Chinese.
#include "platform/fs/DriveMap.h"
#include "platform/fs/WindowsError.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/SuiteLook.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;

// Runs each row through shownReason twice, first as an English program and then as a Chinese one.
// Some rows pin down where a message is split: in "cannot read /a/b: c.txt: Permission denied" the
// first colon belongs to the file name, so the path is "/a/b: c.txt" and only the last part is the
// reason. The closing rows show the fallbacks: an unknown reason after a known opening keeps its
// English words, and a wholly unknown message comes back unchanged.
TEST(PlatformReasons, AChineseProgramShowsThePlatformsReasonsInChinese) {
  const struct {
    const char* message;  // as the platform writes it
    // Only rooted paths change: /a/b.frt becomes Z:\a\b.frt, also in the middle of a message,
    // while the relative t/qg01001d00.21o and names that have a drive letter already stay as they
    // are.
    const char* english;  // as an English program shows it: paths by their drive form
    // Numbers and names are carried over, but their order may change with the grammar: the row for
    // "X_1" names the path first in English and the quoted name first in Chinese. Colons between
    // the parts become full-width ones, those inside a name do not.
    const char* chinese;
  } cases[] = {
      {"cannot write /数据/管道.prn: it is a FIFO, not a regular file",
       "cannot write Z:\\数据\\管道.prn: it is a FIFO, not a regular file",
       "无法写入 Z:\\数据\\管道.prn：它是FIFO（命名管道），不是普通文件"},
      {"cannot save /a/b.frt: it is a folder, not a regular file",
       "cannot save Z:\\a\\b.frt: it is a folder, not a regular file",
       "无法保存 Z:\\a\\b.frt：它是文件夹，不是普通文件"},
      {"cannot write /a/link.prn: /dev/null is a character device, not a regular file",
       "cannot write Z:\\a\\link.prn: Z:\\dev\\null is a character device, not a regular file",
       "无法写入 Z:\\a\\link.prn：Z:\\dev\\null 是字符设备，不是普通文件"},
      {"cannot read /a/x.mdt: it is a socket, not a regular file",
       "cannot read Z:\\a\\x.mdt: it is a socket, not a regular file",
       "无法读取 Z:\\a\\x.mdt：它是套接字，不是普通文件"},
      {"cannot write /数据/a.tesk: it is a file this operation reads",
       "cannot write Z:\\数据\\a.tesk: it is a file this operation reads",
       "无法写入 Z:\\数据\\a.tesk：它是此操作读取的文件"},
      {"cannot write /数据/b.tesk: it is a link to a file this operation reads",
       "cannot write Z:\\数据\\b.tesk: it is a link to a file this operation reads",
       "无法写入 Z:\\数据\\b.tesk：它是指向此操作读取的文件的链接"},
      {"cannot open /a/x.mdt: No such file or directory",
       "cannot open Z:\\a\\x.mdt: No such file or directory",
       "无法打开 Z:\\a\\x.mdt：没有那个文件或目录"},
      {"cannot create /a/x.mdt: File exists",
       "cannot create Z:\\a\\x.mdt: File exists",
       "无法创建 Z:\\a\\x.mdt：文件已存在"},
      {"cannot read /a/b: c.txt: Permission denied",
       "cannot read Z:\\a\\b: c.txt: Permission denied",
       "无法读取 Z:\\a\\b: c.txt：权限不够"},
      {"cannot rename /a/.b.tmp to /a/b: Permission denied",
       "cannot rename Z:\\a\\.b.tmp to Z:\\a\\b: Permission denied",
       "无法将 Z:\\a\\.b.tmp 重命名为 Z:\\a\\b：权限不够"},
      {"cannot write /a/.b.tmp (saving /a/b): No space left on device",
       "cannot write Z:\\a\\.b.tmp (saving Z:\\a\\b): No space left on device",
       "无法写入 Z:\\a\\.b.tmp（保存 Z:\\a\\b 时）：设备上没有空间"},
      {"cannot read /a/big.mdt: larger than the 16777216 bytes such a file may hold",
       "cannot read Z:\\a\\big.mdt: larger than the 16777216 bytes such a file may hold",
       "无法读取 Z:\\a\\big.mdt：大于此类文件最多可有的 16777216 字节"},
      {"cannot write /a/b.dat: cannot open it: Permission denied",
       "cannot write Z:\\a\\b.dat: cannot open it: Permission denied",
       "无法写入 Z:\\a\\b.dat：无法打开它：权限不够"},
      {"cannot write /a/b.dat: no room for 4096 bytes; the file is unchanged: No space left on device",
       "cannot write Z:\\a\\b.dat: no room for 4096 bytes; the file is unchanged: No space left on device",
       "无法写入 Z:\\a\\b.dat：没有容纳 4096 字节的空间；文件没有改变：设备上没有空间"},
      {"/tmp/r/terrak.lock is held by another program (waited 30 s)",
       "Z:\\tmp\\r\\terrak.lock is held by another program (waited 30 s)",
       "Z:\\tmp\\r\\terrak.lock 正被另一个程序占用（已等待 30 秒）"},
      {"/tmp/r/terrak.lock is held by another program (waited 500 ms)",
       "Z:\\tmp\\r\\terrak.lock is held by another program (waited 500 ms)",
       "Z:\\tmp\\r\\terrak.lock 正被另一个程序占用（已等待 500 毫秒）"},
      {"the wait for /tmp/r/terrak.lock was cancelled",
       "the wait for Z:\\tmp\\r\\terrak.lock was cancelled",
       "对 Z:\\tmp\\r\\terrak.lock 的等待已取消"},
      {"cannot copy folder /a/工程 into itself (/a/工程/备份)",
       "cannot copy folder Z:\\a\\工程 into itself (Z:\\a\\工程\\备份)",
       "无法将文件夹 Z:\\a\\工程 复制到它自身之中（Z:\\a\\工程\\备份）"},
      {"cannot copy /tmp/r/qg01001d00.21o.rtp into t/qg01001d00.21o: No space left on device",
       "cannot copy Z:\\tmp\\r\\qg01001d00.21o.rtp into t/qg01001d00.21o: No space left on device",
       "无法将 Z:\\tmp\\r\\qg01001d00.21o.rtp 复制到 t/qg01001d00.21o 中：设备上没有空间"},
      {"cannot copy folder /a/x to /b/x: a file of that name exists",
       "cannot copy folder Z:\\a\\x to Z:\\b\\x: a file of that name exists",
       "无法将文件夹 Z:\\a\\x 复制到 Z:\\b\\x：已有同名的文件"},
      {"cannot move /d/Old3.dbd to /d/Db/Old3.dbd: another database has that name",
       "cannot move Z:\\d\\Old3.dbd to Z:\\d\\Db\\Old3.dbd: another database has that name",
       "无法将 Z:\\d\\Old3.dbd 移动到 Z:\\d\\Db\\Old3.dbd：已有另一个数据库使用此名称"},
      {"/a/a\xF0\x9F\x93\x8D.ivr cannot be used: its name holds characters the GBK character set cannot write",
       "Z:\\a\\a\xF0\x9F\x93\x8D.ivr cannot be used: its name holds characters the GBK character set cannot write",
       "无法使用 Z:\\a\\a\xF0\x9F\x93\x8D.ivr：它的名称中有中文编码（GBK）写不出的字符"},
      {"C:\\测量\\a.frt: its name is no GBK text\nC:\\测量\\b.frt: its name is no GBK text",
       "C:\\测量\\a.frt: its name is no GBK text\nC:\\测量\\b.frt: its name is no GBK text",
       "C:\\测量\\a.frt：它的名称不是中文编码（GBK）的文字\nC:\\测量\\b.frt：它的名称不是中文编码（GBK）的文字"},
      {"COM1: the line was hung up (peer gone or adapter unplugged) while reading",
       "COM1: the line was hung up (peer gone or adapter unplugged) while reading",
       "COM1：读取时线路已挂断（对方已离开或适配器已拔出）"},
      {"COM2: read failed: Input/output error",
       "COM2: read failed: Input/output error",
       "COM2：读取失败：输入/输出错误"},
      {"C:\\CONF\\CONFIG1.TLF: the instrument does not answer (code 3105)",
       "C:\\CONF\\CONFIG1.TLF: the instrument does not answer (code 3105)",
       "C:\\CONF\\CONFIG1.TLF：仪器没有应答（代码 3105）"},
      {"C:\\CONF\\PARAMDNL.PAR: the instrument cannot save its parameters (code 3920)",
       "C:\\CONF\\PARAMDNL.PAR: the instrument cannot save its parameters (code 3920)",
       "C:\\CONF\\PARAMDNL.PAR：仪器无法保存它的参数（代码 3920）"},
      {"COM3: in use by another program",
       "COM3: in use by another program",
       "COM3：正被另一个程序使用"},
      {"COM4: cannot set the line settings of /dev/pts/4: Invalid argument",
       "COM4: cannot set the line settings of Z:\\dev\\pts\\4: Invalid argument",
       "COM4：无法设置 Z:\\dev\\pts\\4 的线路设置：无效的参数"},
      {"cannot lock /数据/pool.dat: /数据/.pool.dat.lock is held by another program (waited 0 s)",
       "cannot lock Z:\\数据\\pool.dat: Z:\\数据\\.pool.dat.lock is held by another program (waited 0 s)",
       "无法锁定 Z:\\数据\\pool.dat：Z:\\数据\\.pool.dat.lock 正被另一个程序占用（已等待 0 秒）"},
      {"cannot lock /a/Dralo.ini: the wait for /a/.dralo.ini.lock was cancelled",
       "cannot lock Z:\\a\\Dralo.ini: the wait for Z:\\a\\.dralo.ini.lock was cancelled",
       "无法锁定 Z:\\a\\Dralo.ini：对 Z:\\a\\.dralo.ini.lock 的等待已取消"},
      {"cannot lock /opt/ulm.ini: its lock file /opt/.ulm.ini.lock cannot be made (Permission denied); whoever may "
       "write the folder must create it",
       "cannot lock Z:\\opt\\ulm.ini: its lock file Z:\\opt\\.ulm.ini.lock cannot be made (Permission denied); whoever may "
       "write the folder must create it",
       "无法锁定 Z:\\opt\\ulm.ini：无法建立它的锁文件 Z:\\opt\\.ulm.ini.lock（Permission denied）；须由可以写入该文件夹的人建立它"},
      {"cannot read /数据/空.frt: the file is empty",
       "cannot read Z:\\数据\\空.frt: the file is empty",
       "无法读取 Z:\\数据\\空.frt：文件是空的"},
      {"/数据/ağb.FRT: the name cannot be written in code page 936",
       "Z:\\数据\\ağb.FRT: the name cannot be written in code page 936",
       "Z:\\数据\\ağb.FRT：此名称无法以中文编码（代码页 936）写出"},
      {"cannot write /数据/测量控制点代码列表一二三四五六七.crf: the code-list name \"测量控制点代码列表一二三四五六七\" is "
       "longer than 30 bytes",
       "cannot write Z:\\数据\\测量控制点代码列表一二三四五六七.crf: the code-list name \"测量控制点代码列表一二三四五六七\" is "
       "longer than 30 bytes",
       "无法写入 Z:\\数据\\测量控制点代码列表一二三四五六七.crf：代码块名称 \"测量控制点代码列表一二三四五六七\" 超过 30 字节"},
      {"cannot read /数据/layer.ivr: the code \"BAUM\" names layer 9, which the file does not hold",
       "cannot read Z:\\数据\\layer.ivr: the code \"BAUM\" names layer 9, which the file does not hold",
       "无法读取 Z:\\数据\\layer.ivr：代码 \"BAUM\" 指向图层 9，但文件中没有该图层"},
      {"cannot read /a/foreign.crf: it is no code-list database, or a damaged one",
       "cannot read Z:\\a\\foreign.crf: it is no code-list database, or a damaged one",
       "无法读取 Z:\\a\\foreign.crf：它不是代码块数据库，或已损坏"},
      {"cannot read /a/旧.cde: the code at line 14 ends before its 6 lines",
       "cannot read Z:\\a\\旧.cde: the code at line 14 ends before its 6 lines",
       "无法读取 Z:\\a\\旧.cde：从第 14 行开始的代码不足 6 行"},
      {"cannot write /a/b.crf: the code-list database manager failed (status 3333)",
       "cannot write Z:\\a\\b.crf: the code-list database manager failed (status 3333)",
       "无法写入 Z:\\a\\b.crf：代码块数据库管理器出错（状态 3333）"},
      {"cannot write C:\\DATA\\A_B_C.txt: it is C:\\CONVERT\\A_B_C.txt, a file this run reads",
       "cannot write C:\\DATA\\A_B_C.txt: it is C:\\CONVERT\\A_B_C.txt, a file this run reads",
       "无法写入 C:\\DATA\\A_B_C.txt：它是本次运行读取的文件 C:\\CONVERT\\A_B_C.txt"},
      {"cannot write C:\\QC\\r.log: it is a link to C:\\raw\\a.qrd, a file this run reads",
       "cannot write C:\\QC\\r.log: it is a link to C:\\raw\\a.qrd, a file this run reads",
       "无法写入 C:\\QC\\r.log：它是指向本次运行读取的文件 C:\\raw\\a.qrd 的链接"},
      {"cannot write C:\\DATA\\X_1.txt for \"X_1\": \"X:1\" writes C:\\DATA\\X_1.txt in this run",
       "cannot write C:\\DATA\\X_1.txt for \"X_1\": \"X:1\" writes C:\\DATA\\X_1.txt in this run",
       "无法为“X_1”写入 C:\\DATA\\X_1.txt：“X:1”在本次运行中写入 C:\\DATA\\X_1.txt"},
      {"cannot write C:\\DATA\\X_1.txt for \"X_1\": \"X:1\" writes C:\\DATA\\X_1.txt in this run, and no other "
       "form of its name is free",
       "cannot write C:\\DATA\\X_1.txt for \"X_1\": \"X:1\" writes C:\\DATA\\X_1.txt in this run, and no other "
       "form of its name is free",
       "无法为“X_1”写入 C:\\DATA\\X_1.txt：“X:1”在本次运行中写入 C:\\DATA\\X_1.txt，此名称也没有其他可用的形式"},
      {"\"X_1\" is written to C:\\DATA\\X_1(2).txt: \"X:1\" writes C:\\DATA\\X_1.txt in this run",
       "\"X_1\" is written to C:\\DATA\\X_1(2).txt: \"X:1\" writes C:\\DATA\\X_1.txt in this run",
       "“X_1”写入 C:\\DATA\\X_1(2).txt：“X:1”在本次运行中写入 C:\\DATA\\X_1.txt"},
      {"cannot write C:\\QC\\r0800.html for \"r0800\": \"r0800\" was written to C:\\QC\\r0800.html by an earlier call",
       "cannot write C:\\QC\\r0800.html for \"r0800\": \"r0800\" was written to C:\\QC\\r0800.html by an earlier call",
       "无法为“r0800”写入 C:\\QC\\r0800.html：“r0800”已由之前的一次调用写入 C:\\QC\\r0800.html"},
      {"The system cannot find the file specified.",
       "The system cannot find the file specified.",
       "系统找不到指定的文件。"},
      {"Read-only file system",
       "Read-only file system",
       "只读文件系统"},
      {"cannot open /a/b: an error of its own",
       "cannot open Z:\\a\\b: an error of its own",
       "无法打开 Z:\\a\\b：an error of its own"},
      {"a message of another kind",
       "a message of another kind",
       "a message of another kind"},
  };
  // This pass sets no language and so relies on the program not being Chinese when the test
  // starts.
  for (const auto& c : cases) EXPECT_EQ(ui::shownReason(c.message), c.english) << "an English program";
  // The next test again expects English before it sets a language, so the Chinese set below must
  // not outlast this test; the scope object therefore has to exist before the change.
  testsupport::ProgramLookScope look;
  ui::SetProgramLanguage(ui::ResourceLanguage::Chinese);
  for (const auto& c : cases) EXPECT_EQ(ui::shownReason(c.message), c.chinese);
}

// A name the disk holds in GBK bytes reads as its characters in every program's reason.
TEST(PlatformReasons, ANameInGbkBytesReadsAsItsCharacters) {
  // The second folder's name ends in the byte 5C, which is also the ASCII backslash. The expected
  // text shows 测乗 as one name, so the bytes must be read in pairs and that one not taken for a
  // separator. A hex escape runs on over any hex digits that follow, so a name put here must be
  // followed by some other character, as the slash does now.
  const std::string message = "cannot move /d/\xCA\xFD\xBE\xDD/Old3.dbd to /d/\xB2\xE2\x81\x5C/Old3.dbd: another database has that name";
  EXPECT_EQ(ui::shownReason(message), "cannot move Z:\\d\\数据\\Old3.dbd to Z:\\d\\测乗\\Old3.dbd: another database has that name");
  testsupport::ProgramLookScope look;
  ui::SetProgramLanguage(ui::ResourceLanguage::Chinese);
  EXPECT_EQ(ui::shownReason(message), "无法将 Z:\\d\\数据\\Old3.dbd 移动到 Z:\\d\\测乗\\Old3.dbd：已有另一个数据库使用此名称");
}

// A folder in GBK bytes beside its UTF-8 twin reads with the twin's mark, so the reason tells
// which of the two it means; the twin reads without it.
TEST(PlatformReasons, AFolderInGbkBytesBesideItsUtf8TwinIsMarked) {
  // Declared before the drive, so the drive mapping ends before the folder behind it goes.
  testsupport::TempDir dir;
  const platform::fs::ScopedDrive drive('C', dir.path());
  // The two names differ in bytes but read the same as characters, so the disk holds two folders.
  // Both must be there for the mark: the test above names folders in GBK bytes without making a
  // twin, and expects none.
  std::filesystem::create_directories(dir.file("\xB2\xE2\xC1\xBF"));
  std::filesystem::create_directories(dir.file("测量"));
  // The file a.frt is never created; the mark depends on the folders alone.
  const std::string gbk = "cannot read " + dir.file("\xB2\xE2\xC1\xBF/a.frt") + ": it is a FIFO, not a regular file";
  const std::string utf8 = "cannot read " + dir.file("测量/a.frt") + ": it is a FIFO, not a regular file";
  // The mark follows the folder that needs it, not the end of the path, and the file name after it
  // stays bare.
  EXPECT_EQ(ui::shownReason(gbk), "cannot read C:\\测量 (GBK)\\a.frt: it is a FIFO, not a regular file");
  EXPECT_EQ(ui::shownReason(utf8), "cannot read C:\\测量\\a.frt: it is a FIFO, not a regular file");
  testsupport::ProgramLookScope look;
  ui::SetProgramLanguage(ui::ResourceLanguage::Chinese);
  // The mark is part of the name shown, so it reads the same in both languages.
  EXPECT_EQ(ui::shownReason(gbk), "无法读取 C:\\测量 (GBK)\\a.frt：它是FIFO（命名管道），不是普通文件");
  EXPECT_EQ(ui::shownReason(utf8), "无法读取 C:\\测量\\a.frt：它是FIFO（命名管道），不是普通文件");
}

// A literal's text as the program writes it: \" and \\ stand for one character.
std::string Unescaped(const std::string& literal) {
  std::string text;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    // Steps over the backslash so that the character after it is the one appended. For a double
    // backslash that is the second one, which the loop then passes, so it cannot start another
    // escape. Other escapes, such as \n, keep both their characters, and a backslash at the very
    // end is kept because nothing follows it.
    if (literal[i] == '\\' && i + 1 < literal.size() && (literal[i + 1] == '"' || literal[i + 1] == '\\')) ++i;
    text += literal[i];
  }
  return text;
}

// The string literals of a C++ source, comments and character literals left out.
std::vector<std::string> StringLiterals(const std::string& source) {
  std::vector<std::string> literals;
  // The header has no increment because each branch moves i by its own amount. Comments are looked
  // for before quotes, so an apostrophe or quote inside a comment opens no literal.
  for (std::size_t i = 0; i < source.size();) {
    if (source.compare(i, 2, "//") == 0) {
      // Stops at the line's end, which the last branch then steps over. Without a further newline
      // i becomes npos and the check at the foot of the loop ends the scan.
      i = source.find('\n', i);
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i);
      // Adding 2 to npos would wrap round to 1 and start the scan again near the top of the
      // source.
      if (i != std::string::npos) i += 2;
    } else if (source[i] == '"' || source[i] == '\'') {
      // Character literals are walked like strings though they are not kept; otherwise the quote
      // in '"' would open a string and turn the rest of the source inside out.
      const char quote = source[i];
      // Moves to the closing quote, two characters at a time over an escape, so in "a\"b" the
      // inner quote does not end the literal.
      std::size_t end = i + 1;
      while (end < source.size() && source[end] != quote) end += source[end] == '\\' ? 2 : 1;
      // The text between the quotes is cut out before it is unescaped, since end counts characters
      // of the source. Neighbouring literals that the compiler would join come out as separate
      // pieces, and each is looked up on its own.
      if (quote == '"') literals.push_back(Unescaped(source.substr(i + 1, end - i - 1)));
      i = end + 1;
    } else {
      ++i;
    }
    if (i == std::string::npos) break;
  }
  return literals;
}

// A piece of a message: words with a space between (not a path, pattern or single word).
bool IsPhrase(const std::string& literal) {
  // Set once two letters stand side by side anywhere. "cannot write " passes; " s)" has a space
  // but no two letters together, and "/dev/null" has letters but no space, so both are left out.
  bool words = false;
  // Written as i + 1 < size because size() - 1 would wrap round for an empty literal. The casts
  // below matter for bytes of Chinese text, which may be negative as char, a value isalpha does
  // not accept.
  for (std::size_t i = 0; i + 1 < literal.size(); ++i)
    words = words || (std::isalpha(static_cast<unsigned char>(literal[i])) != 0 &&
                      std::isalpha(static_cast<unsigned char>(literal[i + 1])) != 0);
  return words && literal.find(' ') != std::string::npos;
}

std::string Trimmed(const std::string& phrase) {
  // Sources write phrases as pieces to be joined with names and numbers, so their ends carry
  // spaces and punctuation that would get in the way of the lookup.
  const char* const edges = " :;,(";
  const std::size_t first = phrase.find_first_not_of(edges);
  // For " (waited " the first kept character is at 2 and the last at 7, so the length is 7 - 2 + 1
  // = 6 and the result "waited". Text made only of edge characters gives an empty string, which
  // would be found in any table entry; IsPhrase keeps such literals out by asking for letters.
  return first == std::string::npos ? std::string() : phrase.substr(first, phrase.find_last_not_of(edges) - first + 1);
}

// The sources whose messages reach the user as reasons: platform/fs, the serial ports and the
// profiles' locks.
std::vector<std::filesystem::path> ReasonSources() {
  // The sources are read while the test runs, so the source tree must still be at the path the
  // build put into this macro.
  const std::filesystem::path platform = std::filesystem::path(TERRAK_SOURCE_DIR) / "platform";
  // From the profile folder just this one source is read. The two folders below are listed afresh
  // on each run, without their subfolders, so a new .cpp file there is covered at once while text
  // in headers is not. A folder that cannot be opened throws and fails the test.
  std::vector<std::filesystem::path> sources{platform / "profile" / "LockedFile.cpp"};
  for (const char* folder : {"fs", "serial"})
    for (const auto& entry : std::filesystem::directory_iterator(platform / folder))
      if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
  return sources;
}

// A phrase added to those sources without its Chinese fails here.
TEST(PlatformReasons, EveryPhraseThePlatformWritesIsInTheTable) {
  const std::vector<std::string> known = ui::KnownReasonPhrases();
  // Counts the phrases looked at, so that the test cannot pass by having read nothing.
  std::size_t phrases = 0;
  for (const std::filesystem::path& path : ReasonSources()) {
    std::ifstream file(path);
    std::stringstream source;
    source << file.rdbuf();
    for (const std::string& literal : StringLiterals(source.str())) {
      // Tested on the whole literal, before trimming, because the space that makes a phrase may be
      // the one at its edge: "cannot " counts, "cannot" does not.
      if (!IsPhrase(literal)) continue;
      ++phrases;
      const std::string phrase = Trimmed(literal);
      bool found = false;
      // Looks for the piece inside a table entry, not the other way round, since a literal may
      // hold just part of an entry. The match is exact in case and inner punctuation, so rewording
      // a message in the sources calls for the same change in the table.
      for (const std::string& english : known) found = found || english.find(phrase) != std::string::npos;
      // An expectation rather than an assertion, so one run lists all the phrases that lack an
      // entry.
      EXPECT_TRUE(found) << path.parent_path().filename().string() << "/" << path.filename().string() << ": \""
                         << literal << "\" has no Chinese";
    }
  }
  EXPECT_GT(phrases, 0u) << "no phrases read";
}

// Every error text the C library and the Windows layer write reads in Chinese.
TEST(PlatformReasons, EverySystemErrorTextIsInTheTable) {
  std::vector<std::string> texts;
  for (int code = 1; code < 200; ++code) {
    // Copied into a string at once, because a later call of strerror may overwrite the text it
    // returned.
    const std::string text = std::strerror(code);
    // Numbers without an error of their own give a text beginning with "Unknown error", which is
    // no message to translate.
    if (text.rfind("Unknown error", 0) != 0) texts.push_back(text);
  }
  // Asks both Windows functions about the codes 0 to 2999 and drops the empty answers. A text that
  // several codes share is collected more than once, which only repeats its check.
  for (std::uint32_t code = 0; code < 3000; ++code)
    for (const std::string& text : {platform::fs::windowsErrorText(code), platform::fs::windowsNetworkErrorText(code)})
      if (!text.empty()) texts.push_back(text);
  // An assertion, since with few or no texts the loop below would pass without having shown
  // anything.
  ASSERT_GT(texts.size(), 100u);
  testsupport::ProgramLookScope look;
  ui::SetProgramLanguage(ui::ResourceLanguage::Chinese);
  for (const std::string& text : texts) {
    // Compares the result with the input only, so it shows that a text has some translation and
    // not that the wording is right; the exact wording of chosen texts is held by the table in the
    // first test.
    EXPECT_NE(ui::shownReason(text), text) << "\"" << text << "\" has no Chinese";
    EXPECT_NE(ui::shownReason("cannot write /a/b: " + text), "无法写入 /a/b：" + text);
  }
}

}  // namespace
