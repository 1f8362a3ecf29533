#include "tests/name-seams/FlowRules.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <regex>
#include <string>
#include <utility>

namespace nameseams {
namespace {

constexpr std::string_view kDiskNameWhy =
    "a name's GBK text from gbkFromDiskName handed to a resolver of GBK text: a UTF-8 name and its twin in GBK "
    "bytes read alike, so the text may lead to the twin; take the text that leads back to the file from platform/fs "
    "AnsiPath.h ansiFromNative/ansiNameFromNative (refused with its reason), or act on the file's own bytes";
constexpr std::string_view kPathFromTextWhy =
    "a path rebuilt from text its own way: a list's entry is acted on by its bytes (platform/fs DiskFile.h), "
    "typed text comes back through FileFromText.h fileFromText/fileFromGbkText (refused with its reason), the "
    "program's folder through platform/process executableFolder";

constexpr std::string_view kPrivateResolverWhy =
    "platform/fs's private resolver (AnsiPathResolve.h: nativeFromAnsi, nativeFromAnsiName) used outside platform/fs: "
    "GBK text becomes a file through FileFromText.h fileFromGbkText (refused with its reason), a file's GBK text "
    "comes from AnsiPath.h ansiFromNative/ansiNameFromNative, which hand out only a text that leads back";

// Where the rules' own patterns are spelt: no finding.
constexpr std::string_view kHome = "tests/name-seams/FlowRules.cpp";

constexpr const char* kResolvers = R"(\b(fileFromGbkText|pathOfGbkText|nativeFromAnsi|nativeFromAnsiName)\s*\()";

std::regex re(const std::string& pattern) { return std::regex(pattern, std::regex::ECMAScript | std::regex::optimize); }

// The variables a file keeps the results of a call in: "auto name = call(...)", "name = call(",
// "std::optional<std::string> name(call(" and "const auto name{call(".
std::vector<std::string> variablesFrom(const std::string& words, const std::string& call) {
  const std::regex assigned(R"((\w+)\s*(=|\(|\{)\s*[\w:]*\b()" + call + R"()\s*\()");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(words.begin(), words.end(), assigned); it != std::sregex_iterator(); ++it)
    if (std::find(names.begin(), names.end(), (*it)[1].str()) == names.end()) names.push_back((*it)[1]);
  return names;
}

// A range-for loop over a braced list that holds a call ("for (const auto& name : {a, call(x)})
// body"): its variable and where its body lies in the words.
struct RangeLoop {
  std::string variable;
  std::size_t body = 0;
  std::size_t end = 0;
};

std::vector<RangeLoop> rangeLoopsOver(const std::string& words, const std::string& call) {
  const std::regex ranged(R"(\bfor\s*\([^;]*?(\w+)\s*:\s*\{[^{}]*\b)" + call + R"(\s*\()");
  std::vector<RangeLoop> loops;
  for (auto it = std::sregex_iterator(words.begin(), words.end(), ranged); it != std::sregex_iterator(); ++it) {
    // The body: after the parenthesis that closes the loop's head, a braced block or one statement.
    std::size_t at = static_cast<std::size_t>(it->position(0)) + it->str(0).size();
    for (int depth = 1; at < words.size() && depth > 0; ++at) depth += words[at] == '(' ? 1 : words[at] == ')' ? -1 : 0;
    std::size_t end = at;
    while (end < words.size() && std::isspace(static_cast<unsigned char>(words[end]))) ++end;
    if (end < words.size() && words[end] == '{') {
      for (int depth = 0; end < words.size(); ++end) {
        depth += words[end] == '{' ? 1 : words[end] == '}' ? -1 : 0;
        if (depth == 0) break;
      }
    } else {
      end = std::min(words.find(';', end), words.size());
    }
    loops.push_back(RangeLoop{(*it)[1], at, end});
  }
  return loops;
}

// The functions whose body hands a call's result on: "T name(args) { return call(".
std::vector<std::string> functionsReturning(const std::string& words, const std::string& call) {
  const std::regex wrapper(R"((\w+)\s*\([^(){};]*\)\s*(?:const\s*)?\{\s*return\s+[\w:]*\b)" + call + R"(\s*\()");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(words.begin(), words.end(), wrapper); it != std::sregex_iterator(); ++it)
    if ((*it)[1] != call && std::find(names.begin(), names.end(), (*it)[1].str()) == names.end()) names.push_back((*it)[1]);
  return names;
}

std::string alternatives(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : "|") + name;
  return all;
}

class Reporter {
 public:
  Reporter(std::string_view file, std::string_view words, std::string_view source)
      : file_(file), words_(words), source_(source) {}

  void report(std::size_t at, std::string_view rule, std::string_view why) {
    const std::size_t line = static_cast<std::size_t>(std::count(words_.begin(), words_.begin() + static_cast<long>(at), '\n')) + 1;
    if (std::find(reported_.begin(), reported_.end(), std::make_pair(line, std::string(rule))) != reported_.end()) return;
    reported_.emplace_back(line, std::string(rule));
    findings_.push_back(Finding{std::string(file_), line, lineTextAt(source_, at), std::string(rule), std::string(why)});
  }

  // Every match of pattern in the words (from begin to end), reported at its start.
  void each(const std::regex& pattern, std::string_view rule, std::string_view why, std::size_t begin = 0,
            std::size_t end = std::string_view::npos) {
    const std::string words(words_.substr(0, std::min(end, words_.size())));
    for (auto it = std::sregex_iterator(words.begin() + static_cast<long>(std::min(begin, words.size())), words.end(), pattern);
         it != std::sregex_iterator(); ++it)
      report(std::min(begin, words.size()) + static_cast<std::size_t>(it->position(0)), rule, why);
  }

  std::vector<Finding> take() { return std::move(findings_); }

 private:
  std::string_view file_;
  std::string_view words_;
  std::string_view source_;
  std::vector<std::pair<std::size_t, std::string>> reported_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> flowFindingsOf(std::string_view file, std::string_view wordsView, std::string_view source) {
  if (file == kHome || file.starts_with("platform/fs/") || file.starts_with("platform/text/")) return {};
  const std::string words(wordsView);
  Reporter reporter(file, wordsView, source);

  // gbkFromDiskName's text reaching a resolver, in its call or through a variable (also one
  // a range-for takes from a list holding the call, and one a function that hands the text
  // on fills).
  if (words.find("gbkFromDiskName") != std::string::npos) {
    std::string reaching = "gbkFromDiskName\\s*\\(";
    std::vector<std::string> kept = variablesFrom(words, "gbkFromDiskName");
    for (const std::string& wrapper : functionsReturning(words, "gbkFromDiskName")) {
      kept.push_back(wrapper);
      for (const std::string& filled : variablesFrom(words, wrapper))
        if (std::find(kept.begin(), kept.end(), filled) == kept.end()) kept.push_back(filled);
    }
    if (!kept.empty()) reaching = "(" + reaching + "|\\b(" + alternatives(kept) + ")\\b)";
    const std::string reachedBy = std::string(kResolvers) + R"((?=(?:[^();]|\((?:[^();]|\([^();]*\))*\))*)";
    reporter.each(re(reachedBy + reaching + ")"), "disk-name-resolved", kDiskNameWhy);
    // A range-for's variable, in the loop's body alone.
    for (const RangeLoop& loop : rangeLoopsOver(words, "gbkFromDiskName"))
      reporter.each(re(reachedBy + "\\b" + loop.variable + "\\b)"), "disk-name-resolved", kDiskNameWhy, loop.body,
                    loop.end);
  }

  // The private resolver named anywhere (a call, its address, a using-declaration, over lines),
  // or its header named as a header is: included, or held in a macro that an include names.
  if (words.find("nativeFromAnsi") != std::string::npos)
    reporter.each(re(R"(\bnativeFromAnsi(Name)?\b)"), "private-resolver", kPrivateResolverWhy);
  if (source.find("AnsiPathResolve.h") != std::string::npos) {
    const std::string text(source);
    static const std::regex included(R"([<"][^>"\n]*\bAnsiPathResolve\.h[>"])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), included); it != std::sregex_iterator(); ++it)
      reporter.report(static_cast<std::size_t>(it->position(0)), "private-resolver", kPrivateResolverWhy);
  }

  // A widget's text kept in a variable, then handed to a file call (read only where both are).
  const auto holds = [&words](std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&words](const char* part) { return words.find(part) != std::string::npos; });
  };
  const bool widgetTextAndFileCall = holds({"text()", "Text()"}) && holds({"QFile", "QDir", "fopen", "fstream", "::path"});
  static const std::regex keptText(R"(^\s*(?:[\w:<>&*]+\s+)*(\w+)\s*=\s*[^=]*?(\.|->)\s*(text|currentText|toPlainText|displayText)\s*\(\s*\))");
  std::vector<std::string> texts;
  // Statement by statement: only those that take a widget's text are read by the pattern.
  for (std::size_t start = 0; widgetTextAndFileCall && start < words.size();) {
    const std::size_t end = std::min(words.find_first_of(";{}", start), words.size());
    const std::string statement = words.substr(start, end - start);
    std::smatch kept;
    if ((statement.find("text()") != std::string::npos || statement.find("Text()") != std::string::npos) &&
        std::regex_search(statement, kept, keptText) &&
        std::find(texts.begin(), texts.end(), kept[1].str()) == texts.end())
      texts.push_back(kept[1]);
    start = end + 1;
  }
  if (!texts.empty()) {
    const std::string fileCalls =
        R"((\bQFile|\bQFileInfo|\bQDir|\bfopen|\bstd::[io]?fstream|\bstd::filesystem::path|\bstdfs::path|\bfs::path)(\s+\w+)?\s*[({])";
    reporter.each(re(fileCalls + R"((?=(?:[^();]|\((?:[^();]|\([^();]*\))*\))*\b()" + alternatives(texts) + R"()\b))"),
                  "path-from-text", kPathFromTextWhy);
  }

  // The program's path and a URL's path, however the lines break.
  if (words.find("applicationFilePath") != std::string::npos || words.find("url") != std::string::npos ||
      words.find("Url") != std::string::npos)
    reporter.each(re(R"(\bapplicationFilePath\s*\(|\b\w*[uU]rl\s*(\.|->)\s*path\s*\()"), "path-from-text", kPathFromTextWhy);
  return reporter.take();
}

}  // namespace nameseams
