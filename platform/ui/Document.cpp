#include "platform/ui/Document.h"

#include "platform/fs/DiskFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/DocumentTexts.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::ui {

namespace {

constexpr const char* kSaveAsKind = "Document.SaveAs";

}  // namespace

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
  diskStamp_ = fs::fileStamp(path);
  openFile_.reset();
  if (!path.empty()) openFile_.emplace(path);
  fileTitle_ = TitleOfFile();
  SetTitle(fileTitle_);
  if (addToRecentFiles)
    if (Application* app = Application::Instance()) app->AddToRecentFileList(path);
}

bool Document::ShowsFile(const std::string& path) const {
  std::error_code error;
  return !path_.empty() && !path.empty() && std::filesystem::equivalent(path_, path, error);
}

QString Document::TitleOfFile() const {
  if (path_.empty()) return {};
  // The title is shown text: a name in other bytes than UTF-8 reads as GBK, and one beside its
  // UTF-8 twin carries the twin's mark, as the drive paths of the program's texts do.
  const std::filesystem::path file(path_);
  return text::shownFileNameBeside(file.filename().string(), [&file](const std::string& spelt) {
    return fs::identityOf(file.parent_path() / spelt).has_value();
  });
}

void Document::RefreshTitleOfFile() {
  // A title given since by other means (a code list renamed before it is saved) stays.
  if (path_.empty() || title_ != fileTitle_) return;
  fileTitle_ = TitleOfFile();
  if (fileTitle_ != title_) SetTitle(fileTitle_);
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
  openFile_.reset();
  SetModifiedFlag(false);
  return true;
}

bool Document::OnOpenDocument(const std::string& path) {
  DeleteContents();
  std::string error;
  if (!ReadFile(path, error)) {
    prompt::show(texts::cannotOpenDocument(path, error), "", prompt::Icon::Error);
    DeleteContents();
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool Document::OnSaveDocument(const std::string& path) {
  std::string error;
  if (!WriteFile(path, error)) {
    prompt::show(texts::cannotSaveDocument(path, error), "", prompt::Icon::Error);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void Document::OnCloseDocument() {
  openFile_.reset();
  DeleteContents();
  closing_ = true;
  for (View* view : std::vector<View*>(views_)) view->CloseFrame();
  closing_ = false;
}

bool Document::SaveModified() {
  if (!modified_) return true;
  // Enter saves: the changes typed are what the question is about.
  TERRAK_QUESTION(kSaveChanges, "platform/ui", "saveChanges", YesNoCancel, Yes, System);
  QString name = title_.isEmpty() ? QString::fromStdString(texts::untitled()) : title_;
  switch (prompt::ask(kSaveChanges, texts::saveChanges(name.toStdString()), "", prompt::Icon::Warning)) {
    case prompt::Answer::Yes: return DoFileSave();
    case prompt::Answer::No: return true;
    default: return false;
  }
}

bool Document::DoFileSave() { return DoSave(path_, true); }

bool Document::DoSave(const std::string& path, bool replacePath) {
  std::string target = path;
  if (target.empty()) {
    target = askSaveAsPath();
    if (target.empty()) return false;
  }
  if (!mayReplace(target)) return false;
  {
    // The document's own file is the one open file its save may replace.
    std::optional<fs::SavingOpenFile> saving;
    if (ShowsFile(target)) saving.emplace(target);
    if (!OnSaveDocument(target)) return false;
  }
  if (replacePath) SetPathName(target);
  return true;
}

std::string Document::askSaveAsPath() const {
  Application* app = Application::Instance();
  const std::filesystem::path own(path_);
  FileDialog dialog(app ? app->GetMainWnd() : nullptr, FileDialog::Mode::Save);
  // The document's own folder by its bytes, else the folder the last Save As chose.
  dialog.setStartFolder(kSaveAsKind, !path_.empty() ? own.parent_path() : std::filesystem::path());
  if (template_) {
    dialog.setFilters({template_->FileDialogFilter()});
    dialog.setDefaultSuffix(template_->DefaultSuffix().toStdString());
  }
  if (!path_.empty())
    dialog.setFileName(own.filename());
  else
    dialog.setFileName(text::toFileName(title_));
  // A file open in this program or another is refused before any question to replace it;
  // the document's own file is the one its save may replace.
  dialog.setOwnFile([this](const std::filesystem::path& file) { return ShowsFile(file.string()); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedPath().empty()) return {};
  return dialog.selectedPath().string();
}

bool Document::mayReplace(const std::string& target) const {
  if (!ShowsFile(target)) {
    Application* app = Application::Instance();
    if (app == nullptr || app->FindOpenDocument(target) == nullptr) return true;
    prompt::show(texts::cannotSaveDocument(target, texts::openInAnotherWindow()), "", prompt::Icon::Error);
    return false;
  }
  if (!fs::changedSince(path_, diskStamp_)) return true;
  // Yes throws away what another program wrote: Enter, like nobody answering, keeps it.
  TERRAK_QUESTION(kReplaceChangedFile, "platform/ui", "replaceChangedFile", YesNo, No, Suite);
  return prompt::ask(kReplaceChangedFile, texts::replaceChangedFile(target), "", prompt::Icon::Warning) ==
         prompt::Answer::Yes;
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
