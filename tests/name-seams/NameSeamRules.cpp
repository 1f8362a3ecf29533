#include "tests/name-seams/NameSeamRules.h"

#include <array>
#include <cctype>
#include <regex>

namespace nameseams {
namespace {

// A line's text in the two forms the rules read: code (comments left out) and words (the
// contents of string and character literals blanked too, so that a message or a pattern in
// quotes is no call).
struct Forms {
  std::string code;
  std::string words;
};

bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The end of the literal that opens at i (just past its closing quote).
std::size_t literalEnd(std::string_view source, std::size_t i) {
  const char quote = source[i];
  if (quote == '"' && i > 0 && source[i - 1] == 'R' && (i < 2 || !isWordByte(source[i - 2]))) {
    const std::size_t open = source.find('(', i);
    if (open == std::string_view::npos) return source.size();
    const std::string close = ")" + std::string(source.substr(i + 1, open - i - 1)) + "\"";
    const std::size_t end = source.find(close, open);
    return end == std::string_view::npos ? source.size() : end + close.size();
  }
  std::size_t end = i + 1;
  while (end < source.size() && source[end] != quote && source[end] != '\n') end += source[end] == '\\' ? 2 : 1;
  return end < source.size() ? end + 1 : source.size();
}

Forms formsOf(std::string_view source) {
  Forms forms{std::string(source), std::string(source)};
  const auto blank = [](std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
      if (text[k] != '\n') text[k] = ' ';
  };
  for (std::size_t i = 0; i < source.size();) {
    if (source.compare(i, 2, "//") == 0) {
      const std::size_t end = std::min(source.find('\n', i), source.size());
      blank(forms.code, i, end);
      blank(forms.words, i, end);
      i = end;
    } else if (source.compare(i, 2, "/*") == 0) {
      const std::size_t close = source.find("*/", i + 2);
      const std::size_t end = close == std::string_view::npos ? source.size() : close + 2;
      blank(forms.code, i, end);
      blank(forms.words, i, end);
      i = end;
    } else if (source[i] == '\'' && i > 0 && isWordByte(source[i - 1]) && i + 1 < source.size() &&
               std::isxdigit(static_cast<unsigned char>(source[i + 1])) != 0) {
      ++i;  // a digit separator (1'000)
    } else if (source[i] == '"' || source[i] == '\'') {
      const std::size_t end = literalEnd(source, i);
      if (end - i > 2) blank(forms.words, i + 1, end - 1);
      i = end;
    } else {
      ++i;
    }
  }
  return forms;
}

enum class Form { Code, Words };

struct Pattern {
  Form form;
  std::string_view trigger;  // a cheap test first: tried only on lines holding one of its '|' parts
  std::regex regex;
  std::string_view unless = {};  // a line holding one of its '|' parts is the home's way ("" for none)
  std::string_view spare = {};   // a pattern whose matches are left out first (a first byte)
};

struct Rule {
  std::string_view name;
  std::string_view why;
  std::vector<Pattern> patterns;
  std::string_view home = {};  // the folder that is this rule's one place ("" for the shared homes)
};

// Names of things that hold a path or a name from the disk.
constexpr std::string_view kPathWords =
    R"((\.(string|native|u8string|generic_string|filename|stem|parent_path)\s*\(\s*\)|\b\w*([pP]ath|[fF]older|[dD]irectory|[fF]ile[nN]ame|FileError|DisplayName)\w*))";
// A backslash as a character literal or inside a string literal.
constexpr std::string_view kBackslash = R"(('\\\\'|"([^"\\]|\\[^\\])*\\\\))";

bool holdsAny(std::string_view text, std::string_view parts) {
  for (std::size_t start = 0; start <= parts.size();) {
    const std::size_t bar = std::min(parts.find('|', start), parts.size());
    if (text.find(parts.substr(start, bar - start)) != std::string_view::npos) return true;
    start = bar + 1;
  }
  return false;
}

std::regex re(const std::string& pattern) { return std::regex(pattern, std::regex::ECMAScript | std::regex::optimize); }

const std::vector<Rule>& rules() {
  static const std::vector<Rule> all = [] {
    const std::string backslash(kBackslash);
    const std::string pathWords(kPathWords);
    std::vector<Rule> list;
    list.push_back(Rule{
        "separator-byte",
        "a separator searched byte by byte: 0x5C may be the second byte of a GBK character (乗 is 0x81 0x5C); "
        "search a name with NameSeparators.h, GBK text with Gbk.h gbkFindFirstOf/gbkFindLastOf",
        {
            {Form::Code, "\\\\", re(R"(\b(r?find|find_(first|last)_(not_)?of)\s*\(\s*)" + backslash)},
            {Form::Code, "\\\\", re(R"(\b(strr?chr|memr?chr|strpbrk|strcspn|strspn)\s*\([^;]*)" + backslash)},
            {Form::Code, "\\\\", re(R"(\b(find|count|replace|replace_copy|remove)\s*\([^,;]*,[^,;]*,\s*'\\\\'\s*[,)])")},
            {Form::Code, "\\\\", re(R"([=!]=\s*'\\\\'|'\\\\'\s*[=!]=|\bcase\s*'\\\\'\s*:)"), "",
             R"((\[\s*0\s*\]|\.front\s*\(\s*\))\s*[=!]=\s*'\\\\')"},
            {Form::Code, "\\\\", re(R"(\bends_with\s*\(\s*)" + backslash)},
            {Form::Code, "\\\\", re(R"(\branges::(find|count|replace|remove)\s*\([^,;]*,\s*'\\\\')")},
            {Form::Code, "\\\\", re(R"(\b(constexpr|const)\b[^;=(]*(=\s*|\{\s*)("(?=([^"\\]|\\.)*\\\\)(?=([^"\\]|\\.)*/)([^"\\]|\\.)*"|"\\\\"|'\\\\')\s*[;}])")},
            {Form::Code, "0x5", re(R"([=!]=\s*0x5[cC]\b)")},
            {Form::Words, "isSeparator", re(R"(\bfs::isSeparator\s*\([^;]*(\.back\s*\(\s*\)|\[\s*[^0\s\]][^\]]*\]))")},
            {Form::Words, "isSeparator", re(R"(\b(any_of|none_of|all_of|find_if|find_if_not|count_if)\s*\([^;]*\bisSeparator\b)")},
        }});
    list.push_back(Rule{
        "path-as-text",
        "a path turned into text its own way: shown text through shownName/shownFileName, an edit's text "
        "through fromFileName/toFileName, engine text through gbkFromDiskName",
        {
            {Form::Words, "QFile::", re(R"(\bQFile::(decodeName|encodeName)\s*\()")},
            {Form::Words, "QString::from", re(R"(\bQString::(fromStdString|fromUtf8|fromLocal8Bit|fromLatin1)\s*\([^;]*)" + pathWords)},
            {Form::Words, "utf8ToGbk", re(R"(\butf8ToGbk\w*\s*\([^;]*)" + pathWords), "shownName|shownReason"},
            {Form::Words, ".to",
             re(R"((filesystem::path\s*\w*\s*[({]|\b\w*([pP]ath|[fF]older|[dD]irectory|[fF]ile[nN]ame)\w*\s*=[^=])[^;]*\.(toStdString|toUtf8|toLocal8Bit)\s*\(\s*\))"),
             "toFileName"},
            {Form::Words, "fromFileName",
             re(R"((\bQAction\s*\(|\bsetWindowTitle\s*\(|\.arg\s*\(|\bQLabel\s*\(|\baddItem\s*\(|\bsetToolTip\s*\(|\bsetStatusTip\s*\()[^;]*\bfromFileName\s*\(|\bfromFileName\s*\([^;]*\)\s*\.(toStdString|toUtf8)\s*\(\s*\))")},
            {Form::Words, "gbkFromPath", re(R"(\bgbkFromPath\s*\()")},
        }});
    list.push_back(Rule{
        "gbk-as-ascii",
        "GBK text compared or folded byte by byte as ASCII: a trail byte may be a letter (丄 is 0x81 0x41); "
        "compare with Gbk.h compareNoCase/equalsNoCase, fold with asciiLower/asciiUpper",
        {
            {Form::Words, "cmp", re(R"(\b(strcasecmp|strncasecmp|_stricmp|_strnicmp|_mbsicmp|stricmp|strcmpi)\s*\()")},
            {Form::Words, "AsciiCase", re(R"(\bequalIgnoringAsciiCase\b)")},
            {Form::Words, "tolower|toupper", re(R"(\b(tolower|toupper)\s*\([^;]*[!=]=[^;]*\b(tolower|toupper)\s*\()")},
            {Form::Words, "tolower|toupper", re(R"(\bfor\s*\(\s*(auto|char|unsigned char)\s*&\s*\w+\s*:[^;]*\b(tolower|toupper)\s*\()")},
            {Form::Words, "tolower|toupper", re(R"(\[\]\s*\(\s*(unsigned\s+)?char\s+\w+\s*\)\s*\{[^}]*\b(tolower|toupper)\s*\()")},
            {Form::Code, "'A'|'a'", re(R"(-\s*'[Aa]'\s*\+\s*'[aA]')")},
        }});
    list.push_back(Rule{
        "append-open",
        "a file opened for appending its own way: no link, held file or file the operation reads is refused; "
        "append through platform/fs AppendFile.h (appendingTo with the operation's sources)",
        {
            {Form::Words, "O_APPEND", re(R"(\bO_APPEND\b)")},
            {Form::Code, "open", re(R"(\b(_?w?fopen(64)?|fdopen|freopen|_wfsopen|_fsopen)\s*\([^;]*"a[bt+]{0,2}"\s*[,)])")},
            {Form::Words, "::app", re(R"(\b(ios|ios_base|[iow]?fstream|ofstream)::app\b)")},
            {Form::Words, "::Append", re(R"(\b(QIODevice|QFile|QFileDevice|QSaveFile)::Append\b)")},
        },
        "platform/fs/"});
    return list;
  }();
  return all;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

std::string_view lineAt(std::string_view text, std::size_t start) {
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

bool isHome(std::string_view file) {
  static constexpr std::array<std::string_view, 10> kHomes = {
      "platform/text/ShownName.cpp", "platform/text/NameSeparators.cpp", "platform/text/Gbk.cpp",
      "platform/text/Gbk.h",         "platform/text/GbkPath.cpp", "platform/text/GbkPath.h",        "platform/text/Codepage.cpp",
      "platform/text/FileNameCase.cpp", "platform/text/qt/QtText.cpp",   "platform/text/qt/QtText.h",
  };
  for (std::string_view home : kHomes)
    if (file == home) return true;
  return false;
}

std::vector<Finding> findingsOf(std::string_view file, std::string_view source) {
  std::vector<Finding> findings;
  if (isHome(file)) return findings;
  const Forms forms = formsOf(source);
  std::size_t number = 1;
  for (std::size_t start = 0; start <= source.size(); ++number) {
    const std::string_view code = lineAt(forms.code, start);
    const std::string_view words = lineAt(forms.words, start);
    for (const Rule& rule : rules()) {
      if (!rule.home.empty() && file.substr(0, rule.home.size()) == rule.home) continue;
      bool found = false;
      for (const Pattern& pattern : rule.patterns) {
        const std::string_view text = pattern.form == Form::Code ? code : words;
        if (found || !holdsAny(text, pattern.trigger)) continue;
        if (!pattern.unless.empty() && holdsAny(code, pattern.unless)) continue;
        if (pattern.spare.empty()) {
          found = std::regex_search(text.begin(), text.end(), pattern.regex);
        } else {
          const std::string rest = std::regex_replace(std::string(text), re(std::string(pattern.spare)), " ");
          found = std::regex_search(rest, pattern.regex);
        }
      }
      if (found)
        findings.push_back(Finding{std::string(file), number, trimmed(lineAt(source, start)), std::string(rule.name),
                                   std::string(rule.why)});
    }
    const std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return findings;
}

std::vector<Exception> exceptionsOf(std::string_view list, std::vector<std::string>& malformed) {
  std::vector<Exception> entries;
  for (std::size_t start = 0; start < list.size();) {
    const std::string line = trimmed(lineAt(list, start));
    const std::size_t end = list.find('\n', start);
    start = end == std::string_view::npos ? list.size() : end + 1;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t colon = line.find(": ");
    const std::size_t dashes = line.rfind(" -- ");
    if (colon == std::string::npos || dashes == std::string::npos || dashes < colon) {
      malformed.push_back(line);
      continue;
    }
    Exception entry{line.substr(0, colon), trimmed(line.substr(colon + 2, dashes - colon - 2)), trimmed(line.substr(dashes + 4))};
    if (entry.anchor.empty() || entry.reason.empty())
      malformed.push_back(line);
    else
      entries.push_back(std::move(entry));
  }
  return entries;
}

bool excepts(const Exception& exception, const Finding& finding) {
  return exception.file == finding.file && finding.text.find(exception.anchor) != std::string::npos;
}

}  // namespace nameseams
