#include "levelling-report/core/LevelFile.h"

#include "levelling-report/core/SplitFields.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/TextLines.h"

#include <algorithm>
#include <map>
#include <optional>

namespace quenta {
namespace {

constexpr std::size_t kRecordFields = 7;

std::string field(const std::string& line, std::size_t index) {
  std::vector<std::string> fields;
  SplitFields(line, fields, ' ');
  return index < fields.size() ? trimmed(fields[index]) : std::string();
}

// Deals a double-line route into "(R)" (blocks 1, 3, ...) and "(L)" (blocks 2, 4, ...) of
// four records each, when it is long enough and its records 1, 4 and 5 share a point.
void splitDoubleLine(RouteTable& routes, std::size_t index, const std::string& headerName, std::size_t minimumLines) {
  Route& route = routes[index];
  if (route.lines.size() <= minimumLines) return;
  const std::string first = pointNumber(route.lines[0]);
  if (pointNumber(route.lines[3]) != first || pointNumber(route.lines[4]) != first) return;

  Route left;
  left.name = headerName + "(L)";
  std::vector<std::string> right;
  for (std::size_t i = 0; i < route.lines.size(); ++i)
    ((i / 4) % 2 == 0 ? right : left.lines).push_back(std::move(route.lines[i]));
  route.lines = std::move(right);
  route.name += "(R)";
  routes.insert(routes.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(left));
}

// Moves each record whose method code differs from its route's to the end of the nearest
// earlier route that starts with that code. A record with no such route stays where it is.
// A route's first record never moves, so the routes' first codes are fixed throughout.
void relink(RouteTable& routes) {
  std::map<std::string, std::vector<std::size_t>> routesByFirstCode;
  for (std::size_t r = 0; r < routes.size(); ++r)
    if (!routes[r].lines.empty()) routesByFirstCode[methodCode(routes[r].lines.front())].push_back(r);

  for (std::size_t r = 0; r < routes.size(); ++r) {
    std::string lastCode;
    std::vector<std::string> kept;
    for (std::string& line : routes[r].lines) {
      const std::string code = methodCode(line);
      if (lastCode.empty() || code == lastCode) {
        lastCode = code;
        kept.push_back(std::move(line));
        continue;
      }
      const auto starting = routesByFirstCode.find(code);
      if (starting == routesByFirstCode.end() || starting->second.front() > r) {
        kept.push_back(std::move(line));
        continue;
      }
      const auto& candidates = starting->second;
      const std::size_t destination = *(std::upper_bound(candidates.begin(), candidates.end(), r) - 1);
      routes[destination].lines.push_back(std::move(line));
    }
    routes[r].lines = std::move(kept);
  }
}

std::string routeName(const std::string& line) {
  const auto at = line.find('@');
  const auto blank = line.find(' ', at);
  return line.substr(at + 1, blank == std::string::npos ? std::string::npos : blank - at - 1);
}

}  // namespace

std::string methodCode(const std::string& line) { return field(line, 6); }
std::string pointNumber(const std::string& line) { return field(line, 0); }

RouteTable readLevelText(std::string_view text) {
  RouteTable routes;
  std::optional<std::size_t> current;
  std::string headerName;
  std::vector<std::string> fields;

  platform::text::LineReader reader(text);
  std::string_view raw;
  while (reader.next(raw)) {
    const std::string line = trimmed(std::string(raw));
    if (line.empty()) continue;
    SplitFields(line, fields, ' ');
    if (fields.size() != kRecordFields || line.find("PtID") != std::string::npos) continue;
    if (line.find('@') == std::string::npos) {
      // Records before the first header start a route without a name.
      if (!current) {
        routes.push_back({});
        current = routes.size() - 1;
      }
      routes[*current].lines.push_back(line);
      continue;
    }
    if (current) splitDoubleLine(routes, *current, headerName, 7);
    headerName = routeName(line);
    routes.push_back({headerName, {}});
    current = routes.size() - 1;
  }
  if (current) splitDoubleLine(routes, *current, headerName, 4);
  relink(routes);
  return routes;
}

LevelFileResult readLevelFile(const std::string& path) {
  LevelFileResult result;
  std::string bytes;
  const auto read = platform::fs::readFile(path, bytes, kMaxLevelFileBytes);
  if (!read) {
    result.error = read.error;
    return result;
  }
  result.ok = true;
  result.routes = readLevelText(bytes);
  return result;
}

}  // namespace quenta
