/*
 * Looks up the engine's texts in the "Fenlo" string table, fills in placeholders and shows
 * messages. Both lookups call FenloStrings() before they load. Table messages go through showWith
 * and composed texts through ask and askWith; both ways end in platform::prompt::show with UTF-8
 * text.
 */
#include "software-upload/engine/UploadTexts.h"

#include "FenloStrings.h"
#include "platform/fs/Path.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"
#include "platform/text/FileNameCase.h"

namespace upload {

std::string text(unsigned id) {
  FenloStrings();
  return platform::strings::loadStringGbk("Fenlo", id);
}

std::string textUtf8(unsigned id) {
  FenloStrings();
  return platform::strings::loadString("Fenlo", id);
}

namespace {

void showWith(unsigned id, platform::prompt::Icon icon) {
  platform::prompt::Message message;
  message.text = textUtf8(id);
  message.stringId = id;
  message.icon = icon;
  platform::prompt::show(message);
}

}  // namespace

void showMessage(unsigned id) { showWith(id, platform::prompt::Icon::Warning); }

void showSuccess(unsigned id) { showWith(id, platform::prompt::Icon::Information); }

// The text has no table id, so the message goes out with the default stringId 0.
void showFileReadError() {
  ask("A file read error occurred during the transfer.", platform::prompt::Icon::Warning);
}

std::string lowerFileName(const std::string& path) {
  return platform::text::fileNameLower(platform::fs::fileName(path));
}

std::string loadingText(const std::string& path) {
  return "正在加载： " + lowerFileName(path);
}

std::string formatUtf8(unsigned id, const std::string& a1, const std::string& a2) {
  const std::string pattern = textUtf8(id);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The bounds test comes first, so a '%' that ends the pattern is copied as it is, like "%3".
    // With a1 "A" and a2 "B", "%1-%2" gives "A-B" and "%10" gives "A0". Values go straight to out,
    // so a "%2" inside a1 is not replaced.
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      out += pattern[i + 1] == '1' ? a1 : a2;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

namespace {

// The question is passed on by address and must live until show returns; null makes the message a
// notice.
platform::prompt::Answer askWith(const platform::prompt::Question* question, const std::string& utf8,
                                 platform::prompt::Icon icon, unsigned stringId) {
  platform::prompt::Message message;
  message.text = utf8;
  message.stringId = stringId;
  message.question = question;
  message.icon = icon;
  return platform::prompt::show(message);
}

}  // namespace

platform::prompt::Answer ask(const std::string& utf8, platform::prompt::Icon icon, unsigned stringId) {
  return askWith(nullptr, utf8, icon, stringId);
}

platform::prompt::Answer ask(const platform::prompt::Question& question, const std::string& utf8,
                             platform::prompt::Icon icon, unsigned stringId) {
  return askWith(&question, utf8, icon, stringId);
}

}  // namespace upload
