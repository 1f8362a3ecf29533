/*
 * Cuts a text at a separator character; both class methods split the stored text afresh on each
 * call.
 */
#include "codelist/library/model/CrackCString.h"

#include <algorithm>

std::vector<std::string> splitPieces(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  // For "a,b," start is 4, the size of the text, so no last piece is added.
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

int CCrackCString::GetList(std::vector<std::string>& pieces) const {
  pieces = splitPieces(text_, separator_);
  return static_cast<int>(pieces.size());
}

bool CCrackCString::Contains(const std::string& item) const {
  // Empty pieces can occur between separators, so an empty item could otherwise match one.
  if (item.empty()) return false;
  const auto pieces = splitPieces(text_, separator_);
  return std::find(pieces.begin(), pieces.end(), item) != pieces.end();
}
