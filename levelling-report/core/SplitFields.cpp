/*
 * Trims text and cuts it into fields; both functions share one set of white space characters, and
 * SplitFields treats tabs as separators only when asked to.
 */
#include "levelling-report/core/SplitFields.h"

namespace quenta {
namespace {
constexpr const char* kWhite = " \t\r\n\v\f";
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(kWhite);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

void SplitFields(const std::string& text, std::vector<std::string>& fields, char separator) {
  fields.clear();
  if (text.empty()) return;
  const auto first = text.find_first_not_of(kWhite);
  if (first == std::string::npos) return;
  std::string rest = text.substr(first);
  const auto last = rest.find_last_not_of("\r\n");
  rest.erase(last == std::string::npos ? 0 : last + 1);

  auto at = rest.find(separator);
  // With a blank as separator position 0 cannot occur, since leading white space is already gone.
  if (at == std::string::npos || at == 0) return;
  fields.push_back(rest.substr(0, at));
  while (true) {
    const auto start = at + 1;
    at = rest.find(separator, start);
    if (at == std::string::npos) {
      // A separator at the very end adds no empty field: "a b " gives "a" and "b".
      if (start < rest.size()) fields.push_back(rest.substr(start));
      return;
    }
    if (at > start) fields.push_back(rest.substr(start, at - start));
  }
}

}  // namespace quenta
