#pragma once
// The line rules the library and the import wizard share, so that the lines the wizard
// shows are the lines the library reads: the file's lines, the data lines a keyword picks,
// and the fields a line of a separated format holds. No I/O.

#include <string>
#include <string_view>
#include <vector>

namespace UserAsciiFile {

// The lines of a file's bytes: trailing bytes below 33 are dropped; CR LF, LF CR, a lone CR
// and a lone LF each end a line; an empty line inside the text is one blank. Empty for a
// text of nothing but such bytes.
std::vector<std::string> SplitFileLines(std::string_view bytes);

// The import wizard's reading: the text taken in pieces of at most pieceSize bytes; a
// piece other than the last must hold a line feed (it ends after its last one, and the next
// piece starts there), and the last must hold more than blanks and control characters.
// false when a piece breaks a rule; an empty text gives no lines. The lines are those of
// SplitFileLines.
bool SplitFileLinesInPieces(std::string_view bytes, std::size_t pieceSize, std::vector<std::string>& lines);

// With a keyword: the lines that contain it, each cut to the text after its first
// occurrence; without one (empty): all lines.
std::vector<std::string> DataLines(const std::vector<std::string>& lines, std::string_view keyword);

// The fields of a line cut at any of the separator characters; with merge, separators
// directly after a separator are skipped. A line gives at least one field.
std::vector<std::string> SplitFields(std::string_view line, std::string_view separators, bool merge);

}  // namespace UserAsciiFile
