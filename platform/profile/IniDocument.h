#pragma once
// An INI file held line by line, so that a change touches only the lines it must and every
// other byte (comments, blank lines, odd lines, line ends, order) is written back as read.
// Names are compared without regard to ASCII case; sections of the same name count as one,
// the first occurrence of a key winning. Lines before the first section belong to none.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::profile {

class IniDocument {
 public:
  // Splits text into lines; CR LF and LF are both line ends.
  static IniDocument parse(std::string_view text);
  // The lines with their own line ends; lines added by edits end in CR LF.
  std::string text() const;

  std::vector<std::string> sectionNames() const;
  bool hasSection(std::string_view section) const;
  // The value as found after '=', blanks trimmed and one pair of quotes stripped.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  std::vector<std::string> keyNames(std::string_view section) const;
  std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

  void setValue(std::string_view section, std::string_view key, std::string_view value);
  // False when there was nothing to remove.
  bool removeKey(std::string_view section, std::string_view key);
  bool removeSection(std::string_view section);
  void replaceSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries);

 private:
  struct Line {
    std::string text;
    std::string ending;  // "\r\n", "\n" or "" for a last line without one
  };
  struct Span {
    std::size_t header;  // index of the header line
    std::size_t end;     // one past the last line of the section body
  };

  std::vector<Span> sectionsNamed(std::string_view section) const;
  std::optional<std::size_t> findKeyLine(std::string_view section, std::string_view key) const;
  std::size_t insertionPointAfterContent(const Span& span) const;
  void insertLines(std::size_t at, const std::vector<std::string>& texts);
  void appendSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries);

  std::string byteOrderMark_;  // kept as found
  std::vector<Line> lines_;
};

// The value text of a key line as the profile functions give it.
std::string profileValueOf(std::string_view rawValue);

}  // namespace platform::profile
