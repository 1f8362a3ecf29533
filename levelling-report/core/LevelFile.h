#pragma once
// Level data files (".mdt"): seven-field lines read into routes. A line holding "@" starts a
// route named by the text after it; "PtID" title lines and lines of another field count are
// skipped. A finished route measured as a double line is dealt into a "(R)" and an "(L)"
// route, and records whose method code belongs to an earlier route are moved back to it.
//
// Texts are the file's bytes (GBK), each line trimmed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quenta {

struct Route {
  std::string name;                // the route list's item text; empty for lines before any header
  std::vector<std::string> lines;  // whole record lines as read, trimmed
};

using RouteTable = std::vector<Route>;

// A level data file holds at most this many bytes.
inline constexpr std::size_t kMaxLevelFileBytes = std::size_t{64} << 20;

// The routes of a file's text, split and relinked.
RouteTable readLevelText(std::string_view text);

struct LevelFileResult {
  bool ok = false;
  std::string error;  // names the file and the reason
  RouteTable routes;
};
// Reads path (a regular file of at most kMaxLevelFileBytes).
LevelFileResult readLevelFile(const std::string& path);

// Field 7 of a record line, the method code: "107" second, "105" third, "106" fourth order.
std::string methodCode(const std::string& line);
// Field 1 of a record line, the point number.
std::string pointNumber(const std::string& line);

}  // namespace quenta
