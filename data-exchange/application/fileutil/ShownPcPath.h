#pragma once
// A PC path as the drive tree shows it: each part as it reads, and a part in GBK bytes beside
// its UTF-8 twin marked "(GBK)" as its node is ("C:\测试 (GBK)"), so that the folder a dialog
// names is told apart from the twin that reads the same.

#include <string>

namespace fileutil {

// The Windows-form path (the disk's bytes) shortened to maximum as ShortenPath does, shown.
std::string ShownPcPath(const std::string& drivePath, int maximum);

}  // namespace fileutil
