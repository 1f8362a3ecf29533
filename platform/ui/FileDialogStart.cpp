// Where the suite's file dialog starts, and the name a save offers: the document's folder,
// else the folder a dialog of the same kind last chose a file in (in this run, else in an
// earlier one: the program's profile keeps it), else the documents folder;
// the name offered keeps the document's name and takes the extension of the type chosen, also
// after the user walked to another folder; the question before a file is replaced says which
// type will be written where the dialog offers several.
#include "platform/ui/FileDialog.h"

#include "platform/fs/Wildcard.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialogTexts.h"
#include "platform/ui/MainFrame.h"

#include <QComboBox>
#include <QLineEdit>

#include <map>
#include <optional>

namespace platform::ui {

namespace {

// The folder a file was last chosen in, by dialog kind, in this run; touched on the window's
// thread only.
std::map<std::string, std::filesystem::path>& lastFolders() {
  static std::map<std::string, std::filesystem::path> folders;
  return folders;
}

// The program's profile keeps each kind's last folder for its next run, as Windows' dialogs
// remember theirs: its text is the folder's bytes, so only a folder named in UTF-8 is kept there
// (one named in other bytes is remembered for this run alone); a run without a profile keeps
// nothing.
constexpr const char* kFoldersSection = "FileDialog";

std::filesystem::path keptFolder(const std::string& kind) {
  if (platform::registry::profileName().empty()) return {};
  return platform::registry::getProfileString(kFoldersSection, kind, "");
}

void keepFolder(const std::string& kind, const std::filesystem::path& folder) {
  if (platform::registry::profileName().empty() || !text::utf8ToUtf16Strict(folder.string())) return;
  if (keptFolder(kind) != folder) platform::registry::writeProfileString(kFoldersSection, kind, folder.string());
}

bool isStartable(const std::filesystem::path& folder) { return !folder.empty() && startFolder(folder) == folder; }

// "Tesk-16 Files (*.tesk)" reads "Tesk-16 Files".
QString typeNameOf(const QString& filter) {
  const int open = filter.lastIndexOf(QLatin1Char('('));
  return (open > 0 ? filter.left(open) : filter).trimmed();
}

// The extension of a name ("a.b.tesk": "tesk"); none for a name without one or starting with
// its only dot.
std::optional<std::size_t> extensionDot(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  return dot;
}

}  // namespace

std::filesystem::path startFolderOf(const std::string& kind, const std::filesystem::path& documentFolder) {
  if (isStartable(documentFolder)) return documentFolder;
  if (kind.empty()) return startFolder({});
  if (const auto last = lastFolders().find(kind); last != lastFolders().end() && isStartable(last->second))
    return last->second;
  return startFolder(keptFolder(kind));
}

std::filesystem::path activeDocumentFolder() {
  const Application* app = Application::Instance();
  const MainFrame* frame = app != nullptr ? app->GetMainWnd() : nullptr;
  const Document* document = frame != nullptr ? frame->GetActiveDocument() : nullptr;
  if (document == nullptr || document->GetPathName().empty()) return {};
  return std::filesystem::path(document->GetPathName()).parent_path();
}

void FileDialog::setStartFolder(const std::string& kind, const std::filesystem::path& documentFolder) {
  kind_ = kind;
  setFolder(startFolderOf(kind, documentFolder));
}

void FileDialog::rememberChosenFolder() const {
  if (kind_.empty() || chosen_.empty()) return;
  const std::filesystem::path folder = mode_ == Mode::Folder ? chosen_.front() : chosen_.front().parent_path();
  lastFolders()[kind_] = folder;
  keepFolder(kind_, folder);
}

void FileDialog::nameFollowsType() {
  if (mode_ != Mode::Save) return;
  const std::string extension = typeExtension(type_->currentIndex());
  if (extension.empty()) return;
  const QString shown = name_->text();
  const bool offered = offered_.size() == 1 && offered_.front().first == shown;
  std::string bytes = offered ? offered_.front().second : text::toFileName(shown.trimmed());
  if (bytes.empty() || fs::hasWildcard(bytes) || bytes.find('/') != std::string::npos) return;
  const std::optional<std::size_t> dot = extensionDot(bytes);
  if (!dot) return;
  const std::string current = bytes.substr(*dot + 1);
  if (text::equalsNoCase(current, extension)) return;
  // A name the user typed keeps an extension no type of the dialog names: that name is
  // what the user asked for.
  bool ofAType = false;
  for (int index = 0; index < type_->count() && !ofAType; ++index) {
    const std::string named = typeExtension(index);
    ofAType = !named.empty() && text::equalsNoCase(named, current);
  }
  if (!offered && !ofAType) return;
  bytes = bytes.substr(0, *dot + 1) + extension;
  const QString following = text::shownFileName(bytes);
  name_->setText(following);
  offered_ = {{following, bytes}};
  offeredIdentities_ = {std::nullopt};
  saveName_ = offered_.front();
  saveIdentity_.reset();
}

void FileDialog::offerSaveNameAgain() {
  if (mode_ != Mode::Save || saveName_.second.empty()) {
    name_->clear();
    return;
  }
  name_->setText(saveName_.first);
  offered_ = {saveName_};
  offeredIdentities_ = {saveIdentity_};
}

bool FileDialog::askToReplace(const std::filesystem::path& target) {
  // The dialog's own question, as a file dialog asks it: Enter, a box closed unanswered and
  // nobody to ask all keep the file. Where the dialog offers several types of file (not only
  // one and "all files"), it says which one replaces the file.
  int types = 0;
  for (int index = 0; index < type_->count(); ++index)
    if (!typeExtension(index).empty()) ++types;
  TERRAK_QUESTION(kReplaceExisting, "platform/ui", "replaceExisting", YesNo, No, System);
  const std::string text =
      types > 1 ? texts::replaceExistingWith(target.string(), typeNameOf(type_->currentText()).toStdString())
                : texts::replaceExisting(target.string());
  return prompt::ask(kReplaceExisting, text, windowTitle().toStdString(), prompt::Icon::Warning) ==
         prompt::Answer::Yes;
}

}  // namespace platform::ui
