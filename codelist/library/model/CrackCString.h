#pragma once
// A text with a separator character and its pieces: the pieces between separators in
// order, empty ones included, and the text after the last separator when it is not empty
// ("a,,b" gives a, "", b; "a,b," gives a, b).

#include <string>
#include <vector>

class CCrackCString {
 public:
  CCrackCString(const std::string& text = {}, int separator = ',') : text_(text), separator_(static_cast<char>(separator)) {}
  const std::string& GetText() const { return text_; }
  int GetSeparator() const { return separator_; }
  int GetList(std::vector<std::string>& pieces) const;
  // false for an empty item; else whether a piece equals item exactly.
  bool Contains(const std::string& item) const;

 private:
  std::string text_;
  char separator_;
};

// The element walk itself, for value lists (separator 0x01) and name lists.
std::vector<std::string> splitPieces(const std::string& text, char separator);
