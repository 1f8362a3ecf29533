#pragma once
// CViewer: one PC file shown read-only as plain text in a window of its own, and printed
// with the viewer's page layout (ViewerPages.h). The window deletes itself when closed.
// Paths are Windows-form ("C:\Data\job.tesk") and reach the file through the drive map;
// the file's text is engine text (GBK).

#include <QMainWindow>
#include <string>

class QPlainTextEdit;
class QPrinter;

inline constexpr int ID_VIEWER_PRINT = 32797;
inline constexpr int ID_VIEWER_QUIT = 32799;

class CViewer : public QMainWindow {
  Q_OBJECT

 public:
  CViewer();
  ~CViewer() override;

  // Loads the file and shows the window; false (nothing shown) when it cannot be read.
  bool ShowFile(const std::string& path);
  // Print (32797): the print dialog, then the file on the printer it chose.
  void OnPrint();
  // The file read again and printed on printer, the printing-status dialog up meanwhile; the
  // number of pages, 0 when the user cancelled, -1 when the file cannot be read any more or
  // the print not be written (said in a message).
  int PrintTo(QPrinter& printer);
  // The lines one page of printer holds with the viewer's font.
  static int LinesPerPage(QPrinter& printer);

  QPlainTextEdit* TextView() const { return text_; }
  const std::string& Path() const { return path_; }

 private:
  QPlainTextEdit* text_ = nullptr;
  std::string path_;
};
