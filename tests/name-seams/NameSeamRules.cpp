#include "tests/name-seams/NameSeamRules.h"

#include "tests/name-seams/FlowRules.h"
#include "tests/name-seams/ListRules.h"

#include <algorithm>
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
  std::string trigger;       // a cheap test first: tried only on lines holding one of its '|' parts
  std::regex regex;
  std::string_view unless = {};  // a line holding one of its '|' parts is the home's way ("" for none)
  std::string spare = {};        // a pattern whose matches are left out first (a first byte, a definition)
};

struct Rule {
  std::string_view name;
  std::string_view why;
  std::vector<Pattern> patterns;
  // The files that are this rule's one place (none for the shared homes); one ending in '/'
  // is a folder, every file below it a home.
  std::vector<std::string_view> homes = {};
};

bool isHomeOf(const Rule& rule, std::string_view file) {
  for (std::string_view home : rule.homes)
    if (home.ends_with('/') ? file.starts_with(home) : file == home) return true;
  return false;
}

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

std::vector<Pattern> separatorPatterns() {
  const std::string backslash(kBackslash);
  // The backslash by its number (0x5C, 92, '\x5C'), and a cast to a character before it.
  const std::string number = R"((0[xX]5[cC]\b|\b92\b(?!\.)|'\\x5[cC]'))";
  const std::string cast = R"((\(\s*(unsigned\s+)?char\s*\)\s*|char\s*\(|static_cast<(unsigned\s+)?char>\s*\()?)";
  return {
      {Form::Code, "\\\\", re(R"(\b(r?find|find_(first|last)_(not_)?of)\s*\(\s*)" + backslash)},
      {Form::Code, "\\\\", re(R"(\b(strr?chr|memr?chr|strpbrk|strcspn|strspn)\s*\([^;]*)" + backslash)},
      {Form::Code, "\\\\", re(R"(\b(find|count|replace|replace_copy|remove)\s*\([^,;]*,[^,;]*,\s*'\\\\'\s*[,)])")},
      {Form::Code, "\\\\", re(R"([=!]=\s*'\\\\'|'\\\\'\s*[=!]=|\bcase\s*'\\\\'\s*:)"), "",
       R"((\[\s*0\s*\]|\.front\s*\(\s*\))\s*[=!]=\s*'\\\\')"},
      {Form::Code, "\\\\", re(R"(\bends_with\s*\(\s*)" + backslash)},
      {Form::Code, "\\\\", re(R"(\branges::(find|count|replace|remove)\s*\([^,;]*,\s*'\\\\')")},
      {Form::Code, "\\\\", re(R"(\b(constexpr|const)\b[^;=(]*(=\s*|\{\s*)("(?=([^"\\]|\\.)*\\\\)(?=([^"\\]|\\.)*/)([^"\\]|\\.)*"|"\\\\"|'\\\\')\s*[;}])")},
      // The backslash by its number: 0x5C or 92, compared, a case label, or searched for.
      {Form::Code, "x5|X5|92", re(R"([=!]=\s*)" + number + "|" + number + R"(\s*[=!]=|\bcase\s+)" + number + R"(\s*:)")},
      {Form::Code, "x5|X5|92",
       re(R"(\b(strr?chr|memr?chr)\s*\([^;]*,\s*)" + cast + number + R"(\s*\)?\s*[,)]|\b(r?find|find_(first|last)_(not_)?of)\s*\(\s*)" +
          cast + number)},
      {Form::Words, "isSeparator", re(R"(\bfs::isSeparator\s*\([^;]*(\.back\s*\(\s*\)|\[\s*[^0\s\]][^\]]*\]))")},
      {Form::Words, "isSeparator", re(R"(\b(any_of|none_of|all_of|find_if|find_if_not|count_if)\s*\([^;]*\bisSeparator\b)")},
  };
}

// What stands inside a call's parentheses before a word of it, up to two levels of
// parentheses deep, never past the call's own closing parenthesis: an argument of the call, not
// of the call around it.
constexpr std::string_view kInsideTheCall =
    R"((?:[^();]|\((?:[^();]|\([^();]*\))*\))*?(?:\((?:[^();]|\([^();]*\))*?(?:\([^();]*?)?)?)";

// pathWords: what names a path in this file (kPathWords, and the file's own path variables).
std::vector<Pattern> pathAsTextPatterns(const std::string& pathWords) {
  const std::string inside(kInsideTheCall);
  return {
      {Form::Words, "QFile::", re(R"(\bQFile::(decodeName|encodeName)\s*\()")},
      {Form::Words, "QString::from", re(R"(\bQString::(fromStdString|fromUtf8|fromLocal8Bit|fromLatin1)\s*\()" + inside + pathWords),
       "shownPath(|shownPathMarked(|ShownPcPath("},
      {Form::Words, "QString", re(R"(\bQString(\s+\w+)?\s*[({][^;]*)" + pathWords + R"([^;]*\.(c_str|data)\s*\(\s*\))"),
       "shownName|shownReason"},
      {Form::Words, "utf8ToGbk", re(R"(\butf8ToGbk\w*\s*\()" + inside + pathWords),
       "shownName|shownReason|shownPath(|shownPathMarked("},
      {Form::Words, ".to",
       re(R"((filesystem::path\s*\w*\s*[({]|\b\w*([pP]ath|[fF]older|[dD]irectory|[fF]ile[nN]ame)\w*\s*=[^=])[^;]*\.(toStdString|toUtf8|toLocal8Bit)\s*\(\s*\))"),
       "toFileName"},
      {Form::Words, "fromFileName",
       re(R"((\bQAction\s*\(|\bsetWindowTitle\s*\(|\.arg\s*\(|\bQLabel\s*\(|\baddItem\s*\(|\bsetToolTip\s*\(|\bsetStatusTip\s*\()[^;]*\bfromFileName\s*\(|\bfromFileName\s*\([^;]*\)\s*\.(toStdString|toUtf8)\s*\(\s*\))")},
      {Form::Words, "gbkFromPath", re(R"(\bgbkFromPath\s*\()")},
  };
}

std::vector<Pattern> gbkAsAsciiPatterns() {
  return {
      {Form::Words, "cmp", re(R"(\b(strcasecmp|strncasecmp|_stricmp|_strnicmp|_mbsicmp|stricmp|strcmpi)\s*\()")},
      {Form::Words, "AsciiCase", re(R"(\bequalIgnoringAsciiCase\b)")},
      {Form::Words, "tolower|toupper", re(R"(\b(tolower|toupper)\s*\([^;]*[!=]=[^;]*\b(tolower|toupper)\s*\()")},
      {Form::Words, "tolower|toupper", re(R"(\bfor\s*\(\s*(auto|char|unsigned char)\s*&\s*\w+\s*:[^;]*\b(tolower|toupper)\s*\()")},
      {Form::Words, "tolower|toupper", re(R"(\[\]\s*\(\s*(unsigned\s+)?char\s+\w+\s*\)\s*\{[^}]*\b(tolower|toupper)\s*\()")},
      {Form::Code, "'A'|'a'", re(R"(-\s*'[Aa]'\s*\+\s*'[aA]')")},
  };
}

std::vector<Pattern> appendOpenPatterns() {
  return {
      {Form::Words, "O_APPEND", re(R"(\bO_APPEND\b)")},
      {Form::Code, "open", re(R"(\b(_?w?fopen(64)?|fdopen|freopen|_wfsopen|_fsopen)\s*\([^;]*"a[bt+]{0,2}"\s*[,)])")},
      {Form::Words, "::app", re(R"(\b(ios|ios_base|[iow]?fstream|ofstream)::app\b)")},
      {Form::Words, "::Append", re(R"(\b(QIODevice|QFile|QFileDevice|QSaveFile)::Append\b)")},
  };
}

std::vector<Pattern> pathFromTextPatterns() {
  // A widget's text: a line edit's, a combo's, an item's, a label's.
  const std::string widgetText = R"(((->|\.)(text|currentText|toPlainText|displayText)\s*\(\s*\)|\bGetWindowText\w*\s*\())";
  // Where a path is made of it: a path constructed or assigned, a path-named variable set.
  const std::string pathSink =
      R"((\bfilesystem::path\s*\w*\s*[({=]|\bfs::path\s*\w*\s*[({=]|\b\w*([pP]ath|[fF]older|[dD]irectory|[fF]ile[nN]ame)\s*=[^=]|\bsetFolder\s*\(|\bsetFileName\s*\())";
  return {
      {Form::Words, "oNative|pathFromGbk", re(R"(\b(toNative|driveToNative|pathFromGbk)\s*\()")},
      {Form::Words, "toLocalFile", re(R"(\btoLocalFile\s*\()")},
      {Form::Words, "applicationDirPath", re(R"(\bapplicationDirPath\s*\()")},
      {Form::Words, "text|GetWindowText", re(pathSink + "[^;]*" + widgetText), "fileFromText|fileFromGbkText"},
  };
}

// A printer given the user's file, Qt's preview (whose Print writes it) or a document's own
// print: Qt's PDF engine writes the file straight and keeps its failures to itself.
std::vector<Pattern> printWritePatterns() {
  return {
      {Form::Words, "setOutputFileName", re(R"(\bsetOutputFileName\s*\()")},
      {Form::Words, "print", re(R"((\.|->)\s*print\s*\(\s*&?\w*([pP]rinter|[tT]arget|[dD]evice)\w*\s*\))")},
      {Form::Words, "QPrintPreviewDialog", re(R"(\bQPrintPreviewDialog\b)")},
  };
}

// An in-place editor started its own way: Qt's edit triggers other than none, an item
// edited or an editor opened by a call of the view's. A label editor (named ...labels) may
// start one.
std::vector<Pattern> editorStartPatterns() {
  return {
      {Form::Words, "setEditTriggers",
       re(R"(\bsetEditTriggers\s*\((?!\s*(QAbstractItemView::)?NoEditTriggers\s*\)))")},
      {Form::Words, "Clicked|Pressed|CurrentChanged|AllEditTriggers",
       re(R"(\b(QAbstractItemView|EditTrigger)::(DoubleClicked|SelectedClicked|EditKeyPressed|AnyKeyPressed|CurrentChanged|AllEditTriggers)\b)")},
      {Form::Words, "editItem|openPersistentEditor", re(R"(\b(editItem|openPersistentEditor)\s*\()")},
      {Form::Words, "edit", re(R"((\.|->)\s*edit\s*\(\s*[^)\s])"),
       "abels->edit|abels_->edit|abels().edit|abels()->edit|abels.edit|abels_.edit"},
  };
}

constexpr std::string_view kSeparatorWhy =
    "a separator searched byte by byte: 0x5C may be the second byte of a GBK character (乗 is 0x81 0x5C); "
    "search a name with NameSeparators.h, GBK text with Gbk.h gbkFindFirstOf/gbkFindLastOf";
constexpr std::string_view kPathAsTextWhy =
    "a path turned into text its own way: shown text through shownName/shownFileName, an edit's text "
    "through fromFileName/toFileName, engine text through gbkFromDiskName";
constexpr std::string_view kGbkAsAsciiWhy =
    "GBK text compared or folded byte by byte as ASCII: a trail byte may be a letter (丄 is 0x81 0x41); "
    "compare with Gbk.h compareNoCase/equalsNoCase, fold with asciiLower/asciiUpper";

constexpr std::string_view kAppendOpenWhy =
    "a file opened for appending its own way: no link, held file or file the operation reads is refused; "
    "append through platform/fs AppendFile.h (appendingTo with the operation's sources)";

constexpr std::string_view kPathFromTextWhy =
    "a path rebuilt from text its own way: a list's entry is acted on by its bytes (platform/fs DiskFile.h), "
    "typed text comes back through FileFromText.h fileFromText/fileFromGbkText (refused with its reason), a "
    "folder kept in the registry or a profile through StoredPath.h, the program's folder through platform/process "
    "executableFolder";
constexpr std::string_view kPrintWriteWhy =
    "a print written its own way: Qt's PDF engine writes the user's file straight and hides a full disk; print through "
    "platform/ui's PrintJob (Printing.h printView, printTextDocument) and its one preview (PrintPreview.h)";

constexpr std::string_view kEditorStartWhy =
    "an in-place editor started its own way: start and end it through platform/ui's LabelEditor (edit, or "
    "opened from a view's own edit()), which starts only in a view that had the focus and commits only on "
    "Return or a click inside";

// The rules in the order rules() holds them.
enum RuleIndex : std::size_t { kSeparatorByte, kPathAsText, kGbkAsAscii };

const std::vector<Rule>& rules() {
  static const std::vector<Rule> all = {
      Rule{"separator-byte", kSeparatorWhy, separatorPatterns()},
      Rule{"path-as-text", kPathAsTextWhy, pathAsTextPatterns(std::string(kPathWords))},
      Rule{"gbk-as-ascii", kGbkAsAsciiWhy, gbkAsAsciiPatterns()},
      Rule{"append-open", kAppendOpenWhy, appendOpenPatterns(), {"platform/fs/AppendFile.cpp"}},
      // platform/ui's print home names a printer's file, Qt's preview and a document's own
      // print, through PrintJob.
      Rule{"print-write", kPrintWriteWhy, printWritePatterns(),
           {"platform/ui/Printing.cpp", "platform/ui/PrintDialog.cpp", "platform/ui/PrintFileTarget.cpp",
            "platform/ui/PrintJob.cpp", "platform/ui/PrintPreview.cpp", "platform/ui/PrintPreview.h",
            "platform/ui/TextDocumentPrinting.cpp"}},
      Rule{"editor-start", kEditorStartWhy, editorStartPatterns(), {"platform/ui/LabelEditor.cpp"}},
      Rule{"path-from-text", kPathFromTextWhy, pathFromTextPatterns(), {"platform/fs/", "platform/text/"}},
  };
  return all;
}

// What a file tells of its own names beyond their spelling: variables that hold a path though
// no path word names them (declared as a std::filesystem::path, or text taken from a path's
// .string(), .native() or .c_str()), and one-line wrappers, functions and lambdas whose body
// is one return of a path turned into text: a call of one with a path is that crossing too.
struct FileWords {
  std::vector<std::string> pathVariables;
  std::vector<std::string> wrappers;
};

std::string joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : "|") + name;
  return all;
}

void addOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

std::string pathWordsWith(const std::vector<std::string>& variables) {
  if (variables.empty()) return std::string(kPathWords);
  return "(" + std::string(kPathWords) + R"(|\b()" + joined(variables) + R"()\b))";
}

// The parameters' names of a parameter list ("const std::string& a, int b = 0").
std::vector<std::string> parameterNames(const std::string& list) {
  static const std::regex last(R"((\w+)\s*(\[\s*\])?\s*(=.*)?$)");
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string parameter = list.substr(start, comma - start);
    std::smatch name;
    if (std::regex_search(parameter, name, last) && parameter.find_first_not_of(" \t") != std::string::npos &&
        name[1] != "void")
      names.push_back(name[1]);
    start = comma + 1;
  }
  return names;
}

bool matchesAny(const std::string& text, const std::vector<Pattern>& patterns) {
  for (const Pattern& pattern : patterns)
    if (holdsAny(text, pattern.trigger) && (pattern.unless.empty() || !holdsAny(text, pattern.unless)) &&
        std::regex_search(text, pattern.regex))
      return true;
  return false;
}

// A body that turns a parameter into text as a path would be turned, where the rules do not
// already read the body itself as a crossing (then the crossing is named at its one place).
bool returnsPathAsText(const std::string& body, const std::vector<std::string>& parameters) {
  if (parameters.empty()) return false;
  return matchesAny(body, pathAsTextPatterns(R"(\b()" + joined(parameters) + R"()\b)")) &&
         !matchesAny(body, rules()[kPathAsText].patterns);
}

FileWords fileWordsOf(const std::string& words) {
  static const std::regex declaredPath(R"(\b(std::)?(filesystem|fs)::path\s*(const\s*)?[&*]{0,2}\s*(\w+)\s*[;,=({)\[])");
  static const std::regex declaredText(
      R"(\b(auto|std::string|std::string_view|std::u8string|char\s*(const\s*)?\*)\s*&{0,2}\s*(\w+)\s*[={(]([^;]*))");
  static const std::regex fromPath(R"(\.(string|native|generic_string|u8string)\s*\(\s*\))");
  static const std::regex function(
      R"([ \t]*((static|inline|constexpr)\s+)*[\w:<>]+(\s*[*&])?\s+(\w+)\s*\(([^()\n]*)\)\s*(const\s*)?\{\s*return\s+([^;\n]*);\s*\})");
  static const std::regex lambda(
      R"(\b(\w+)\s*=\s*\[[^\]\n]*\]\s*\(([^()\n]*)\)\s*(->\s*[\w:]+\s*)?\{\s*return\s+([^;\n]*);\s*\})");
  static const std::regex pathWord{std::string(kPathWords)};
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < words.size();) {
    const std::size_t end = std::min(words.find('\n', start), words.size());
    lines.push_back(words.substr(start, end - start));
    start = end + 1;
  }
  FileWords found;
  for (const std::string& line : lines)
    if (holdsAny(line, "::path"))
      for (auto it = std::sregex_iterator(line.begin(), line.end(), declaredPath); it != std::sregex_iterator(); ++it)
        if (!std::regex_match((*it)[4].str(), pathWord)) addOnce(found.pathVariables, (*it)[4]);
  std::vector<const std::string*> taking;
  for (const std::string& line : lines)
    if (holdsAny(line, ".string(|.native(|.generic_string(|.u8string(|c_str(")) taking.push_back(&line);
  // Twice: text taken from a variable found on a later line.
  for (int pass = 0; pass < 2 && !taking.empty(); ++pass) {
    const std::regex pathText(R"(()" + pathWordsWith(found.pathVariables) + R"()\s*(\.|->)\s*c_str\s*\(\s*\))");
    for (const std::string* line : taking)
      for (auto it = std::sregex_iterator(line->begin(), line->end(), declaredText); it != std::sregex_iterator(); ++it) {
        const std::string rest = (*it)[4];
        if ((std::regex_search(rest, fromPath) || std::regex_search(rest, pathText)) &&
            !std::regex_match((*it)[3].str(), pathWord))
          addOnce(found.pathVariables, (*it)[3]);
      }
  }
  // A wrapper's body may stand on the lines after its signature.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!holdsAny(lines[i], "(")) continue;
    std::string window = lines[i];
    for (std::size_t next = i + 1; next < lines.size() && next <= i + 2; ++next) window += "\n" + lines[next];
    if (!holdsAny(window, "return") || !holdsAny(window, "QString|QFile::|utf8ToGbk|gbkFromPath")) continue;
    std::smatch match;
    if (std::regex_search(window, match, function, std::regex_constants::match_continuous) &&
        returnsPathAsText(match[7], parameterNames(match[5])))
      addOnce(found.wrappers, match[4]);
    if (std::regex_search(window, match, lambda) && match.position(0) < static_cast<long>(lines[i].size()) &&
        returnsPathAsText(match[4], parameterNames(match[2])))
      addOnce(found.wrappers, match[1]);
  }
  return found;
}

// The rules as they read one file: the path words widened by its own path variables, and a
// call of one of its wrappers with a path read as the crossing the wrapper makes.
std::vector<Rule> rulesFor(const FileWords& words) {
  std::vector<Rule> own = rules();
  const std::string pathWords = pathWordsWith(words.pathVariables);
  own[kPathAsText].patterns = pathAsTextPatterns(pathWords);
  // A call's own arguments (up to two levels of parentheses inside), never text after it; a
  // wrapper's own definition is no call.
  const std::string arguments = R"((?:[^();]|\((?:[^();]|\([^();]*\))*\))*?)";
  // A wrapper named as a path ("fromPath") takes paths whatever its argument is called.
  static const std::regex pathWord{std::string(kPathWords)};
  std::vector<std::string> pathNamed;
  std::vector<std::string> others;
  for (const std::string& wrapper : words.wrappers)
    (std::regex_match(wrapper, pathWord) ? pathNamed : others).push_back(wrapper);
  const auto calls = [&](const std::vector<std::string>& wrappers, const std::string& argument) {
    const std::string names = "(" + joined(wrappers) + ")";
    own[kPathAsText].patterns.push_back({Form::Words, joined(wrappers), re(R"(\b)" + names + R"(\s*\()" + argument), "",
                               R"(\b)" + names + R"(\s*\([^()]*\)\s*(const\s*)?(\{.*)?$)"});
  };
  if (!pathNamed.empty()) calls(pathNamed, "");
  if (!others.empty()) calls(others, arguments + pathWords);
  return own;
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

// A statement split over lines is read as one line: a line whose parentheses stay open, or
// that ends on an operator or a comma, is read together with the lines that complete it (at
// most kStatementLines, and never into a block or a lambda's body), so a call or a comparison
// written over two lines is read as the same one on one line.
constexpr std::size_t kStatementLines = 12;

bool endsInsideAnExpression(std::string_view words) {
  const std::size_t last = words.find_last_not_of(" \t\r");
  if (last == std::string_view::npos) return false;
  return std::string_view("=!&|<+-*/%?,").find(words[last]) != std::string_view::npos;
}

struct Statement {
  std::size_t end;     // the offset past its last line (its line end included)
  std::size_t lines;   // how many lines it spans
  std::string code;    // its lines in each form, joined by blanks
  std::string words;
  std::string text;    // its lines as written, each trimmed, joined by blanks
};

Statement statementAt(const Forms& forms, std::string_view source, std::size_t start) {
  Statement statement{start, 0, {}, {}, {}};
  long open = 0;
  long braces = 0;
  for (std::size_t at = start; statement.lines < kStatementLines;) {
    const std::string_view words = lineAt(forms.words, at);
    const char* joint = statement.lines == 0 ? "" : " ";
    statement.code += joint + std::string(lineAt(forms.code, at));
    statement.words += joint + std::string(words);
    const std::string line = trimmed(lineAt(source, at));
    statement.text += (statement.text.empty() || line.empty() ? "" : " ") + line;
    ++statement.lines;
    open += std::count(words.begin(), words.end(), '(') - std::count(words.begin(), words.end(), ')');
    // A block or a lambda's body begins: its statements are read on their own.
    braces += std::count(words.begin(), words.end(), '{') - std::count(words.begin(), words.end(), '}');
    const std::size_t end = source.find('\n', at);
    statement.end = end == std::string_view::npos ? source.size() + 1 : end + 1;
    if ((open <= 0 && !endsInsideAnExpression(words)) || braces > 0 || end == std::string_view::npos) break;
    at = end + 1;
  }
  return statement;
}

}  // namespace

std::string lineTextAt(std::string_view source, std::size_t offset) {
  const std::size_t start = offset == 0 ? 0 : source.rfind('\n', offset - 1) + 1;
  return trimmed(lineAt(source, start));
}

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
  const FileWords words = fileWordsOf(forms.words);
  const bool ownWords = !words.pathVariables.empty() || !words.wrappers.empty();
  const std::vector<Rule> own = ownWords ? rulesFor(words) : std::vector<Rule>();
  const std::vector<Rule>& fileRules = ownWords ? own : rules();
  std::size_t number = 1;
  for (std::size_t start = 0; start <= source.size();) {
    const Statement statement = statementAt(forms, source, start);
    for (const Rule& rule : fileRules) {
      if (isHomeOf(rule, file)) continue;
      bool found = false;
      for (const Pattern& pattern : rule.patterns) {
        const std::string& text = pattern.form == Form::Code ? statement.code : statement.words;
        if (found || !holdsAny(text, pattern.trigger)) continue;
        if (!pattern.unless.empty() && holdsAny(statement.code, pattern.unless)) continue;
        if (pattern.spare.empty()) {
          found = std::regex_search(text, pattern.regex);
        } else {
          const std::string rest = std::regex_replace(text, re(std::string(pattern.spare)), " ");
          found = std::regex_search(rest, pattern.regex);
        }
      }
      if (found)
        findings.push_back(Finding{std::string(file), number, statement.text, std::string(rule.name), std::string(rule.why)});
    }
    number += statement.lines;
    start = statement.end;
  }
  for (Finding& finding : listFindingsOf(file, forms.words, source)) findings.push_back(std::move(finding));
  for (Finding& finding : flowFindingsOf(file, forms.words, source)) findings.push_back(std::move(finding));
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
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
