#pragma once
// The file dialog's labels and messages in the program's language (ProgramLook.h: Chinese
// where the program's resources are Chinese, else English). Names in messages are shown as
// they read (platform/text shownName). UTF-8.

#include <string>

namespace platform::ui::texts {

std::string openCaption();
std::string saveAsCaption();
std::string chooseFolderCaption();
std::string lookIn();
std::string fileNameLabel();
std::string folderNameLabel();
std::string fileTypeLabel();
std::string openButton();
std::string saveButton();
std::string chooseFolderButton();
std::string upOneLevel();
std::string allFiles();
std::string replaceExisting(const std::string& path);
std::string fileNotFound(const std::string& path);
std::string folderNotFound(const std::string& path);
std::string nameHoldsSeparator(const std::string& name);

}  // namespace platform::ui::texts
