#pragma once
// Bytes as mail-safe text and back: Base64 with the alphabet of RFC 2045 (section 6.8) and
// the quoted-printable style escapes of bytes above 0x99 and of '='.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

// Decodes the NUL-terminated Base64 text in place; answers the number of bytes written to
// the start of the buffer, with a NUL stored behind them. Ends at the NUL or the first '=';
// every byte outside the alphabet (CR, LF, blanks) is skipped, so a group a line break
// splits is kept whole.
NVX_API unsigned long NvxDecodeBase64(unsigned char* text);
// count bytes as Base64, with CR LF after every lineLength-th encoded character (0: one
// line); the '=' padding follows the last encoded character. "" for null data.
NVX_API CString NvxEncodeBase64(unsigned char* data, unsigned long count, unsigned int lineLength);
// A whole regular file as Base64 in lines of 76 characters; "" when the file cannot be read
// or is larger than 4 GiB - 1.
NVX_API CString NvxEncodeBase64(CString& path);
// Bytes above 0x99 and '=' as "=XX" (upper-case hexadecimal), everything else unchanged.
NVX_API CString NvxEncodeIso8859(CString const& text);
