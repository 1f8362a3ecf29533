#pragma once
// The framework's own messages (those MFC kept in its resources), shown by data exchange,
// document loading and saving, printing and the message boxes, in the program's language
// (ProgramLook.h: Chinese where the program's resources are Chinese, else English); the
// reasons they carry are shown as PlatformReasons.h shows them. UTF-8.

#include <string>

namespace platform::ui::texts {

std::string parseInteger();                                        // not an integer
std::string parseReal();                                           // not a number
std::string integerRange(long long minimum, long long maximum);    // integer outside range
std::string realRange(double minimum, double maximum);             // number outside range
std::string tooManyCharacters(int maximum);                        // text too long
std::string cannotOpenDocument(const std::string& path, const std::string& reason);
std::string cannotSaveDocument(const std::string& path, const std::string& reason);
std::string saveChanges(const std::string& title);
std::string printFailed(const std::string& reason);
std::string cannotStartPrinting(const std::string& printerOrFile);
std::string printerRefusedPage(int page);
std::string printingCaption();                                     // the printing-status dialog
std::string printingDocument(const std::string& document);
std::string printingOn(const std::string& printer, const std::string& port);
std::string printingPage(int page);
std::string previewCaption();                                      // the preview's drawing of many pages
std::string printToFileCaption();                                  // the print-to-file prompt
std::string printToFileFilter();
std::string printToFileDefault();
std::string untitled();
std::string cancel();                                              // the Cancel of the framework's waits
std::string pasting();                                             // a long paste's progress
std::string waitingForProfile(const std::string& file);            // a profile another program holds
std::string recentFilesNotSaved(const std::string& reason);         // the list given up at the program's end
std::string doNotShowAgain();                                      // a named message's check box

}  // namespace platform::ui::texts
