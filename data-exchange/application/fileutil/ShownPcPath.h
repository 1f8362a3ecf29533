#pragma once
// A PC path as the drive tree shows it: each part as it reads, and a part in GBK bytes beside
// its UTF-8 twin marked "(GBK)" as its node is ("C:\测试 (GBK)"), so that the folder a dialog
// names is told apart from the twin that reads the same.

#include <limits>
#include <string>

namespace fileutil {

// The Windows-form path (the disk's bytes) shown, shortened to maximum as ShortenPath does
// (a dialog's line), or whole (a message that names the file).
std::string ShownPcPath(const std::string& drivePath, int maximum = std::numeric_limits<int>::max());

}  // namespace fileutil
