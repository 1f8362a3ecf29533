#pragma once
// What makes a program look like itself: its icon on the application, so that every window
// and dialog of it shows it, and Qt's own translations where the program's resources are
// Chinese, so that standard dialogs (file dialogs, the overwrite question, number
// validation) and standard buttons speak the program's language. A program whose
// resources are English keeps Qt's English texts.

#include <QIcon>
#include <QString>

namespace platform::ui {

enum class ResourceLanguage { English, Chinese };

// Call once, before the program makes its first window. The language also chooses the
// framework's own texts (FrameworkTexts.h) and the platform's reasons in messages.
void SetProgramLook(const QIcon& icon, ResourceLanguage language);
// The language SetProgramLook was given; English before.
ResourceLanguage ProgramLanguage();
// Sets the language alone (SetProgramLook does it with the rest; tests put it back).
void SetProgramLanguage(ResourceLanguage language);
// The one switch of the framework's texts (FrameworkTexts.h, DocumentTexts.h) and the
// platform's reasons (PlatformReasons.h): chinese where the program's resources are Chinese,
// else english.
const char* InProgramLanguage(const char* english, const char* chinese);

// The program's icon from its resources (":/icons/<program>.svg"); where that cannot be drawn
// (no file, no picture support), a built-in badge with the program's initial.
QIcon ProgramIcon(const QString& program);

// Loads Qt's translations for Chinese (China) into the application; false when Qt's
// translation files are missing.
bool LoadQtChineseTranslations();

}  // namespace platform::ui
