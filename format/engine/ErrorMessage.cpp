/*
 * Builds the notes about single ini keys and puts finished texts into a message box. The note
 * builders only return text and all start from MissingKeyText, so every note names its section and
 * key first; the caller gathers them. Show loads a text by its id and passes it to ShowText, which
 * converts the whole text to UTF-8 in one go.
 */
#include "format/engine/ErrorMessage.h"

#include "format/engine/Utility.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"

namespace {
constexpr unsigned kErrorCaption = 900;
constexpr unsigned kWarningCaption = 901;
constexpr unsigned kWriteErrorNote = 1104;
}  // namespace

void CErrorMessage::Show(unsigned short id, bool error, const std::string& argument) {
  ShowText(CUtility::LoadResString(id) + argument, error, id);
}

void CErrorMessage::ShowText(const std::string& text, bool error, unsigned stringId) {
  platform::prompt::Message message;
  // The text must still be in code page 936 here; text that is already UTF-8 would be converted a
  // second time and come out garbled.
  message.text = platform::text::gbkToUtf8(text + "\n");
  message.caption = platform::text::gbkToUtf8(CUtility::LoadResString(error ? kErrorCaption : kWarningCaption));
  message.icon = error ? platform::prompt::Icon::Error : platform::prompt::Icon::Warning;
  message.stringId = stringId;
  platform::prompt::show(message);
}

std::string CErrorMessage::MissingKeyText(const std::string& section, const std::string& key) {
  // The leading line breaks keep notes apart when several are strung together in one error text.
  return "\n\n[" + section + "]" + "\n" + key + "=";
}

std::string CErrorMessage::RangeText(const std::string& section, const std::string& key, int min, int max) {
  // For key Length with limits 1 and 20 the last line reads: Length= (Min >= 1 Max <= 20).
  return MissingKeyText(section, key) + " (Min >= " + CUtility::IntToString(min, 0) +
         " Max <= " + CUtility::IntToString(max, 0) + ")";
}

std::string CErrorMessage::ListText(const std::string& section, const std::string& key,
                                    const std::string& allowedValues) {
  return MissingKeyText(section, key) + " [" + allowedValues + "]";
}

std::string CErrorMessage::ExpectedValueText(const std::string& section, const std::string& key,
                                             const std::string& expectedValue) {
  return MissingKeyText(section, key) + " (=" + expectedValue + ")";
}

std::string CErrorMessage::LengthText(const std::string& section, const std::string& key, int requiredLength) {
  return MissingKeyText(section, key) + " (Length = " + CUtility::IntToString(requiredLength, 0) + ")";
}

std::string CErrorMessage::WriteErrorText(const std::string& section, const std::string& key) {
  return MissingKeyText(section, key) + " (" + CUtility::LoadResString(kWriteErrorNote) + ")";
}
