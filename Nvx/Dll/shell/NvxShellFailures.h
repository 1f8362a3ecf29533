#pragma once
// What a shell command (open, paste, new folder, rename, delete) could not do, told in one message:
// one item is named with the reason ("\"C:\\a.tesk\" was not pasted: No space left on
// device"); more are counted, the first few named each with its reason and the rest counted,
// so that the message stays small whatever the number. Reasons are the system's error texts
// (platform/ui shownReason: in Chinese where the program's resources are),
// or a text of the library where the refusal is the library's own. Also the texts these
// messages and the delete's questions are made of, read in Chinese where the program's
// resources are (the library's Nvx220Chinese table).

#include "Nvx/Dll/NvxResource.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QWidget;

enum : UINT {
  IDS_NVX_SHELL_AND_MORE = 26917,
  IDS_NVX_SHELL_NOT_OPENED = 26923,
  IDS_NVX_SHELL_NOT_PASTED = 26924,
  IDS_NVX_SHELL_MANY_NOT_PASTED = 26925,
  IDS_NVX_SHELL_FOLDER_NOT_MADE = 26926,
  IDS_NVX_SHELL_PASTE_INTO_ITSELF = 26927,
  IDS_NVX_SHELL_PASTE_NO_FILE = 26928,
  IDS_NVX_SHELL_PASTE_ELSEWHERE = 26929,
  IDS_NVX_SHELL_NO_OPENER = 26930,
  IDS_NVX_SHELL_NOT_RENAMED = 26931,
  IDS_NVX_SHELL_NOT_A_PLAIN_NAME = 26932,
  IDS_NVX_SHELL_ITEM_FAILED = 26933,
};

// The texts of one command's failure message: one item ("\"%s\" was not pasted: %s") and
// several ("%s items were not pasted:"); the rest counted by the library's "and %s more.".
struct NvxShellFailureTexts {
  UINT one;
  UINT many;
};

class NVX_API NvxShellFailures {
 public:
  // The item (a path as the name space gives it) failed with errno error.
  void addError(const std::string& path, int error);
  // The item was refused for the library's reason reasonId.
  void addReason(const std::string& path, UINT reasonId);
  // The item failed for the reason given (UTF-8).
  void addText(const std::string& path, const std::string& reason);
  std::size_t count() const { return count_; }
  // Whether the next item added is named (the first few are, the rest counted): a caller
  // makes the path of a named item only.
  bool namesNext() const;
  // Shows the one message, when anything failed, for the command given in the window from: in
  // a dialog titled with the dialog's caption as a warning, as the dialog's own refusals are;
  // elsewhere (or from null) titled with the program's name as an error.
  void show(const NvxShellFailureTexts& texts, const QWidget* from) const;

 private:
  std::vector<std::pair<std::string, std::string>> named_;
  std::size_t count_ = 0;
};

// The library's text of id in UTF-8.
NVX_API std::string NvxShellText(UINT id);
// The same in GBK, as the library's windows, menus and messages of engine text take it.
NVX_API std::string NvxShellGbkText(UINT id);
// The library's text of id with its "%s" replaced by the values in order.
NVX_API std::string NvxShellFilledText(UINT id, std::initializer_list<std::string> values);
// 5000 as "5,000".
NVX_API std::string NvxShellGroupedCount(std::size_t count);
