#include "Nvx/Dll/NvxBeep.h"

#include <QApplication>

namespace {

// The library's controls live on the GUI thread, and so do their beeps.
INvxBeepPort* beepPort = nullptr;

void ringTheBell() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace

void NvxMessageBeep(UINT type) {
  if (beepPort)
    beepPort->Beep(type);
  else
    ringTheBell();
}

INvxBeepPort* NvxSetBeepPort(INvxBeepPort* port) {
  INvxBeepPort* const previous = beepPort;
  beepPort = port;
  return previous;
}

CNvxBeepRecorder::CNvxBeepRecorder() : m_previous(NvxSetBeepPort(this)) {}

CNvxBeepRecorder::~CNvxBeepRecorder() { NvxSetBeepPort(m_previous); }

void CNvxBeepRecorder::Beep(UINT type) { m_types.push_back(type); }
