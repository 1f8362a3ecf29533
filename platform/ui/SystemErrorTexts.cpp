/*
 * Translates a system error text by looking up its wording, not its number. Three constant tables
 * pair error codes with Chinese; on first use the codes are turned into the texts their own layers
 * produce, and the resulting list of text pairs is kept for the life of the process. Both public
 * functions read that one list: one searches it for a translation, the other copies out its keys.
 * Since the keys come from the producing functions, a text matches as long as it is worded as it
 * was when the list was built.
 */
#include "platform/ui/SystemErrorTexts.h"

#include "platform/fs/WindowsError.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

// One row of a source table. The same shape serves C library and Windows codes, so a code has
// meaning only together with the table it stands in.
struct ErrorText {
  int code;
  // Points at a string literal, which lives as long as the process, so the finished list can keep
  // the bare pointer without copying the text.
  const char* chinese;
};

// Every error number the C library has a text for.
constexpr ErrorText kErrorTexts[] = {
    {EPERM, "不允许的操作"},
    {ENOENT, "没有那个文件或目录"},
    {ESRCH, "没有那个进程"},
    {EINTR, "系统调用被中断"},
    {EIO, "输入/输出错误"},
    {ENXIO, "没有那个设备或地址"},
    {E2BIG, "参数列表过长"},
    {ENOEXEC, "可执行文件格式错误"},
    {EBADF, "错误的文件描述符"},
    {ECHILD, "没有子进程"},
    {EAGAIN, "资源暂时不可用"},
    {ENOMEM, "无法分配内存"},
    {EACCES, "权限不够"},
    {EFAULT, "错误的地址"},
    {ENOTBLK, "需要块设备"},
    {EBUSY, "设备或资源忙"},
    {EEXIST, "文件已存在"},
    {EXDEV, "无效的跨设备链接"},
    {ENODEV, "没有那个设备"},
    {ENOTDIR, "不是目录"},
    {EISDIR, "是一个目录"},
    {EINVAL, "无效的参数"},
    {ENFILE, "系统中打开的文件过多"},
    {EMFILE, "打开的文件过多"},
    {ENOTTY, "对设备不适当的 ioctl 操作"},
    {ETXTBSY, "文本文件忙"},
    {EFBIG, "文件过大"},
    {ENOSPC, "设备上没有空间"},
    {ESPIPE, "非法 seek 操作"},
    {EROFS, "只读文件系统"},
    {EMLINK, "链接过多"},
    {EPIPE, "断开的管道"},
    {EDOM, "数值参数超出域"},
    {ERANGE, "数值结果超出范围"},
    {EDEADLK, "已避免资源死锁"},
    {ENAMETOOLONG, "文件名过长"},
    {ENOLCK, "没有可用的锁"},
    {ENOSYS, "函数未实现"},
    {ENOTEMPTY, "目录非空"},
    {ELOOP, "符号链接的层数过多"},
    {ENOMSG, "没有符合需求格式的消息"},
    {EIDRM, "标识符已删除"},
    {ECHRNG, "通道编号超出范围"},
    {EL2NSYNC, "级别 2 尚未同步"},
    {EL3HLT, "级别 3 已停止"},
    {EL3RST, "级别 3 已重置"},
    {ELNRNG, "链接数超出范围"},
    {EUNATCH, "未加载协议驱动程序"},
    {ENOCSI, "没有可用的 CSI 结构"},
    {EL2HLT, "级别 2 已停止"},
    {EBADE, "无效的交换"},
    {EBADR, "无效的请求描述符"},
    {EXFULL, "交换已满"},
    {ENOANO, "没有 anode"},
    {EBADRQC, "无效的请求码"},
    {EBADSLT, "无效的槽"},
    {EBFONT, "错误的字体文件格式"},
    {ENOSTR, "设备不是流"},
    {ENODATA, "没有可用的数据"},
    {ETIME, "计时器超时"},
    {ENOSR, "流资源不足"},
    {ENONET, "机器不在网络中"},
    {ENOPKG, "软件包未安装"},
    {EREMOTE, "对象是远程的"},
    {ENOLINK, "链接已断开"},
    {EADV, "通告错误"},
    {ESRMNT, "Srmount 错误"},
    {ECOMM, "发送时出现通讯错误"},
    {EPROTO, "协议错误"},
    {EMULTIHOP, "尝试 Multihop"},
    {EDOTDOT, "RFS 特定错误"},
    {EBADMSG, "错误的消息"},
    {EOVERFLOW, "对于定义的数据类型来说值过大"},
    {ENOTUNIQ, "名称在网络上不是唯一的"},
    {EBADFD, "文件描述符处于错误状态"},
    {EREMCHG, "远程地址已改变"},
    {ELIBACC, "无法访问必需的共享库"},
    {ELIBBAD, "正在访问一个已损坏的共享库"},
    {ELIBSCN, "a.out 中的 .lib 节已损坏"},
    {ELIBMAX, "试图与过多的共享库相链接"},
    {ELIBEXEC, "无法直接执行共享库"},
    {EILSEQ, "无效或不完整的多字节字符或宽字符"},
    {ERESTART, "被中断的系统调用应该重新启动"},
    {ESTRPIPE, "流管道错误"},
    {EUSERS, "用户过多"},
    {ENOTSOCK, "对非套接字进行套接字操作"},
    {EDESTADDRREQ, "需要目标地址"},
    {EMSGSIZE, "消息过长"},
    {EPROTOTYPE, "套接字的协议类型错误"},
    {ENOPROTOOPT, "不可用的协议"},
    {EPROTONOSUPPORT, "不支持的协议"},
    {ESOCKTNOSUPPORT, "不支持的套接字类型"},
    {ENOTSUP, "不支持的操作"},
    {EPFNOSUPPORT, "不支持的协议族"},
    {EAFNOSUPPORT, "协议不支持的地址族"},
    {EADDRINUSE, "地址已在使用"},
    {EADDRNOTAVAIL, "无法指定被请求的地址"},
    {ENETDOWN, "网络已关闭"},
    {ENETUNREACH, "网络不可达"},
    {ENETRESET, "重置时断开网络连接"},
    {ECONNABORTED, "软件导致连接中止"},
    {ECONNRESET, "连接被对方重置"},
    {ENOBUFS, "没有可用的缓冲区空间"},
    {EISCONN, "传输端点已连接"},
    {ENOTCONN, "传输端点尚未连接"},
    {ESHUTDOWN, "无法在传输端点关闭以后发送"},
    {ETOOMANYREFS, "过多的引用：无法接合"},
    {ETIMEDOUT, "连接超时"},
    {ECONNREFUSED, "拒绝连接"},
    {EHOSTDOWN, "主机关闭"},
    {EHOSTUNREACH, "没有到主机的路由"},
    {EALREADY, "操作已经在进行"},
    {EINPROGRESS, "操作现在正在进行"},
    {ESTALE, "过旧的文件句柄"},
    {EUCLEAN, "结构需要清理"},
    {ENOTNAM, "不是 XENIX 命名的类型文件"},
    {ENAVAIL, "没有可用的 XENIX 信号量"},
    {EISNAM, "是一个有名类型文件"},
    {EREMOTEIO, "远程 I/O 错误"},
    {EDQUOT, "超出磁盘限额"},
    {ENOMEDIUM, "找不到介质"},
    {EMEDIUMTYPE, "错误的介质类型"},
    {ECANCELED, "操作已取消"},
    {ENOKEY, "需要的关键字不存在"},
    {EKEYEXPIRED, "关键字已过期"},
    {EKEYREVOKED, "关键字已被撤销"},
    {EKEYREJECTED, "关键字被服务所拒绝"},
    {EOWNERDEAD, "拥有者已死亡"},
    {ENOTRECOVERABLE, "状态不可恢复"},
    {ERFKILL, "由于 RF-kill 而无法操作"},
    {EHWPOISON, "内存分页有硬件错误"},
};

namespace fs = platform::fs;

// The Windows layer's texts (platform/fs's WindowsError.h), as Chinese Windows words them.
constexpr ErrorText kWindowsTexts[] = {
    {fs::kErrorSuccess, "操作成功完成。"},
    {fs::kErrorInvalidFunction, "函数不正确。"},
    {fs::kErrorFileNotFound, "系统找不到指定的文件。"},
    {fs::kErrorPathNotFound, "系统找不到指定的路径。"},
    {fs::kErrorTooManyOpenFiles, "系统无法打开文件：打开的文件过多。"},
    {fs::kErrorAccessDenied, "拒绝访问。"},
    {fs::kErrorInvalidHandle, "句柄无效。"},
    {fs::kErrorNotEnoughMemory, "存储空间不足，无法处理此命令。"},
    {fs::kErrorInvalidData, "数据无效。"},
    {fs::kErrorNoMoreFiles, "没有更多文件。"},
    {fs::kErrorNotSameDevice, "系统无法将文件移到不同的磁盘驱动器。"},
    {fs::kErrorWriteProtect, "介质受写入保护。"},
    {fs::kErrorNotReady, "设备未就绪。"},
    {fs::kErrorSharingViolation, "另一个程序正在使用此文件，进程无法访问。"},
    {fs::kErrorLockViolation, "另一个程序已锁定文件的一部分，进程无法访问。"},
    {fs::kErrorHandleEof, "已到文件结尾。"},
    {fs::kErrorHandleDiskFull, "磁盘已满。"},
    {fs::kErrorNotSupported, "不支持该请求。"},
    {fs::kErrorFileExists, "文件存在。"},
    {fs::kErrorInvalidParameter, "参数错误。"},
    {fs::kErrorBrokenPipe, "管道已结束。"},
    {fs::kErrorDiskFull, "磁盘空间不足。"},
    {fs::kErrorInsufficientBuffer, "传递给系统调用的数据区域太小。"},
    {fs::kErrorInvalidName, "文件名、目录名或卷标语法不正确。"},
    {fs::kErrorDirNotEmpty, "目录不是空的。"},
    {fs::kErrorBusy, "请求的资源在使用中。"},
    {fs::kErrorAlreadyExists, "当文件已存在时，无法创建该文件。"},
    {fs::kErrorFilenameExcedRange, "文件名或扩展名太长。"},
    {fs::kErrorDirectory, "目录名称无效。"},
    {fs::kErrorResourceTypeNotFound, "找不到映像文件中指定的资源类型。"},
};
// Kept apart from the table above because these codes are worded by windowsNetworkErrorText, not
// windowsErrorText. A row put in the wrong table would get its key from the wrong function.
constexpr ErrorText kWindowsNetworkTexts[] = {
    {2102, "没有安装工作站驱动程序。"},
    {2106, "只能在服务器上执行此操作。"},
    {2138, "网络尚未启动。"},
    {fs::kNetErrorUseNotFound, "此网络连接不存在。"},
};

// The texts as their writers word them (read once: std::strerror may share its buffer).
const std::vector<std::pair<std::string, const char*>>& errorTexts() {
  // A function-local static is built by the first caller, and C++ makes concurrent first callers
  // wait until it is complete. Afterwards the list is only read, so later calls need no lock.
  // std::strerror words its texts by the locale in force, so the keys are those of the locale at
  // this first call.
  static const std::vector<std::pair<std::string, const char*>> texts = [] {
    std::vector<std::pair<std::string, const char*>> made;
    // The std::string in the pair copies the text at once, before the next std::strerror call can
    // overwrite it. ENOENT, for example, becomes the pair "No such file or directory" and
    // "没有那个文件或目录" in an English locale.
    for (const ErrorText& error : kErrorTexts) made.emplace_back(std::strerror(error.code), error.chinese);
    for (const ErrorText& error : kWindowsTexts)
      made.emplace_back(fs::windowsErrorText(static_cast<std::uint32_t>(error.code)), error.chinese);
    // The order of the three loops is the order of precedence: when two tables yield the same
    // text, the earlier pair is found first.
    for (const ErrorText& error : kWindowsNetworkTexts)
      made.emplace_back(fs::windowsNetworkErrorText(static_cast<std::uint32_t>(error.code)), error.chinese);
    return made;
  }();
  return texts;
}

}  // namespace

// The whole text has to be equal, including case and any final full stop. "No such file or
// directory" can be found, but the same words after a file name and a colon cannot, so a caller
// has to split off such a prefix first. The search runs through the list from its start, which
// suits the rare error message more than a busy loop.
std::optional<std::string> SystemErrorInChinese(std::string_view text) {
  for (const auto& [english, chinese] : errorTexts())
    if (text == english) return std::string(chinese);
  return std::nullopt;
}

// Returns copies in list order, C library texts first, then the Windows ones. A text that two
// codes share appears once for each of them.
std::vector<std::string> SystemErrorTextsKnown() {
  std::vector<std::string> known;
  for (const auto& text : errorTexts()) known.push_back(text.first);
  return known;
}

}  // namespace platform::ui
