#pragma once
// The platform's reasons as a program shows them: platform/fs and its neighbours write their
// messages in English ("cannot write /a/b.pdf: it is a FIFO, not a regular file", the C
// library's error texts); a program whose resources are Chinese shows the opening verb and
// the reason in Chinese, from one table, and the names in between as they were. English
// programs show the message as it came. UTF-8.

#include <string>

namespace platform::ui {

std::string shownReason(const std::string& message);

}  // namespace platform::ui
