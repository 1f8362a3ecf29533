#include "software-upload/application/document/FenloDoc.h"

#include "software-upload/application/document/SettingsFiles.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"

#include <QCoreApplication>

#include <cstdint>
#include <unistd.h>

CFenloDoc::CFenloDoc() = default;
CFenloDoc::~CFenloDoc() = default;

bool CFenloDoc::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  m_strProfileFile = LocateProfileFile();
  m_strSharedIniFile = LocateSharedIniFile();
  return true;
}

std::string CFenloDoc::LocateProfileFile() {
  return fenlo::locateProfileFile(QCoreApplication::applicationName().toStdString(), fenlo::writeDocumentDefaults);
}

std::string CFenloDoc::LocateSharedIniFile() { return fenlo::locateSharedIniFile(); }

// The marker holds nothing; it only has to be a file that opens. One that does not (a
// folder, a FIFO, a file gone or unreadable) is refused with the platform's own reason, which
// the program shows in its language.
bool CFenloDoc::ReadFile(const std::string& path, std::string& error) {
  int fd = -1;
  std::uint64_t size = 0;
  const platform::fs::Result opened = platform::fs::openRegularFile(path, fd, size);
  if (!opened) {
    error = opened.error;
    return false;
  }
  ::close(fd);
  return true;
}

bool CFenloDoc::WriteFile(const std::string& path, std::string& error) {
  error = "an upload document holds nothing to save";
  return false;
}
