#pragma once
// The messages the point readers, writers and the point file show, by their string-table ids.

#include "platform/prompt/Question.h"
#include <string>

namespace mirel {

enum PointMessage : unsigned {
  kMessageUnknownFormat = 61520,
  kMessageIsIvraFile = 61521,
  kMessageIsTeskFile = 61522,
  kMessageIvraCorrupted = 61523,
  kMessageTeskCorrupted = 61524,
  kMessageSaveAsTitle = 61525,
  kMessageIvraNotSaved = 61527,
  kMessageProceedAnyway = 61532,
  kMessageFileNotFound = 61533,
  kMessageTeskNotSaved = 61535,
  kMessageIvraExtraInformation = 61540,
  kMessageFilterTesk8 = 61542,
  kMessageFilterTesk16 = 61543,
  kMessageFilterAscii = 61546,
  kMessageFileCannotBeCreated = 61547,
  kHeadingPointNumber = 61549,
  kHeadingY = 61550,
  kHeadingX = 61551,
  kHeadingH = 61552,
  kHeadingCode = 61553,
  kHeadingAttribute1 = 61554,  // to 61561 for attribute 8
  kMessageWrongCoordinatesRemoved = 61564,
  kMessageIvraProducer = 61565,
  kMessageTesk8Scope = 61566,
  // The progress labels of a long read and write.
  kMessageReadingPoints = 61600,
  kMessageWritingPoints = 61601,
};

// The text of the message (GBK, as the string table holds it); empty when it has none.
std::string pointMessageText(PointMessage message);

// Shows the message through the prompt port with an OK button.
void showPointMessage(PointMessage message);
// The same with the file system's reason (platform/fs's message) on a line after the text,
// as the program shows reasons (platform/prompt Reasons.h).
void showPointMessage(PointMessage message, const std::string& reason);

// Asks question (Yes and No) with text under the id it came from; true for Yes.
bool askPointQuestion(const platform::prompt::Question& question, const std::string& text, PointMessage message);

}  // namespace mirel
