#include "Components/Basics/CommandWords.h"

namespace basics {

namespace {

bool isBlank(const CommandPiece& piece) {
  return !piece.substituted && (piece.text == " " || piece.text == "\t");
}
bool isRaw(const CommandPiece& piece, char c) { return !piece.substituted && piece.text.size() == 1 && piece.text[0] == c; }

}  // namespace

std::vector<std::string> splitCommandWords(const std::vector<CommandPiece>& pieces) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  std::size_t i = 0;
  const std::size_t n = pieces.size();
  const auto endWord = [&] {
    if (inWord) words.push_back(word);
    word.clear();
    inWord = false;
  };

  // The program name: quotes group, backslashes are path separators.
  for (; i < n; ++i) {
    const CommandPiece& piece = pieces[i];
    if (isRaw(piece, '"')) {
      quoted = !quoted;
      inWord = true;
    } else if (isBlank(piece) && !quoted) {
      if (inWord) break;
    } else if (!piece.text.empty()) {
      word += piece.text;
      inWord = true;
    }
  }
  endWord();
  quoted = false;

  while (i < n) {
    const CommandPiece& piece = pieces[i];
    if (isBlank(piece) && !quoted) {
      endWord();
      ++i;
      continue;
    }
    if (isRaw(piece, '\\')) {
      std::size_t backslashes = 0;
      while (i < n && isRaw(pieces[i], '\\')) ++backslashes, ++i;
      inWord = true;
      if (i < n && isRaw(pieces[i], '"')) {
        word.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          word += '"';
          ++i;
        }
      } else {
        word.append(backslashes, '\\');
      }
      continue;
    }
    if (isRaw(piece, '"')) {
      inWord = true;
      if (quoted && i + 1 < n && isRaw(pieces[i + 1], '"')) {
        word += '"';  // "" inside quotes is one quote
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    if (!piece.text.empty()) {
      word += piece.text;
      inWord = true;
    }
    ++i;
  }
  endWord();
  return words;
}

}  // namespace basics
