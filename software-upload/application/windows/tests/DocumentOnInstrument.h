#pragma once
// The dialogs' tests: the simulated instrument on COM3 and a document that names it
// (family 1 at 19200 baud), the engines' steps recorded by the fixture's sink.

#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/engine/tests/SimulatedUpload.h"

namespace upload::testing {

class DocumentOnInstrument : public SimulatedUpload {
 protected:
  DocumentOnInstrument() {
    document.m_nPort = 3;
    document.m_nBaudRate = 19200;
    document.m_nInstrumentFamily = 1;
    fenlo::setProgressSink(&sink);
  }
  ~DocumentOnInstrument() override { fenlo::setProgressSink(nullptr); }

  CFenloDoc document;
};

}  // namespace upload::testing
