#pragma once
// The language of the program's resources, and the one switch that picks a text in it: the
// framework's own texts, the platform's reasons in messages and the engines' questions (which
// have no window library) all choose through InProgramLanguage. The program's look sets it
// once at start-up (platform/ui ProgramLook.h); it is English before.

namespace platform::strings {

enum class ResourceLanguage { English, Chinese };

ResourceLanguage ProgramLanguage();
// Sets the language alone (the program's look does it with the rest; tests put it back).
void SetProgramLanguage(ResourceLanguage language);
// chinese where the program's resources are Chinese, else english.
const char* InProgramLanguage(const char* english, const char* chinese);

}  // namespace platform::strings
