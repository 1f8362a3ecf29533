/*
 * Splits header and footer markup into lines of three parts, each a list of runs with one font.
 * parseMarkup walks the text once, collecting characters until a code changes the font, part or
 * line, and flushes them as a run before the change takes effect.
 */
#include "platform/grid/PrintMarkup.h"

namespace platform::grid {

namespace {

// The quoted argument at pos ("..."), moving pos past it; empty when there is none.
QString quoted(const QString& markup, int& pos) {
  if (pos >= markup.size() || markup[pos] != '"') return {};
  const int end = markup.indexOf('"', pos + 1);
  // Without a closing quote the argument takes all the remaining markup.
  if (end < 0) {
    const QString rest = markup.mid(pos + 1);
    pos = markup.size();
    return rest;
  }
  const QString value = markup.mid(pos + 1, end - pos - 1);
  pos = end + 1;
  return value;
}

bool flag(const QString& markup, int& pos) {
  if (pos < markup.size() && (markup[pos] == '0' || markup[pos] == '1')) return markup[pos++] == '1';
  // A missing digit means on: "/fbTotal" turns bold on and leaves "Total" as text.
  return true;
}

}  // namespace

std::vector<MarkupLine> parseMarkup(const QString& markup, int page, const QFont& base) {
  std::vector<MarkupLine> lines(1);
  QFont font = base;
  int part = 0;
  QString text;
  // Stores the text under the current font and part, so it must run before either changes.
  auto flush = [&] {
    // Blanks between codes before any text of a part are no text.
    const bool blank = text.trimmed().isEmpty() && lines.back().parts[part].empty();
    if (!text.isEmpty() && !blank) lines.back().parts[part].push_back({text, font});
    text.clear();
  };
  int pos = 0;
  while (pos < markup.size()) {
    const QChar c = markup[pos];
    if (c != '/' || pos + 1 >= markup.size()) {
      text += c;
      ++pos;
      continue;
    }
    const QChar code = markup[pos + 1];
    if (code == 'n') {
      flush();
      // The part and the font carry over: text after "/cA/n" is still centred.
      lines.emplace_back();
      pos += 2;
    } else if (code == 'p') {
      text += QString::number(page);
      pos += 2;
    } else if (code == 'l' || code == 'c' || code == 'r') {
      flush();
      part = code == 'l' ? 0 : code == 'c' ? 1 : 2;
      pos += 2;
    } else if (code == 'f' && pos + 2 < markup.size()) {
      const QChar what = markup[pos + 2];
      pos += 3;
      flush();
      if (what == 'n') {
        const QString family = quoted(markup, pos);
        if (!family.isEmpty()) font.setFamily(family);
      } else if (what == 'z') {
        bool ok = false;
        const double size = quoted(markup, pos).toDouble(&ok);
        if (ok && size > 0) font.setPointSizeF(size);
      } else if (what == 'b') {
        font.setBold(flag(markup, pos));
      } else if (what == 'i') {
        font.setItalic(flag(markup, pos));
      } else if (what == 'u') {
        font.setUnderline(flag(markup, pos));
      } else if (what == 'k') {
        font.setStrikeOut(flag(markup, pos));
      } else if (what == 's') {
        // The slot digit is skipped, or it would be printed.
        if (pos < markup.size() && markup[pos].isDigit()) ++pos;
      } else if (!what.isDigit()) {
        // pos is already past the code, so an unknown one such as "/fx" is copied back as text.
        text += markup.mid(pos - 3, 3);
      }
    } else {
      // Just the slash is taken, so in "//n" the second one still starts a line break.
      text += c;
      ++pos;
    }
  }
  flush();
  // A closing "/n" ends its line without adding an empty one.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

QString partText(const MarkupLine& line, int part) {
  QString text;
  for (const auto& run : line.parts[part]) text += run.text;
  return text;
}

}  // namespace platform::grid
