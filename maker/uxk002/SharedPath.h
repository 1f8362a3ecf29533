#pragma once
// UxkGetSharedPath: the suite's folders the library knows. Selector 2 is the shared folder
// (HKLM "SOFTWARE\Terrak\Shared" value "Path"); "" for other selectors or when the value
// is missing or holds no GBK text. The folder comes back as a path (UTF-8).

#include <string>

std::string UxkGetSharedPath(int selector);
