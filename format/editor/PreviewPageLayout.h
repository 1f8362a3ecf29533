#pragma once
// The rows of a printed preview: every line of the text starts a row, a line longer than
// a row continues on the next rows, and pages take a fixed number of rows each. Every
// page is printed from its own first row, so any page of a job can be printed alone.

#include <QString>
#include <vector>

namespace dralo {

struct PreviewRow {
  int start = 0;   // index of the row's first character in the text
  int length = 0;  // characters of the row, without the line feed
};

class PreviewPageLayout {
 public:
  static constexpr int kRowsPerPage = 50;

  PreviewPageLayout() = default;
  // charsPerRow below 1 is taken as 1.
  PreviewPageLayout(const QString& text, int charsPerRow, int rowsPerPage = kRowsPerPage);

  int PageCount() const;
  // The rows of page (1-based); empty for a page beyond the text.
  std::vector<PreviewRow> RowsOfPage(int page) const;
  const std::vector<PreviewRow>& Rows() const { return rows_; }

 private:
  std::vector<PreviewRow> rows_;
  int rowsPerPage_ = kRowsPerPage;
};

}  // namespace dralo
