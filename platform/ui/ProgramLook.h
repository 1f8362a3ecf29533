#pragma once
// What makes a program look like itself: its icon on the application, so that every window
// and dialog of it shows it, and Qt's own translations where the program's resources are
// Chinese, so that standard dialogs (file dialogs, the overwrite question, number
// validation) and standard buttons speak the program's language. A program whose
// resources are English keeps Qt's English texts.

#include "platform/strings/ProgramLanguage.h"

#include <QIcon>
#include <QString>

namespace platform::ui {

// The program's language lives with its texts (platform/strings), where engines without
// windows choose by it too.
using strings::ResourceLanguage;
using strings::ProgramLanguage;
using strings::SetProgramLanguage;
using strings::InProgramLanguage;

// Call once, before the program makes its first window. The language also chooses the
// framework's own texts (FrameworkTexts.h) and the platform's reasons in messages.
void SetProgramLook(const QIcon& icon, ResourceLanguage language);
// The program's icon from its resources (":/icons/<program>.svg"); where that cannot be drawn
// (no file, no picture support), a built-in badge with the program's initial.
QIcon ProgramIcon(const QString& program);

// Loads Qt's translations for Chinese (China) into the application; false when Qt's
// translation files are missing.
bool LoadQtChineseTranslations();

}  // namespace platform::ui
