#pragma once
// A file picked as the user picks it in the suite's file dialog (platform/ui FileDialog.h, also
// inside the class library's and the programs' own dialogs): the folder shown, the file's row
// chosen by its bytes, Return pressed; Escape where no row holds them.

#include <QWidget>

#include <filesystem>
#include <functional>

namespace samefile {

// A step for testsupport::ModalScripts: the dialog the script is given picks file.
std::function<void(QWidget&)> pickRow(const std::filesystem::path& file);

}  // namespace samefile
