#include "platform/ui/Document.h"

#include "platform/fs/Path.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/View.h"

#include <QFileDialog>
#include <algorithm>

namespace platform::ui {

Document::Document() {
  OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
  OnCommand(ID_FILE_SAVE_AS, [this] { DoSave("", true); });
  OnCommand(ID_FILE_CLOSE, [this] {
    if (SaveModified()) OnCloseDocument();
  });
}

Document::~Document() {
  for (View* view : views_) view->SetDocument(nullptr);
}

void Document::SetPathName(const std::string& path, bool addToRecentFiles) {
  path_ = path;
  SetTitle(QString::fromStdString(fs::fileName(path)));
  if (addToRecentFiles)
    if (Application* app = Application::Instance()) app->AddToRecentFileList(path);
}

void Document::SetTitle(const QString& title) {
  title_ = title;
  emit titleChanged();
}

void Document::SetModifiedFlag(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit modifiedChanged(modified);
}

bool Document::OnNewDocument() {
  DeleteContents();
  path_.clear();
  SetModifiedFlag(false);
  return true;
}

bool Document::OnOpenDocument(const std::string& path) {
  DeleteContents();
  std::string error;
  if (!ReadFile(path, error)) {
    prompt::show(texts::cannotOpenDocument(path, error), "", prompt::Buttons::Ok, prompt::Icon::Error);
    DeleteContents();
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool Document::OnSaveDocument(const std::string& path) {
  std::string error;
  if (!WriteFile(path, error)) {
    prompt::show(texts::cannotSaveDocument(path, error), "", prompt::Buttons::Ok, prompt::Icon::Error);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void Document::OnCloseDocument() {
  DeleteContents();
  for (View* view : std::vector<View*>(views_)) view->CloseFrame();
}

bool Document::SaveModified() {
  if (!modified_) return true;
  QString name = title_.isEmpty() ? QString::fromStdString(texts::untitled()) : title_;
  switch (prompt::show(texts::saveChanges(name.toStdString()), "", prompt::Buttons::YesNoCancel,
                       prompt::Icon::Warning)) {
    case prompt::Answer::Yes: return DoFileSave();
    case prompt::Answer::No: return true;
    default: return false;
  }
}

bool Document::DoFileSave() { return DoSave(path_, true); }

bool Document::DoSave(const std::string& path, bool replacePath) {
  std::string target = path;
  if (target.empty()) {
    QString filter = template_ ? template_->FileDialogFilter() : QString();
    QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), title_, filter);
    if (chosen.isEmpty()) return false;
    target = chosen.toStdString();
    if (template_) target = template_->WithDefaultExtension(target);
  }
  if (!OnSaveDocument(target)) return false;
  if (replacePath) SetPathName(target);
  return true;
}

void Document::AddView(View* view) {
  if (std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  views_.push_back(view);
  view->SetDocument(this);
}

void Document::RemoveView(View* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void Document::UpdateAllViews(View* sender, long hint, QObject* hintObject) {
  for (View* view : views_)
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

bool Document::ReadFile(const std::string& path, std::string& error) {
  error = "the program reads no files of this kind";
  return false;
}

bool Document::WriteFile(const std::string& path, std::string& error) {
  error = "the program writes no files of this kind";
  return false;
}

}  // namespace platform::ui
