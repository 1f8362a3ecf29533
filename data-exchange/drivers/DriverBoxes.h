#pragma once
// The message boxes every driver shows, through platform/prompt (so a worker needs no
// window and tests answer them). A box joins a title line and a text line; caption id 0
// gives the program's name. The link's boxes add a third line naming port and command.

#include "platform/prompt/Question.h"
#include <string>

namespace drivers {

void ShowError(int titleId, int textId, int captionId);
void ShowErrorWithDetail(int titleId, int textId, int captionId, const std::string& detail);
void ShowErrorWithName(int titleId, int textId, const std::string& name, int captionId);
// A file on the PC that could not be made, written or put in place: a file error (903, 904),
// never a communication error, with detail naming the file and the cause.
void ShowPcFileError(const std::string& detail);
// A PC file or folder refused before anything is done with it (907): detail names it as the
// user reads it and why (gone since it was listed, a path that would name another file).
void ShowFileRefusal(const std::string& detail);
inline constexpr int kOtherFileNamedId = 908;
// A rename onto a name its folder holds already (61446), on the PC or an instrument.
void ShowNameTaken();
// A rename to a name that names no entry of the same folder: a separator in it, "." or "..".
void ShowNameNotPlain();
// A box that reports what the user did (no error): the information icon, the caption's text.
void ShowNotice(const std::string& body, int captionId);
// The question of the two texts (Yes and No, as question states them); 1 for Yes.
int AskYesNo(const platform::prompt::Question& question, int firstId, int secondId, int captionId);
int AskYesNoWithName(const platform::prompt::Question& question, int firstId, const std::string& name, int secondId,
                     int captionId);
// "File does already exist. Should it be replaced?" under the file it replaces, Yes and No,
// no caption. drivePath: the PC file (the disk's bytes), shown as the drive tree shows it, a
// folder in GBK bytes beside its UTF-8 twin marked "(GBK)".
int AskReplaceFile(const std::string& drivePath);
// The same question under a file of the instrument (its path in UTF-8), shown as it reads.
int AskReplaceInstrumentFile(const std::string& path);
// The question of AskReplaceFile for the overwrite-or-append dialog, whose texts are code
// page 936.
std::string ReplaceQuestionFor(const std::string& drivePath);
// The code-list converter's result codes as boxes. Returns TRUE when the program must end
// (code 2, a fatal error); the host then runs its exit.
int ShowConversionError(int code);
// The same box with detail after the converter's text: why the file it wrote could not be
// made, as the file system said it, naming the file in drive form.
int ShowConversionError(int code, const std::string& detail);

}  // namespace drivers
