#pragma once
// The two forms of a format string's text. The stored form is the engine's (GBK, doubled
// percent signs and backslashes, variables as conversion specifications or, once the
// edit models took them, as tokens). The display form is what the editor holds: a token
// 0x01 name 0x02 per variable, 0x03 for a tab, 0x04 for a space, single percent signs
// and backslashes. Line breaks are LF in the editor's own text (QString).

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace dralo::tokens {

inline constexpr char16_t kTokenStart = 0x01;
inline constexpr char16_t kTokenEnd = 0x02;
inline constexpr char16_t kTab = 0x03;
inline constexpr char16_t kSpace = 0x04;

// GBK in, GBK out; double-byte characters pass whole (a trail byte may be a backslash).
std::string DisplayFromStored(const std::string& stored);
std::string StoredFromDisplay(const std::string& display);

// The editor's text from and to a stored (GBK) text; line breaks become LF.
QString EditorTextFromStored(const std::string& stored);
std::string StoredFromEditorText(const QString& text);

// The n-th token (n from 1): start is the index after its 0x01, end the index of the
// first 0x02 after that.
bool FindToken(const QString& text, int n, int& start, int& end);
int CountTokens(const QString& text);
// The names of the tokens in order; empty optional when a 0x01 or 0x02 stands alone or a
// token holds another 0x01 (the text no longer matches any list of variables).
std::optional<std::vector<QString>> TokenNames(const QString& text);
// text (GBK) with its first token replaced by spec; empty when text holds no token.
std::string ReplaceFirstToken(const std::string& text, const std::string& spec);

}  // namespace dralo::tokens
