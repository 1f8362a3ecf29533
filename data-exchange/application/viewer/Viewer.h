#pragma once
// CViewer: one PC file shown read-only as plain text in a window of its own, and printed
// with the viewer's page layout (ViewerPages.h). The window deletes itself when closed.
// The file is the one a tree node holds (its bytes and identity), read again by those bytes
// when printed; a Windows-form path ("C:\Data\job.tesk") is found through the one resolver.
// The caption and every message name the file as the user reads it (its drive form); the
// file's text is engine text (GBK).

#include "platform/fs/DiskFile.h"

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

  // Loads the file and shows the window under caption (the file's drive form when empty);
  // false (nothing shown) when it cannot be read or is no longer the entry it was listed as.
  bool ShowFile(const platform::fs::DiskFile& file, const std::string& caption = std::string());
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
  const platform::fs::DiskFile& File() const { return file_; }

 private:
  QPlainTextEdit* text_ = nullptr;
  platform::fs::DiskFile file_;
};
