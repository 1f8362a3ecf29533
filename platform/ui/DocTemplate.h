#pragma once
// A document template ties a kind of document to its frame and view, as the framework's
// single- and multiple-document templates did. The document string holds, separated by
// '\n': window title, document name, new-file name, filter name, filter extension,
// file type id, file type name ("\nFormat\nFormat\nFormat files (*.frt)\n.frt\n...").
//
// A single-document template has one document and shows it in the main frame, which it
// makes on first use; opening a file asks to save the old one and reuses the document.
// A multiple-document template makes a document, a child frame and a view for every
// opened file, inside the main frame's MDI area. A file is open in one document only:
// opening it again brings its window forward.
//
// A new document is titled with the document name ("Noname"); a multiple-document
// template adds its running number ("Noname1", "Noname2", ...), counted per template and
// only for documents that were made. Without a document name the title is "Untitled".

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class ChildFrame;
class Document;
class MainFrame;
class View;

class DocTemplate {
 public:
  enum class Kind { Single, Multiple };
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

  struct Factories {
    std::function<Document*()> document;
    std::function<View*()> view;
    // Single: the main frame (made once). Multiple: a child frame (may be empty: a plain one).
    std::function<MainFrame*()> mainFrame;
    std::function<ChildFrame*()> childFrame;
  };

  DocTemplate(Kind kind, unsigned resourceId, const QString& docString, Factories factories);
  ~DocTemplate();

  Kind kind() const { return kind_; }
  unsigned resourceId() const { return resourceId_; }
  QString GetDocString(DocStringIndex index) const;
  // "Format files (*.frt)" as the file dialog takes it; empty when the template names none.
  QString FileDialogFilter() const;
  // The template's extension without its dot, in the case of its filter's pattern ("frt"
  // where the filter is "*.frt"), as the file dialog adds it to a save name typed without
  // one; empty when it names none.
  QString DefaultSuffix() const;

  // Empty path: a new document. Null when the file could not be opened (the document
  // said why) or the user kept the old one. A file a document of the template shows
  // already is not read again: that document's window comes to the front.
  Document* OpenDocumentFile(const std::string& path, bool makeVisible = true);
  const std::vector<Document*>& Documents() const { return documents_; }
  // The document of this template that shows the file at path (Document::ShowsFile), else null.
  Document* FindOpenDocument(const std::string& path) const;
  // Brings the window of one of the template's documents to the front.
  void ActivateDocument(Document* document) const;
  // Called when the last view of a document of a multiple-document template went.
  void CloseDocument(Document* document);
  MainFrame* Frame() const { return frame_; }
  void SetMainFrame(MainFrame* frame) { frame_ = frame; }

 private:
  Document* openSingle(const std::string& path, bool makeVisible);
  Document* openMultiple(const std::string& path, bool makeVisible);
  bool load(Document* document, const std::string& path);
  void setDefaultTitle(Document* document) const;

  Kind kind_;
  unsigned resourceId_;
  QStringList docStrings_;
  Factories factories_;
  std::vector<Document*> documents_;
  MainFrame* frame_ = nullptr;
  int untitledCount_ = 0;  // new documents made so far
  QPointer<MainFrame> ownedFrame_;  // the frame a single-document template made
};

}  // namespace platform::ui
