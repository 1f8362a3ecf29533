/*
 * Brings numbers and short cuts typed as text into one stored form, so that equal values compare
 * equal as strings, and checks the results against their limits.
 */
#include "codelist/library/model/TextRules.h"

#include <algorithm>
#include <cctype>

namespace kdr {

std::string normalizeRealText(const std::string& text) {
  // Without a point the zeros carry value: 100 must not shrink to 1.
  if (text.size() <= 1 || text.find('.') == std::string::npos) return text;
  if (text.find_first_of("eEdD") != std::string::npos) return text;
  std::string result = text;
  while (!result.empty() && result.back() == '0') result.pop_back();
  if (!result.empty() && result.back() == '.') result.pop_back();
  // The size check keeps "0.0", by now cut down to "0", from becoming empty. A sign stays in
  // front, so "-0.50" ends as "-0.5".
  if (result.size() > 1 && result.front() == '0') result.erase(0, 1);
  return result;
}

std::string trimBlanks(const std::string& text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string normalizeShortCut(const std::string& text) {
  std::string key = trimBlanks(text);
  // all_of is true for an empty text, which would otherwise come out as "0".
  const bool digits = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return key;
  const auto first = key.find_first_not_of('0');
  return first == std::string::npos ? std::string("0") : key.substr(first);
}

// Expects normalized text: a raw "007" fails on its length, though its normalized "7" passes.
bool isAllowedShortCut(const std::string& normalized) {
  if (normalized.empty()) return true;
  if (normalized.size() > 2) return false;
  return std::all_of(normalized.begin(), normalized.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool fitsStoredField(const std::string& gbk, std::size_t maxBytes) { return gbk.size() <= maxBytes; }

}  // namespace kdr
