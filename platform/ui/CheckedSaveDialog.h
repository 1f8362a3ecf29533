#pragma once
// Qt's save dialog (not the platform's) that refuses, with the reason and without closing, a
// name that may not be written, before Qt asks whether to replace it: a FIFO, a device, a
// read-only file, a file open in this program or another (platform/fs's check of a file to
// replace, nothing opened); a folder typed as the name opens that folder.

#include <QFileDialog>

#include <functional>
#include <string>

namespace platform::ui {

class CheckedSaveDialog : public QFileDialog {
 public:
  // isOwnFile: whether the chosen file (its default suffix added, as selectedFiles() gives
  // it) is the one open file this save may replace (a document's own, which its save
  // replaces and holds again).
  using IsOwnFile = std::function<bool(const std::string& file)>;

  CheckedSaveDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                    IsOwnFile isOwnFile = {});

  void accept() override;

 private:
  IsOwnFile isOwnFile_;
};

}  // namespace platform::ui
