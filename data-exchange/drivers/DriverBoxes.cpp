/*
 * Puts the drivers' message boxes together from numbered texts and shows them through the platform
 * prompt. The public functions build a body and hand it to box, which ignores the answer, or to
 * ask, which reduces it to 1 or 0. Bodies are UTF-8, except that ReplaceQuestionFor shows nothing
 * and returns its text in code page 936.
 */
#include "data-exchange/drivers/DriverBoxes.h"

#include "data-exchange/application/fileutil/ShownPcPath.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/Reasons.h"
#include "platform/text/Codepage.h"
#include "platform/text/ShownName.h"

namespace drivers {

namespace pp = platform::prompt;

namespace {

// Id 0 is never looked up as a text; it leaves the caption empty.
std::string caption(int captionId) { return captionId == 0 ? std::string() : textUtf8(captionId); }

void box(const std::string& body, int captionId, unsigned id, pp::Icon icon = pp::Icon::Error) {
  pp::Message m;
  m.text = body;
  m.caption = caption(captionId);
  m.icon = icon;
  m.stringId = id;
  pp::show(m);
}

// Any answer other than Yes gives 0. The message holds only a pointer to question, which must
// therefore live until show returns.
int ask(const pp::Question& question, const std::string& body, int captionId, unsigned id) {
  pp::Message m;
  m.text = body;
  m.caption = caption(captionId);
  m.icon = pp::Icon::Question;
  m.question = &question;
  m.stringId = id;
  return pp::show(m) == pp::Answer::Yes ? 1 : 0;
}

int askReplace(const std::string& shownFile) {
  // Yes deletes the file there: Enter keeps it.
  TERRAK_QUESTION(kReplaceFile, "Vexa", "355", YesNo, No, System);
  return ask(kReplaceFile, shownFile + "\n\n" + textUtf8(355), 0, 355);
}

}  // namespace

// The message carries the id of its second line, not of the title.
void ShowError(int titleId, int textId, int captionId) {
  box(textUtf8(titleId) + "\n" + textUtf8(textId), captionId, static_cast<unsigned>(textId));
}

void ShowErrorWithDetail(int titleId, int textId, int captionId, const std::string& detail) {
  std::string body = textUtf8(titleId) + "\n" + textUtf8(textId);
  if (!detail.empty()) body += "\n" + detail;
  box(body, captionId, static_cast<unsigned>(textId));
}

void ShowNotice(const std::string& body, int captionId) {
  box(body, captionId, static_cast<unsigned>(captionId), pp::Icon::Information);
}

// The detail is passed through shownReason here, while ShowErrorWithDetail adds what it gets as it
// stands, so hand this one the raw reason.
void ShowPcFileError(const std::string& detail) {
  ShowErrorWithDetail(903, 904, 312, platform::prompt::shownReason(detail));
}

void ShowFileRefusal(const std::string& detail) {
  box(textUtf8(907) + "\n" + pp::shownReason(detail), 312, 907);
}

void ShowNameTaken() { box(textUtf8(61446), 0, 61446, pp::Icon::Warning); }

void ShowNameNotPlain() { box(textUtf8(909), 0, 909, pp::Icon::Warning); }

// The name follows the text with no blank between them, so any space has to come from the text
// itself.
void ShowErrorWithName(int titleId, int textId, const std::string& name, int captionId) {
  box(textUtf8(titleId) + "\n" + textUtf8(textId) + name + "!", captionId, static_cast<unsigned>(textId));
}

// With secondId 0 the body starts with a line break and the message takes firstId as its id;
// otherwise it takes secondId.
int AskYesNo(const pp::Question& question, int firstId, int secondId, int captionId) {
  const std::string body = secondId != 0 ? textUtf8(firstId) + "\n" + textUtf8(secondId) : "\n" + textUtf8(firstId);
  return ask(question, body, captionId, static_cast<unsigned>(secondId != 0 ? secondId : firstId));
}

// For the name A.TXT, two texts give "first A.TXT:" with the second below; with secondId 0 it is a
// line break, then "firstA.TXT:" with no added blank.
int AskYesNoWithName(const pp::Question& question, int firstId, const std::string& name, int secondId, int captionId) {
  const std::string body = secondId != 0 ? textUtf8(firstId) + " " + name + ":" + "\n" + textUtf8(secondId)
                                         : "\n" + textUtf8(firstId) + name + ":";
  return ask(question, body, captionId, static_cast<unsigned>(secondId != 0 ? secondId : firstId));
}

// The shown path is UTF-8 and is converted first, so that both halves of the result are in one
// encoding.
std::string ReplaceQuestionFor(const std::string& drivePath) {
  const std::string shownFile = fileutil::ShownPcPath(drivePath);
  return platform::text::utf8ToGbk(shownFile) + "\n\n" + text(355);
}

int AskReplaceFile(const std::string& drivePath) { return askReplace(fileutil::ShownPcPath(drivePath)); }

int AskReplaceInstrumentFile(const std::string& path) { return askReplace(platform::text::shownName(path)); }

int ShowConversionError(int code) { return ShowConversionError(code, std::string()); }

// Only code 2 returns 1. A code without its own case, 0 included, gets the general error box, so
// callers must test for success first.
int ShowConversionError(int code, const std::string& detail) {
  const std::string shown = detail.empty() ? detail : platform::prompt::shownReason(detail);
  switch (code) {
    case 1: ShowErrorWithDetail(243, 244, 312, shown); return 0;
    case 2: ShowErrorWithDetail(237, 238, 312, shown); return 1;
    case 3: ShowErrorWithDetail(239, 240, 312, shown); return 0;
    case 4: ShowErrorWithDetail(283, 284, 302, shown); return 0;
    case 5: ShowErrorWithDetail(241, 242, 312, shown); return 0;
    case 6: ShowErrorWithDetail(281, 282, 302, shown); return 0;
    default: ShowErrorWithDetail(312, 311, 312, shown); return 0;
  }
}

}  // namespace drivers
