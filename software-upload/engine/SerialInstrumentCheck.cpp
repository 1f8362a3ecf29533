/*
 * Decides whether an upload may go on by trying to open the instrument's serial link with the
 * settings the installed readers supply, and closes the link again before returning.
 */
#include "software-upload/engine/SerialInstrumentCheck.h"

#include "software-upload/engine/TeskConnection.h"
#include "software-upload/engine/TeskQuery.h"
#include "software-upload/engine/UploadKeyNames.h"
#include "software-upload/engine/UploadTexts.h"

#include <utility>

namespace upload {

namespace {

constexpr unsigned kInstrumentNotFound = 61354;

SerialCheckReaders& installedReaders() {
  static SerialCheckReaders readers;
  return readers;
}

}  // namespace

void setSerialCheckReaders(SerialCheckReaders readers) { installedReaders() = std::move(readers); }

int CheckSerialInstrument() {
  const SerialCheckReaders& readers = installedReaders();
  unsigned port = 0;
  std::string instrumentClass;
  if (readers.portInstrument) readers.portInstrument(port, instrumentClass);
  // Without an installed reader the class stays empty, so the check passes just as for a class
  // that needs none.
  if (instrumentClass != UploadKeyNames::kClassOstraBD && instrumentClass != UploadKeyNames::kClassLevra) return 1;

  COstraBConnection connection;
  SETTINGS settings;
  // Defaults for whatever the settings reader leaves untouched.
  settings.m_csBaudrate = "9600";
  settings.m_csStopbits = "1";
  if (readers.settings) readers.settings(instrumentClass, settings);
  int result = 1;
  // Port 1 opens as 0; the cast comes before the subtraction, so port 0 gives -1 and not a wrapped
  // unsigned number.
  if (!connection.Open(static_cast<int>(port) - 1, settings)) {
    // The user's Cancel ended the check: nothing to say.
    if (!TeskWaitsAbandoned()) showMessage(kInstrumentNotFound);
    result = 0;
  }
  connection.Close();
  return result;
}

}  // namespace upload
