/*
 * Turns point message numbers into prompts: the text comes from the string table, the icon from
 * the number, and the prompt platform shows the result or asks the question.
 */
#include "coordinate-editor/points/PointMessages.h"

#include "MirelPointsStrings.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/Reasons.h"

namespace mirel {
namespace {

// A message not listed here gets the warning icon, so a new failure message must be added to show
// as an error.
platform::prompt::Icon iconOf(PointMessage message) {
  switch (message) {
    case kMessageTeskCorrupted:
    case kMessageTeskNotSaved:
    case kMessageIvraCorrupted:
    case kMessageIvraNotSaved:
    case kMessageFileNotFound:
    case kMessageFileCannotBeCreated: return platform::prompt::Icon::Error;
    default: return platform::prompt::Icon::Warning;
  }
}

}  // namespace

std::string pointMessageText(PointMessage message) {
  const char* text = MirelPointsStrings().find(message);
  // A number missing from the table gives an empty text instead of a null pointer.
  return text != nullptr ? text : "";
}

void showPointMessage(PointMessage message) { showPointMessage(message, {}); }

void showPointMessage(PointMessage message, const std::string& reason) {
  platform::prompt::Message shown;
  shown.text = pointMessageText(message);
  // The reason goes on its own line below the text; an empty one adds no line.
  if (!reason.empty()) shown.text += "\n" + platform::prompt::shownReason(reason);
  shown.icon = iconOf(message);
  shown.stringId = message;
  platform::prompt::show(shown);
}

bool askPointQuestion(const platform::prompt::Question& question, const std::string& text, PointMessage message) {
  platform::prompt::Message asked;
  asked.text = text;
  asked.icon = platform::prompt::Icon::Question;
  asked.question = &question;
  asked.stringId = message;
  // Any answer other than Yes counts as a refusal.
  return platform::prompt::show(asked) == platform::prompt::Answer::Yes;
}

}  // namespace mirel
