#pragma once
// The framework's messages about a document's file that other programs or windows hold, in
// the program's language (ProgramLook.h), as FrameworkTexts.h's are. UTF-8.

#include <string>

namespace platform::ui::texts {

// The question before a save replaces a file that changed on disk since it was read or written;
// path as the disk names it, shown as it reads.
std::string replaceChangedFile(const std::string& path);
// Why a file is not saved over (a reason for cannotSaveDocument).
std::string openInAnotherWindow();

}  // namespace platform::ui::texts
