#include "platform/ui/PlatformReasons.h"

#include "platform/ui/ProgramLook.h"

#include <string_view>

namespace platform::ui {

namespace {

struct Phrase {
  std::string_view english;
  std::string_view chinese;
};

// How the messages open ("cannot <verb> <name>..."), longest first.
constexpr Phrase kOpenings[] = {
    {"cannot create a temporary file beside ", "无法创建临时文件，位于 "},
    {"cannot set the mode of ", "无法设置权限 "},
    {"cannot read the link ", "无法读取链接 "},
    {"cannot create the link ", "无法创建链接 "},
    {"cannot create folder ", "无法创建文件夹 "},
    {"cannot copy folder ", "无法复制文件夹 "},
    {"cannot read folder ", "无法读取文件夹 "},
    {"cannot replace ", "无法替换 "},
    {"cannot rename ", "无法重命名 "},
    {"cannot create ", "无法创建 "},
    {"cannot remove ", "无法删除 "},
    {"cannot flush ", "无法写入磁盘 "},
    {"cannot close ", "无法关闭 "},
    {"cannot write ", "无法写入 "},
    {"cannot save ", "无法保存 "},
    {"cannot read ", "无法读取 "},
    {"cannot open ", "无法打开 "},
    {"cannot copy ", "无法复制 "},
};

// What stands where a regular file was expected ("... is a FIFO, not a regular file").
constexpr Phrase kKinds[] = {
    {"a FIFO", "FIFO（命名管道）"},   {"a folder", "文件夹"}, {"a character device", "字符设备"},
    {"a block device", "块设备"},      {"a socket", "套接字"}, {"of an unknown kind", "未知类型的文件"},
};

// The C library's texts of the errors a file operation meets.
constexpr Phrase kErrors[] = {
    {"No such file or directory", "没有那个文件或目录"},
    {"Permission denied", "权限不够"},
    {"Operation not permitted", "不允许的操作"},
    {"No space left on device", "设备上没有空间"},
    {"Disk quota exceeded", "超出磁盘限额"},
    {"File too large", "文件过大"},
    {"Read-only file system", "只读文件系统"},
    {"Is a directory", "是一个目录"},
    {"Not a directory", "不是目录"},
    {"Directory not empty", "目录非空"},
    {"File exists", "文件已存在"},
    {"File name too long", "文件名过长"},
    {"Too many levels of symbolic links", "符号链接的层数过多"},
    {"Input/output error", "输入/输出错误"},
    {"Device or resource busy", "设备或资源忙"},
    {"Text file busy", "文本文件忙"},
    {"Too many open files", "打开的文件过多"},
    {"No such device or address", "没有那个设备或地址"},
    {"Invalid cross-device link", "无效的跨设备链接"},
    {"Resource temporarily unavailable", "资源暂时不可用"},
    {"Interrupted system call", "系统调用被中断"},
    {"Invalid argument", "无效的参数"},
    {"it is not a regular file", "它不是普通文件"},
    {"not open", "未打开"},
    {"already saved", "已经保存过"},
    {"already done", "已经完成"},
};

constexpr std::string_view kNotRegular = ", not a regular file";
constexpr std::string_view kLargerThan = "larger than the ";
constexpr std::string_view kBytesItMayHold = " bytes such a file may hold";

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string chineseReason(std::string_view reason) {
  for (const Phrase& error : kErrors)
    if (reason == error.english) return std::string(error.chinese);
  if (endsWith(reason, kNotRegular)) {
    // "<subject> is <kind>, not a regular file": the subject is "it" or the file a link named.
    const std::string_view front = reason.substr(0, reason.size() - kNotRegular.size());
    for (const Phrase& kind : kKinds) {
      const std::string is = " is " + std::string(kind.english);
      if (!endsWith(front, is)) continue;
      const std::string_view subject = front.substr(0, front.size() - is.size());
      return (subject == "it" ? std::string("它") : std::string(subject) + " ") + "是" + std::string(kind.chinese) +
             "，不是普通文件";
    }
  }
  if (reason.substr(0, kLargerThan.size()) == kLargerThan && endsWith(reason, kBytesItMayHold)) {
    const std::string_view bytes =
        reason.substr(kLargerThan.size(), reason.size() - kLargerThan.size() - kBytesItMayHold.size());
    return "大于此类文件最多可有的 " + std::string(bytes) + " 字节";
  }
  return std::string(reason);
}

}  // namespace

std::string shownReason(const std::string& message) {
  if (ProgramLanguage() != ResourceLanguage::Chinese) return message;
  std::string_view rest = message;
  std::string shown;
  for (const Phrase& opening : kOpenings) {
    if (rest.substr(0, opening.english.size()) != opening.english) continue;
    shown = opening.chinese;
    rest.remove_prefix(opening.english.size());
    break;
  }
  // The reason follows the last ": " (names come before it); a message without one may be a
  // reason alone.
  const std::size_t colon = rest.rfind(": ");
  if (colon == std::string_view::npos) return shown + chineseReason(rest);
  return shown + std::string(rest.substr(0, colon)) + "：" + chineseReason(rest.substr(colon + 2));
}

}  // namespace platform::ui
