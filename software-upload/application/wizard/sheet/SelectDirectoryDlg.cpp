/*
 * Runs a modal folder picker that keeps a drive combo, a folder tree and a path edit in step. The
 * tree leads: a directory change in it, or the choice of a ready drive, rewrites the edit, while
 * text typed into the edit is not carried back to the tree. OK turns that text into a path,
 * resolves it, and either stores both forms and ends the dialog or shows a message and leaves it
 * open. BuildTemplate must have run first, as the other methods use the controls unchecked.
 */
#include "software-upload/application/wizard/sheet/SelectDirectoryDlg.h"

#include "platform/fs/DiskFile.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PlatformReasons.h"
#include "software-upload/application/wizard/sheet/DirectoryTree.h"
#include "software-upload/application/wizard/sheet/DriveComboBox.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/UploadTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fenlo {

CSelectDirectoryDlg::CSelectDirectoryDlg(CFenloCurrentFolder& folder, QWidget* parent)
    : Dialog(kTemplate, parent), folder_(folder) {}

CSelectDirectoryDlg::~CSelectDirectoryDlg() = default;

void CSelectDirectoryDlg::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  grid->addWidget(new QLabel(QStringLiteral("目录名"), TemplateArea()), 0, 0);
  edit_ = new QLineEdit(TemplateArea());
  grid->addWidget(edit_, 1, 0);
  tree_ = new CDirectoryTree(folder_, TemplateArea());
  grid->addWidget(tree_, 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("驱动"), TemplateArea()), 3, 0);
  drives_ = new CDriveComboBox(TemplateArea());
  grid->addWidget(drives_, 4, 0);
  SetControl(kPathEdit, edit_);
  SetControl(kTree, tree_);
  SetControl(kDrives, drives_);
  OkButton()->setText(QStringLiteral("确认"));
  CancelButton()->setText(QStringLiteral("取消"));
  // Qt emits activated for a choice by the user, not for an index set by code, so putting the
  // combo back in OnDriveChange does not call it again.
  connect(drives_, &QComboBox::activated, this, &CSelectDirectoryDlg::OnDriveChange);
  connect(tree_, &CDirectoryTree::directoryChanged, this,
          [this] { edit_->setText(tree_->GetShownPath()); });
}

bool CSelectDirectoryDlg::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Dialog::OnInitDialog();
  setWindowTitle(QStringLiteral("选择目录"));
  drives_->FillDrives(folder_.DisplayText());
  tree_->ShowCurrentDirectory();
  edit_->setText(tree_->GetShownPath());
  return true;
}

void CSelectDirectoryDlg::OnDriveChange(int index) {
  if (drives_->IsDriveReady(index)) {
    // The item text must start with the drive letter: "R: " gives 'R'.
    tree_->SetDrive(static_cast<char>(drives_->itemText(index).front().toLatin1()));
    tree_->ShowCurrentDirectory();
    edit_->setText(tree_->GetShownPath());
  } else {
    // The combo already shows the refused drive here; the tree and the edit still stand on the old
    // one.
    drives_->SelectDrive(tree_->GetDrive());
  }
}

std::string CSelectDirectoryDlg::EditedPath() const {
  // What the tree shows stands for its bytes; what the user typed after it is UTF-8.
  const QString text = edit_->text();
  const QString shown = tree_->GetShownPath();
  // With a tree path of GBK bytes shown as Q:\测试, the text Q:\测试\new gives those bytes plus
  // "\new"; converting the whole text would turn the folder's name into UTF-8 and lose its bytes.
  if (text.startsWith(shown)) return tree_->GetPath() + text.mid(shown.size()).toStdString();
  return text.toStdString();
}

void CSelectDirectoryDlg::OnOK() {
  const std::string text = EditedPath();
  if (text.find('>') != std::string::npos) {
    upload::ask(upload::formatUtf8(kFolderHoldsMark, edit_->text().toStdString()), platform::prompt::Icon::Warning, kFolderHoldsMark);
    return;
  }
  // The folder the text names, found as the engine will find it again (a folder the tree
  // shows by its own bytes, a typed one through the one resolver); a text that names nothing,
  // or another folder than the one the tree shows (x\y beside x/y), is refused with why.
  std::string refusal;
  const std::string found = upload::NativeUploadPath(text, &refusal);
  // Only an untouched text must lead back to the tree's own folder; an edited one may name
  // another.
  const bool showsTreeItem = edit_->text() == tree_->GetShownPath();
  if (found.empty() || (showsTreeItem && found != tree_->GetNativePath())) {
    if (found.empty() && refusal.empty()) refusal = text;
    if (!found.empty())
      refusal = platform::fs::shownPath(tree_->GetNativePath()) +
                ": it could name either of two files (a name holding a backslash, or names differing only in case)";
    upload::ask(upload::formatUtf8(kFolderRefused, platform::ui::shownReason(refusal)), platform::prompt::Icon::Warning, kFolderRefused);
    return;
  }
  // Both are set only after every check, so a refused attempt leaves them as they were.
  path_ = text;
  native_ = found;
  EndDialog(platform::ui::IDOK);
}

}  // namespace fenlo
