#include "coordinate-editor/points/PointMessages.h"

#include "MirelPointsStrings.h"
#include "platform/prompt/Prompt.h"

namespace mirel {
namespace {

platform::prompt::Icon iconOf(PointMessage message) {
  switch (message) {
    case kMessageTeskCorrupted:
    case kMessageTeskNotSaved: return platform::prompt::Icon::Error;
    default: return platform::prompt::Icon::Warning;
  }
}

}  // namespace

void showPointMessage(PointMessage message) {
  const char* text = MirelPointsStrings().find(message);
  platform::prompt::Message shown;
  shown.text = text != nullptr ? text : "";
  shown.icon = iconOf(message);
  shown.buttons = platform::prompt::Buttons::Ok;
  shown.stringId = message;
  platform::prompt::show(shown);
}

}  // namespace mirel
