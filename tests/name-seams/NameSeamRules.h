#pragma once
// The house rules of names and GBK text as patterns over source lines: a separator searched
// byte by byte, a path turned into shown or engine text its own way, GBK text compared or
// folded as ASCII; and of the homes of appending and of message boxes. Each rule names the
// home that does it right.

#include <string>
#include <string_view>
#include <vector>

namespace nameseams {

struct Finding {
  std::string file;   // relative to the source folder, '/'-separated
  std::size_t line;   // from 1
  std::string text;   // the line as written, trimmed (a statement over lines: each trimmed, joined by a blank)
  std::string rule;   // the rule's name
  std::string why;    // what the rule asks for instead
};

// The findings of one source file's text; comments are left out, literals kept.
std::vector<Finding> findingsOf(std::string_view file, std::string_view source);

// The line that holds the byte at offset, as written, trimmed: what a finding shows.
std::string lineTextAt(std::string_view source, std::size_t offset);

// The homes: the files that are the one place a crossing is done, read by no rule.
bool isHome(std::string_view file);

// One entry of the exception list: "file: anchor -- reason". A finding is excepted when its
// file is the entry's and its line holds the anchor.
struct Exception {
  std::string file;
  std::string anchor;
  std::string reason;
};

// The entries of the list's text; a line that is blank or starts with '#' is none. A line
// that is no entry (no ": ", no " -- ", no reason) is returned in malformed.
std::vector<Exception> exceptionsOf(std::string_view list, std::vector<std::string>& malformed);

bool excepts(const Exception& exception, const Finding& finding);

}  // namespace nameseams
