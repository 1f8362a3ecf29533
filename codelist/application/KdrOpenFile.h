#pragma once
// Choosing a code-list file to open: an open dialog on "*.crf" files (a typed name gets
// the extension "crf"), starting in the folder remembered in the profile ("FolderName" of
// "CDlgSaveAsCodelist"), which the chosen file's folder replaces.

#include <string>

class QWidget;

namespace kdrapp {

// The chosen path (UTF-8); empty when the dialog was cancelled.
std::string AskCodelistToOpen(QWidget* parent);

}  // namespace kdrapp
