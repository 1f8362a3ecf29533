#pragma once
// The file dialog's labels and messages in the program's language (ProgramLook.h: Chinese
// where the program's resources are Chinese, else English). Names in messages are shown as
// they read (platform/text shownName). Labels as the widgets take them; messages in UTF-8.

#include <QString>

#include <string>

namespace platform::ui::texts {

QString openCaption();
QString saveAsCaption();
QString chooseFolderCaption();
QString lookIn();
QString fileNameLabel();
QString folderNameLabel();
QString fileTypeLabel();
QString openButton();
QString saveButton();
QString chooseFolderButton();
QString upOneLevel();
QString allFiles();
QString nameColumn();
QString sizeColumn();
QString modifiedColumn();
std::string replaceExisting(const std::string& path);
// The same, saying the type of file that will replace it ("Tesk-16 Files").
std::string replaceExistingWith(const std::string& path, const std::string& type);
std::string fileNotFound(const std::string& path);
// A typed name no file can have (dots alone, which Windows drops to nothing).
std::string notAName(const std::string& path);
std::string folderNotFound(const std::string& path);
std::string isAFolder(const std::string& path);
// More files chosen than one choice may take.
std::string tooManyFiles(std::size_t chosen, std::size_t maximum);

}  // namespace platform::ui::texts
