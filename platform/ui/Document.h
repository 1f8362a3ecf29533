#pragma once
// A document: the data a program edits, with its file path, title and changed flag, and
// the views that show it. It holds no widgets; views ask it. Reading and writing a file
// are the derived document's ReadFile and WriteFile; the framework shows their errors
// and keeps a failed save from touching the file on disk (WriteFile is expected to write
// through platform/fs atomic saves).
//
// A document saves only to its own file or one the user chose in Save As: a file another
// window of the program shows is refused, and before its own file is replaced after
// another program changed it on disk (since it was opened or last saved), the user is
// asked and only Yes replaces it (Enter presses No). A save that fails or is refused leaves path, title and
// file as they were.
//
// The document holds its file open (platform/fs OpenFile) from when it is read or saved until
// it is closed: no writer of this program replaces it, and no other program of the suite
// does; only the document's own save does.

#include "platform/fs/FileStamp.h"
#include "platform/fs/OpenFiles.h"
#include "platform/ui/CommandTarget.h"

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class DocTemplate;
class View;

class Document : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  Document();
  ~Document() override;

  const std::string& GetPathName() const { return path_; }
  // The file the document now holds; it notes what the file on disk is at this moment.
  virtual void SetPathName(const std::string& path, bool addToRecentFiles = true);
  // Whether the document holds the file at path: the same device and inode, however the
  // path is spelled or whether it goes through a link.
  bool ShowsFile(const std::string& path) const;
  const QString& GetTitle() const { return title_; }
  virtual void SetTitle(const QString& title);
  // The title its file's name gives at this moment: as the name reads, marked when its UTF-8
  // twin lies beside it now; empty without a file.
  QString TitleOfFile() const;
  // A document titled by its file takes TitleOfFile as its title where that reads otherwise
  // now (a twin appeared beside its file, or went); a title set otherwise since is kept.
  void RefreshTitleOfFile();
  bool IsModified() const { return modified_; }
  virtual void SetModifiedFlag(bool modified = true);

  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const std::string& path);
  virtual bool OnSaveDocument(const std::string& path);
  // Closes the document and the frames of its views; the frames do not ask again whether
  // to save (whoever closes the document has asked).
  virtual void OnCloseDocument();
  // Whether the document is closing its frames now: a frame closing then asks nothing.
  bool IsClosing() const { return closing_; }
  virtual void DeleteContents() {}
  // Asks to save a changed document: false when the user cancelled or the save failed.
  virtual bool SaveModified();
  // Save: to the document's path, or through Save As when it has none.
  bool DoFileSave();
  // Save As: asks for a name when path is empty; the dialog starts in the document's
  // folder (a new document: the folder last used).
  bool DoSave(const std::string& path, bool replacePath = true);

  void AddView(View* view);
  void RemoveView(View* view);
  const std::vector<View*>& Views() const { return views_; }
  void UpdateAllViews(View* sender, long hint = 0, QObject* hintObject = nullptr);

  DocTemplate* GetDocTemplate() const { return template_; }
  void SetDocTemplate(DocTemplate* docTemplate) { template_ = docTemplate; }

 signals:
  void titleChanged();
  void modifiedChanged(bool modified);

 protected:
  // Fills the document from the file; on failure error says what went wrong and where.
  virtual bool ReadFile(const std::string& path, std::string& error);
  // Writes the document to path; on failure error says what went wrong.
  virtual bool WriteFile(const std::string& path, std::string& error);

 private:
  std::string askSaveAsPath() const;
  // Whether a save may replace target (see the class comment); a refusal is said.
  bool mayReplace(const std::string& target) const;

  std::string path_;
  std::optional<fs::FileStamp> diskStamp_;  // the file on disk when last read or written
  std::optional<fs::OpenFile> openFile_;      // the hold on the document's file
  QString title_;
  // The title the file gave when last looked at (SetPathName, RefreshTitleOfFile).
  QString fileTitle_;
  bool modified_ = false;
  bool closing_ = false;
  std::vector<View*> views_;
  DocTemplate* template_ = nullptr;
};

}  // namespace platform::ui
