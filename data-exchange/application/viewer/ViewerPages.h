#pragma once
// How the text viewer lays a file out on paper: lines cut at 84 characters, written from
// 364 pixels left and top, as many to a page as fit between the margins (at least one).

#include <string>
#include <vector>

namespace viewer {

inline constexpr int kPrintOffset = 364;
inline constexpr int kPrintMargins = 732;
inline constexpr std::size_t kPrintedColumns = 84;

// (page height - 732) / line height, but never less than one line.
int linesPerPage(int pageHeight, int lineHeight);
// The lines of a file's bytes (engine text, GBK; CR LF or LF) as UTF-8.
std::vector<std::string> printedLines(const std::string& bytes);
// The file's lines on pages, each cut at 84 characters (characters, not bytes, so a
// Chinese character is never split). No lines give no page.
std::vector<std::vector<std::string>> paginate(const std::vector<std::string>& lines, int perPage);

}  // namespace viewer
