#pragma once
// The encodings mail needs, as plain functions: RFC 2045 quoted-printable with soft line
// breaks, RFC 2047 encoded words for header texts that are not ASCII, and the
// percent-encoding of a mailto: URI (RFC 6068).

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

// The charset every GBK text of the library is declared with.
inline constexpr const char* kNvxMailCharset = "GBK";

// RFC 2045 quoted-printable: line ends (CR LF, lone LF or lone CR) become CR LF; '=', bytes
// outside 33..126 and blanks before a line end are "=XX"; lines longer than 76 characters
// are cut with a soft break ("=" CR LF), never inside an escape.
NVX_API CString NvxMailQuotedPrintable(const CString& text);
// text unchanged when it is printable ASCII (space included); otherwise RFC 2047 "B" words
// "=?charset?B?...?=" of at most 75 characters each, joined by CR LF and a blank, never
// cutting a GBK character (platform/text's MailHeaderWord.h).
NVX_API CString NvxMailHeaderWord(const CString& text, const CString& charset = kNvxMailCharset);
// Every byte except the unreserved ones (letters, digits, "-._~") as "%XX" (upper case).
NVX_API CString NvxMailPercentEncode(const CString& bytes);
