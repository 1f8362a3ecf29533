#pragma once
// The printf formats of the edits and their messages, as plain functions. A caller's
// format is taken only with exactly one conversion of the edit's kind ("%%" aside, no '*'
// widths, no %n, width and precision below 1000), so a value can never meet a conversion
// that reads another argument, nor ask for a huge text.
// Numbers go through platform/text's Windows-rule formatter ("%e" prints 1.100000e+000).
// Message texts of the string table are never used as formats: their placeholders are
// replaced as text, so a '%' in a translation stays a '%'.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <cstdint>

enum class NvxEditFormatKind { Text, Floating, Integer };

NVX_API bool NvxEditFormatAccepts(const CString& format, NvxEditFormatKind kind);

// The value through the format; a format of another kind shows the value as plain text
// ("%s", "%f", "%li" or "%lu").
NVX_API CString NvxEditFormatText(const CString& format, const CString& text);
NVX_API CString NvxEditFormatDouble(const CString& format, double value);
NVX_API CString NvxEditFormatInteger(const CString& format, std::uint32_t bits, bool isUnsigned);

// "%." + decimals + "f".
NVX_API CString NvxEditDecimalsFormat(unsigned decimals);

// Every "MIN" and "MAX" of the text replaced by the bound texts.
NVX_API CString NvxEditRangeMessage(const CString& text, const CString& minimum, const CString& maximum);
// The first two "%d" of the text replaced by the numbers; every other character kept.
NVX_API CString NvxEditCountMessage(const CString& text, long first, long second);
