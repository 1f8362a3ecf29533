#pragma once
// The library's text type: CString is GBK text in a byte string, as every engine text of
// the suite (platform/text holds the rules for cutting and case folding it).

#include <string>

using CString = std::string;
