#pragma once
// The header and footer markup of a printed sheet: "/fn"Arial"" names the font, "/fz"10""
// its size, "/fb1"/"/fb0" bold, "/fi" italic, "/fu" underline, "/fk" strike-out (each 1 on,
// 0 off), "/l", "/c", "/r" where the following text stands (left, centre, right), "/n"
// ends a line and "/p" is the page number. "/fs<digit>" and "/f<digit>" select the
// control's font slots and are passed over; any other "/" stays text.

#include <QFont>
#include <QString>
#include <vector>

namespace platform::grid {

struct MarkupRun {
  QString text;
  QFont font;
};

struct MarkupLine {
  // Runs at the left, in the centre and at the right.
  std::vector<MarkupRun> parts[3];
  bool empty() const { return parts[0].empty() && parts[1].empty() && parts[2].empty(); }
};

// The lines of markup with page standing for "/p"; base is the font before any code.
std::vector<MarkupLine> parseMarkup(const QString& markup, int page, const QFont& base);

// Plain text of one line part (for tests and the print layout).
QString partText(const MarkupLine& line, int part);

}  // namespace platform::grid
