#pragma once
// What a window of Fenlo needs of the active document to talk to the instrument: the
// document's port number, baud rate and instrument family (InstrumentFamily.h).

namespace fenlo {

struct InstrumentLink {
  int port = 0;
  int baudRate = 19200;
  int family = 100;
};

}  // namespace fenlo
