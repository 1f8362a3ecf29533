#pragma once
// The escapes that keep a format file one record per line. Inside the double quotes of a
// format text, line feed, double quote and carriage return travel as control codes 18, 19
// and 20 (21 is read as a line feed too). The header's comment line uses its own pair:
// carriage return as code 18 and line feed as code 21.

#include <string>
#include <string_view>

std::string FrtEncodeQuotedText(std::string_view text);
std::string FrtDecodeQuotedText(std::string_view encoded);

std::string FrtEncodeCommentLine(std::string_view comment);
std::string FrtDecodeCommentLine(std::string_view encoded);
