#include "platform/ui/FrameworkTexts.h"

#include "platform/strings/StringTable.h"
#include "platform/text/CrtFormat.h"

namespace platform::ui::texts {

std::string parseInteger() { return "Please enter an integer."; }

std::string parseReal() { return "Please enter a number."; }

std::string integerRange(long long minimum, long long maximum) {
  return strings::insertArgs("Please enter an integer between %1 and %2.",
                             {text::crtFormat("%lld", minimum), text::crtFormat("%lld", maximum)});
}

std::string realRange(double minimum, double maximum) {
  return strings::insertArgs("Please enter a number between %1 and %2.",
                             {text::crtFormat("%.*g", 15, minimum), text::crtFormat("%.*g", 15, maximum)});
}

std::string tooManyCharacters(int maximum) {
  return strings::insertArgs("Please enter no more than %1 characters.", {text::crtFormat("%d", maximum)});
}

std::string cannotOpenDocument(const std::string& path, const std::string& reason) {
  return strings::insertArgs("Cannot open %1:\n%2", {path, reason});
}

std::string cannotSaveDocument(const std::string& path, const std::string& reason) {
  return strings::insertArgs("Cannot save %1:\n%2\nThe file on disk is unchanged.", {path, reason});
}

std::string saveChanges(const std::string& title) {
  return strings::insertArgs("Save changes to %1?", {title});
}

std::string printFailed(const std::string& reason) {
  return strings::insertArgs("Printing failed: %1", {reason});
}

std::string printingCaption() { return "Printing"; }

std::string printingDocument(const std::string& document) { return strings::insertArgs("Printing %1", {document}); }

std::string printingOn(const std::string& printer, const std::string& port) {
  return port.empty() ? strings::insertArgs("on %1", {printer}) : strings::insertArgs("on %1 on %2", {printer, port});
}

std::string printingPage(int page) { return strings::insertArgs("Page %1", {text::crtFormat("%d", page)}); }

std::string printToFileCaption() { return "Print to File"; }

std::string printToFileFilter() { return "PDF Files (*.pdf);;All Files (*)"; }

std::string printToFileDefault() { return "Output.pdf"; }

std::string untitled() { return "Untitled"; }

}  // namespace platform::ui::texts
