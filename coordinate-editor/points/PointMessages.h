#pragma once
// The messages the point readers and writers show, by their string-table ids.

namespace mirel {

enum PointMessage : unsigned {
  kMessageTeskCorrupted = 61524,
  kMessageTeskNotSaved = 61535,
  kMessageWrongCoordinatesRemoved = 61564,
  kMessageTesk8Scope = 61566,
};

// Shows the message through the prompt port with an OK button.
void showPointMessage(PointMessage message);

}  // namespace mirel
