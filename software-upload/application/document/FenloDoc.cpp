#include "software-upload/application/document/FenloDoc.h"

#include "software-upload/application/document/SettingsFiles.h"
#include "platform/fs/Path.h"

#include <QCoreApplication>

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

// The marker holds nothing; it only has to be a file that opens.
bool CFenloDoc::ReadFile(const std::string& path, std::string& error) {
  if (platform::fs::fileExists(path) && ::access(path.c_str(), R_OK) == 0) return true;
  error = "not a readable file";
  return false;
}

bool CFenloDoc::WriteFile(const std::string& path, std::string& error) {
  error = "an upload document holds nothing to save";
  return false;
}
