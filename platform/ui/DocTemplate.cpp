/*
 * Opens and creates the documents of one file kind and joins them to views and frame windows. A
 * request for a path already open activates that document; otherwise a single-document template
 * reuses its one document and frame, while a multiple one makes a new document and child window.
 * Both load the document before calling OnInitialUpdate, so views start from the loaded contents.
 * The template owns the documents in its list until CloseDocument or its destructor disposes of
 * them.
 */
#include "platform/ui/DocTemplate.h"

#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowSizes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace platform::ui {

DocTemplate::DocTemplate(Kind kind, unsigned resourceId, const QString& docString, Factories factories)
    : kind_(kind), resourceId_(resourceId), docStrings_(docString.split('\n')), factories_(std::move(factories)) {}

DocTemplate::~DocTemplate() {
  // The frame goes first: its views still tell their documents they are leaving.
  delete ownedFrame_.data();
  for (Document* document : documents_) delete document;
}

QString DocTemplate::GetDocString(DocStringIndex index) const {
  // The strings are the lines of docString, so one with too few lines reads as empty for the
  // missing entries.
  return index < docStrings_.size() ? docStrings_[index] : QString();
}

QString DocTemplate::FileDialogFilter() const {
  QString name = GetDocString(filterName);
  QString ext = GetDocString(filterExt);
  if (name.isEmpty()) return QString();
  // A name with a bracket already carries its pattern. Otherwise "Forms" and ".frt" become "Forms
  // (*.frt)".
  if (name.contains('(')) return name;
  return ext.isEmpty() ? name : name + " (*" + ext + ")";
}

QString DocTemplate::DefaultSuffix() const {
  const QString ext = GetDocString(filterExt);
  const QString suffix = ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
  // Written as the filter names the files (" (*.frt)" beside ".FRT"): the extension the
  // kind's files have on disk, where letters differing in case make another name.
  const QString pattern = QStringLiteral("*.") + suffix;
  const QString filter = FileDialogFilter();
  const int at = filter.indexOf(pattern, 0, Qt::CaseInsensitive);
  // For the extension ".FRT" and the filter "Forms (*.frt)", the pattern is found at 7; skipping
  // the two characters "*." and taking three gives "frt".
  return at < 0 ? suffix : filter.mid(at + 2, suffix.size());
}

Document* DocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  // An empty path asks for a new document, so it must not be matched against the open ones.
  if (Document* open = path.empty() ? nullptr : FindOpenDocument(path)) {
    ActivateDocument(open);
    return open;
  }
  return kind_ == Kind::Single ? openSingle(path, makeVisible) : openMultiple(path, makeVisible);
}

Document* DocTemplate::FindOpenDocument(const std::string& path) const {
  for (Document* document : documents_)
    if (document->ShowsFile(path)) return document;
  return nullptr;
}

// Climbs from each view through its parents to the first MDI child window and activates that. When
// no view sits in one, as in a single-document program, the main frame is raised instead.
void DocTemplate::ActivateDocument(Document* document) const {
  for (View* view : document->Views())
    for (QWidget* widget = view; widget != nullptr; widget = widget->parentWidget())
      if (auto* child = qobject_cast<QMdiSubWindow*>(widget); child != nullptr && child->mdiArea() != nullptr) {
        if (child->isMinimized()) child->showNormal();
        child->mdiArea()->setActiveSubWindow(child);
        return;
      }
  if (frame_) {
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
  }
}

void DocTemplate::setDefaultTitle(Document* document) const {
  QString name = GetDocString(docName);
  if (name.isEmpty())
    name = QString::fromStdString(texts::untitled());
  else if (kind_ == Kind::Multiple)
    name += QString::number(untitledCount_ + 1);
  document->SetTitle(name);
}

bool DocTemplate::load(Document* document, const std::string& path) {
  if (path.empty()) {
    // The title comes first, so the document's own new-document step may read or change it.
    setDefaultTitle(document);
    if (!document->OnNewDocument()) return false;
    ++untitledCount_;
    return true;
  }
  if (!document->OnOpenDocument(path)) return false;
  // The path is set only once the file has opened, so a failed open does not give the document
  // that name.
  document->SetPathName(path);
  return true;
}

Document* DocTemplate::openSingle(const std::string& path, bool makeVisible) {
  bool created = false;
  if (documents_.empty()) {
    Document* document = factories_.document();
    document->SetDocTemplate(this);
    documents_.push_back(document);
    created = true;
  }
  Document* document = documents_.front();
  // The old contents are about to be replaced, so a refusal here stops the open with the document
  // untouched. A document made just above has nothing to save.
  if (!created && !document->SaveModified()) return nullptr;
  if (!frame_) {
    frame_ = factories_.mainFrame ? factories_.mainFrame() : new MainFrame(resourceId_, false);
    ownedFrame_ = frame_;
    frame_->CreateClient(document, factories_.view);
  }
  bool loaded = load(document, path);
  // A failed open leaves an empty new document behind, never half a file.
  if (!loaded && !path.empty()) load(document, "");
  // This runs after a failed open too, because the views must then show the empty document that
  // replaced the old contents.
  for (View* view : document->Views()) view->OnInitialUpdate();
  frame_->OnUpdateFrameTitle();
  if (makeVisible) frame_->show();
  // Null reports the failed load, although the document and its frame stay in use.
  return loaded ? document : nullptr;
}

Document* DocTemplate::openMultiple(const std::string& path, bool makeVisible) {
  // Unlike openSingle, this makes no main frame: one must be set before the first open.
  if (!frame_) return nullptr;
  auto document = std::unique_ptr<Document>(factories_.document());
  document->SetDocTemplate(this);
  // Until the load succeeds the document belongs to the unique_ptr, so a refusal deletes it before
  // it is listed or has a window.
  if (!load(document.get(), path)) return nullptr;
  Document* raw = document.release();
  documents_.push_back(raw);
  ChildFrame* child = factories_.childFrame ? factories_.childFrame() : new ChildFrame();
  View* view = factories_.view();
  raw->AddView(view);
  child->SetView(view, this);
  SetFirstDocumentSize(child, frame_->MdiArea());
  frame_->MdiArea()->addSubWindow(child);
  // By now the view is attached to its document and its child window sits in the MDI area, so the
  // first update can rely on both.
  view->OnInitialUpdate();
  if (makeVisible) {
    child->show();
    frame_->show();
  }
  return raw;
}

void DocTemplate::CloseDocument(Document* document) {
  auto it = std::find(documents_.begin(), documents_.end(), document);
  // A document not in the list is ignored, so a second close of the same one does nothing.
  if (it == documents_.end()) return;
  documents_.erase(it);
  document->DeleteContents();
  // Deletion waits for the event loop, so code of the document still on the call stack can finish.
  document->deleteLater();
}

}  // namespace platform::ui
