/*
 * Splits a settings file into lines filed under their section header and answers lookups by
 * scanning the lines of one section. The typed getters all rest on GetString, which goes through
 * FindSection and FindValue to FindKeyInRange, and then convert the text. m_lastFoundLine, the
 * index of the last hit, is meant for the section in m_lastSectionName, so FindSection has to come
 * before FindValue. Lookups thus change the object even though they leave the loaded lines alone.
 */
#include "format/engine/IniFile.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/fs/AtomicSave.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

namespace format {

namespace {

// The files were read into a fixed line buffer; the rest of a longer line is dropped and
// reading goes on with the next line.
constexpr std::size_t kMaxLineBytes = 1022;

// Numbers were 32-bit longs in the files' home environment.
long clampToLong32(long value) { return std::clamp<long>(value, INT32_MIN, INT32_MAX); }

}  // namespace

CIniFile::~CIniFile() { Clear(); }

// Destroys the line vectors, so pointers obtained from FindSection are invalid after this and
// after Load.
void CIniFile::Clear() { m_sections.clear(); }

IniLoadResult CIniFile::Load(const std::string& path) {
  Clear();
  m_loadError.clear();
  std::string bytes;
  if (auto read = platform::fs::readFile(path, bytes); !read) {
    m_loadError = read.error.empty() ? "cannot read " + path : read.error;
    return IniLoadResult::NotOpened;
  }
  // Text mode: Ctrl-Z ends the text, CR LF is a line end like LF.
  if (auto eof = bytes.find('\x1a'); eof != std::string::npos) bytes.resize(eof);

  std::string currentSection;
  std::size_t start = 0;
  int lineNumber = 0;
  // Each pass takes one piece up to the next LF or the end of the text. A text ending in LF yields
  // a last empty piece: "[A]", "k=1" and a final LF store the lines "k=1" and "" under "[A]".
  while (true) {
    ++lineNumber;
    std::size_t lineFeed = bytes.find('\n', start);
    bool lastPiece = lineFeed == std::string::npos;
    std::string line = bytes.substr(start, lastPiece ? std::string::npos : lineFeed - start);
    if (!lastPiece && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineBytes) line.resize(platform::text::gbkCutLength(line, kMaxLineBytes));

    if (!line.empty() && (line[0] == ';' || line[0] == ' ')) {
      // comment or blank-led line
    } else if (!line.empty() && line[0] == '[') {
      // A header that occurs again finds its existing vector, so the later lines are appended to
      // the earlier ones.
      auto& lines = m_sections[line];
      if (!lines) lines = std::make_unique<Lines>();
      currentSection = line;
    } else {
      auto found = m_sections.find(currentSection);
      // currentSection starts empty while every stored header begins with '[', so this lookup
      // fails only before the first header.
      if (found == m_sections.end()) {
        m_loadError = path + " line " + std::to_string(lineNumber) + ": text before the first section";
        return IniLoadResult::BadLayout;
      }
      found->second->push_back(line);
    }
    if (lastPiece) break;
    start = lineFeed + 1;
  }
  return IniLoadResult::Loaded;
}

const CIniFile::Lines* CIniFile::FindSection(const std::string& name) {
  // An index into one section's lines means nothing in another, so a change of name restarts the
  // search at the top.
  if (name != m_lastSectionName) {
    m_lastSectionName = name;
    m_lastFoundLine = 0;
  }
  auto found = m_sections.find("[" + name + "]");
  return found == m_sections.end() ? nullptr : found->second.get();
}

bool CIniFile::FindValue(const Lines* lines, const std::string& key, std::string& value) {
  if (!lines) return false;
  // Searches from the last hit to the end, then from the top up to the last hit. With five lines
  // and the last hit at 3, the order is 3, 4, 0, 1, 2. If a key stands twice, the last position
  // decides which one is found first.
  if (FindKeyInRange(lines, key, value, m_lastFoundLine, static_cast<long>(lines->size()))) return true;
  return m_lastFoundLine >= 0 && FindKeyInRange(lines, key, value, 0, m_lastFoundLine);
}

bool CIniFile::FindKeyInRange(const Lines* lines, const std::string& key, std::string& value, long first, long end) {
  const std::string prefix = key + "=";
  const long size = static_cast<long>(lines->size());
  // The remembered index survives a reload and may lie beyond a section that is now shorter; the
  // scan then starts at 0.
  long index = (first >= 0 && first < size) ? first : 0;
  const long stop = std::min(end, size);
  for (; index < stop; ++index) {
    const std::string& line = (*lines)[static_cast<std::size_t>(index)];
    if (IsSection(line) || line.size() < prefix.size() || line.compare(0, prefix.size(), prefix) != 0) continue;
    // Everything after the first "key=" is the value, further equals signs included: key "a" in
    // "a=b=c" gives "b=c".
    value = line.substr(prefix.size());
    m_lastFoundLine = index;
    return true;
  }
  return false;
}

bool CIniFile::IsSection(const std::string& line) const { return m_sections.count(line) != 0; }

bool CIniFile::GetString(const std::string& section, const std::string& key, std::string& value) {
  return FindValue(FindSection(section), key, value);
}

bool CIniFile::GetBool(const std::string& section, const std::string& key, bool& value) {
  std::string text;
  if (!GetString(section, key, text)) return false;
  // The search is case-sensitive, so a value such as "TRUE" or "1" reads as false.
  value = text.find("true") != std::string::npos;
  return true;
}

bool CIniFile::GetDouble(const std::string& section, const std::string& key, double& value) {
  std::string text;
  if (!GetString(section, key, text)) return false;
  // The result tells whether the key was found, not whether its text was a number.
  value = platform::text::crtAtof(text);
  return true;
}

bool CIniFile::GetFloat(const std::string& section, const std::string& key, float& value) {
  double wide = 0;
  if (!GetDouble(section, key, wide)) return false;
  // Out of float's range the narrowing gives an infinity, as the run-time did.
  if (std::isfinite(wide) && std::fabs(wide) > FLT_MAX) wide = std::copysign(HUGE_VAL, wide);
  // A value such as 1e39 is already an infinity here; C++ leaves the conversion of a finite double
  // beyond float's range undefined.
  value = static_cast<float>(wide);
  return true;
}

bool CIniFile::GetLong(const std::string& section, const std::string& key, long& value) {
  std::string text;
  if (!GetString(section, key, text)) return false;
  value = clampToLong32(platform::text::crtAtol(text));
  return true;
}

bool CIniFile::GetInt(const std::string& section, const std::string& key, int& value) {
  long wide = 0;
  if (!GetLong(section, key, wide)) return false;
  // GetLong has clamped the value to 32 bits, so the cast loses nothing.
  value = static_cast<int>(wide);
  return true;
}

}  // namespace format
