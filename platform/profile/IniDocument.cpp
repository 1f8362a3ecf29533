/*
 * Reads and edits profile text and leaves the lines it does not touch as they were. parse() splits
 * the text into lines that each keep their own ending, and text() joins them again, so an unedited
 * document comes back byte for byte. There is no index: lookups and edits scan the lines anew,
 * sectionsNamed() giving ranges of line numbers and keyLineOf() taking a line apart, so an insert
 * or erase makes ranges found earlier stale. Where a section or key is repeated, the first match
 * in file order wins.
 */
#include "platform/profile/IniDocument.h"

#include "platform/text/Gbk.h"

namespace platform::profile {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// "[name]" (blanks allowed around and inside the brackets) names a section. The name ends
// at the first "]" that is a character, not at a GBK trail byte 0x5D.
std::optional<std::string_view> sectionHeaderName(std::string_view line) {
  const std::string_view t = trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const auto close = text::gbkFindFirstOf(t, "]");
  if (close == std::string_view::npos) return std::nullopt;
  // The name may be empty: "[]" is still a header and ends the section before it. Text after the
  // bracket is ignored.
  return trim(t.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::size_t valueStart;  // offset of the first byte after '='
};

// "key=value"; comment lines (';') and lines without '=' are no keys.
std::optional<KeyLine> keyLineOf(std::string_view line) {
  const std::string_view t = trim(line);
  // A line such as "[a=1" is neither a header, as its bracket is missing, nor a key.
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  // Searched in the whole line and not in the trimmed one, so that valueStart counts from the
  // start of the stored line: in "  a = 1" the '=' is at 4 and the value starts at 5. A plain
  // search will do, because '=' is no GBK trail byte.
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = trim(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, eq + 1};
}

bool sameName(std::string_view a, std::string_view b) { return text::equalsNoCase(trim(a), trim(b)); }

bool isBlank(std::string_view line) { return trim(line).empty(); }

}  // namespace

// Takes off outer blanks, then one pair of matching quotes, and keeps blanks inside the quotes.
// Quotes that differ stay, and the size check keeps a lone quote from serving as both ends.
std::string profileValueOf(std::string_view rawValue) {
  std::string_view v = trim(rawValue);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument doc;
  std::size_t pos = 0;
  // Notepad puts a byte-order mark before the first section; Windows reads past it.
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  // The mark is kept apart from the lines, since it would hide a '[' at the start of the first
  // one; text() puts it back.
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    doc.byteOrderMark_ = kUtf8Bom;
    pos = kUtf8Bom.size();
  }
  // A text that ends in a line break gets no extra empty line, and a last line without a break is
  // stored with an empty ending.
  while (pos < text.size()) {
    const auto lf = text.find('\n', pos);
    Line line;
    if (lf == std::string_view::npos) {
      line.text = std::string(text.substr(pos));
      pos = text.size();
    } else {
      std::size_t end = lf;
      line.ending = "\n";
      // The test against pos keeps the look back within this line, and within the text when the
      // very first byte is a line break.
      if (end > pos && text[end - 1] == '\r') {
        --end;
        line.ending = "\r\n";
      }
      line.text = std::string(text.substr(pos, end - pos));
      pos = lf + 1;
    }
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::string IniDocument::text() const {
  std::string out = byteOrderMark_;
  for (const auto& line : lines_) {
    out += line.text;
    out += line.ending;
  }
  return out;
}

std::vector<IniDocument::Span> IniDocument::sectionsNamed(std::string_view section) const {
  std::vector<Span> spans;
  std::optional<std::size_t> open;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = sectionHeaderName(lines_[i].text);
    if (!name) continue;
    if (open) {
      spans.push_back({*open, i});
      open.reset();
    }
    if (sameName(*name, section)) open = i;
  }
  if (open) spans.push_back({*open, lines_.size()});
  return spans;
}

std::vector<std::string> IniDocument::sectionNames() const {
  std::vector<std::string> names;
  for (const auto& line : lines_) {
    const auto name = sectionHeaderName(line.text);
    if (!name) continue;
    bool known = false;
    for (const auto& n : names) known = known || text::equalsNoCase(n, *name);
    if (!known) names.emplace_back(*name);
  }
  return names;
}

bool IniDocument::hasSection(std::string_view section) const { return !sectionsNamed(section).empty(); }

// A key missing from the first section of that name is still found in a later one.
std::optional<std::size_t> IniDocument::findKeyLine(std::string_view section, std::string_view key) const {
  for (const Span& span : sectionsNamed(section)) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
      const auto k = keyLineOf(lines_[i].text);
      if (k && sameName(k->key, key)) return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
  const auto at = findKeyLine(section, key);
  if (!at) return std::nullopt;
  const std::string& line = lines_[*at].text;
  // findKeyLine() returned this line because keyLineOf() accepted it, so the optional holds a
  // value.
  return profileValueOf(std::string_view(line).substr(keyLineOf(line)->valueStart));
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> result;
  for (const Span& span : sectionsNamed(section)) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
      const std::string_view line = lines_[i].text;
      const auto k = keyLineOf(line);
      if (!k) continue;
      bool known = false;
      // Later duplicates are dropped, so the list agrees with what value() returns for the same
      // key.
      for (const auto& entry : result) known = known || text::equalsNoCase(entry.first, k->key);
      if (!known) result.emplace_back(std::string(k->key), profileValueOf(line.substr(k->valueStart)));
    }
  }
  return result;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
  std::vector<std::string> names;
  for (auto& entry : entries(section)) names.push_back(std::move(entry.first));
  return names;
}

// Gives the place behind the last line that is not blank, so that a new key lands before the blank
// lines that part the section from the next. Comments count as content; a section without content
// gives the line after its header.
std::size_t IniDocument::insertionPointAfterContent(const Span& span) const {
  std::size_t at = span.header + 1;
  for (std::size_t i = span.header + 1; i < span.end; ++i)
    if (!isBlank(lines_[i].text)) at = i + 1;
  return at;
}

void IniDocument::insertLines(std::size_t at, const std::vector<std::string>& texts) {
  // The line before the new ones must end, or the first new line would join it.
  if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = "\r\n";
  std::vector<Line> added;
  for (const auto& t : texts) added.push_back({t, "\r\n"});
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
}

void IniDocument::appendSection(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<std::string> texts;
  // An empty text makes a blank line before the new header, unless the document is empty or
  // already ends in one.
  if (!lines_.empty() && !isBlank(lines_.back().text)) texts.emplace_back();
  texts.push_back("[" + std::string(trim(section)) + "]");
  for (const auto& [key, value] : entries) texts.push_back(std::string(trim(key)) + "=" + value);
  insertLines(lines_.size(), texts);
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
  if (const auto at = findKeyLine(section, key)) {
    // The line becomes "key=value" with the key as it is spelled: readers that take a value
    // byte for byte after '=' must read back exactly what was written.
    std::string& line = lines_[*at].text;
    // The key is a view into the line being replaced, so the new text must be complete before the
    // assignment overwrites it.
    line = std::string(trim(keyLineOf(line)->key)) + "=" + std::string(value);
    return;
  }
  const auto spans = sectionsNamed(section);
  if (spans.empty()) {
    appendSection(section, {{std::string(key), std::string(value)}});
    return;
  }
  // With several sections of this name, a new key goes into the first.
  insertLines(insertionPointAfterContent(spans.front()), {std::string(trim(key)) + "=" + std::string(value)});
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
  // Every occurrence goes: with only the first removed, a duplicate would come back to life.
  bool removed = false;
  // Searched afresh each time, as the erase has moved the lines behind it.
  while (const auto at = findKeyLine(section, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    removed = true;
  }
  return removed;
}

bool IniDocument::removeSection(std::string_view section) {
  auto spans = sectionsNamed(section);
  // Works from the last span to the first, so that the line numbers of the spans still to come
  // stay right.
  for (auto it = spans.rbegin(); it != spans.rend(); ++it)
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(it->end));
  return !spans.empty();
}

void IniDocument::replaceSection(std::string_view section,
                                 const std::vector<std::pair<std::string, std::string>>& entries) {
  auto spans = sectionsNamed(section);
  if (spans.empty()) {
    appendSection(section, entries);
    return;
  }
  // Key lines and stray lines go; comments and blank lines of the section stay where they are.
  std::optional<std::size_t> firstRemoved;
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
    // The comparison comes before the decrement: with the header at 2 and the end at 5, i takes
    // the values 4 and 3 and never reaches the header.
    for (std::size_t i = it->end; i-- > it->header + 1;) {
      const std::string_view t = trim(lines_[i].text);
      if (t.empty() || t.front() == ';') continue;
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      // Only the first span counts here. As its lines go from back to front, the last value kept
      // is its topmost removed line, which no later erase moves.
      if (it == spans.rend() - 1) firstRemoved = i;
    }
  }
  // The erases have shifted the ends, so the first span is looked up again. Headers of repeated
  // sections stay, with their comments, but the new entries go into the first one.
  const Span first = sectionsNamed(section).front();
  // The new lines start where the first old one stood, so comments above it stay above; with
  // nothing removed they follow the content.
  const std::size_t at = firstRemoved ? *firstRemoved : insertionPointAfterContent(first);
  std::vector<std::string> texts;
  for (const auto& [key, value] : entries) texts.push_back(std::string(trim(key)) + "=" + value);
  insertLines(at, texts);
}

}  // namespace platform::profile
