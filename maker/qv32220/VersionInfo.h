#pragma once
// Version texts: a suite binary's version values, read from the ".nvx_version" section the
// build adds to every program and library (VersionSection.h; the file is never loaded),
// and the operating system as uname gives it.

#include "platform/ui/winapi/ResourceModule.h"

#include <map>
#include <string>

class CQv32FileVersionInfo {
 public:
  // Reads the version values of the file at path (or of the module's file); 1 on success.
  // On failure nothing is open and GetLastErrorText names the file and the offset.
  int Open(const char* path);
  int Open(HINSTANCE module);
  void Close();

  // The value of that name (case does not matter) into buffer, cut to size - 1 bytes on a
  // character boundary; 1 when found. On failure the buffer holds an empty text, so a
  // caller that shows the buffer anyway shows nothing. translation is not used (one
  // language per binary).
  int QueryValue(char* buffer, DWORD size, const char* name, DWORD translation = 0) const;
  int GetFileVersion(char* buffer, int size) const;
  int GetProductVersion(char* buffer, int size) const;
  int GetInternalName(char* buffer, int size) const;
  // The file version ("2.12.0.0"); 0 when nothing was opened.
  int GetFixedFileVersion(char* buffer, int size) const;

  const std::string& GetLastErrorText() const { return error_; }

 private:
  bool open_ = false;
  std::map<std::string, std::string> values_;
  std::string error_;
};

class CQv32SystemVersionInfo {
 public:
  // The Windows system codes (2 Windows 95 ... 8 Windows XP) never apply here: 0.
  int GetOperatingSystem() const { return 0; }
  // Whether this is that Windows system: never here, so code for one of them stays unused.
  int IsNT40() const { return 0; }
  int IsWin98() const { return 0; }
  int IsWinME() const { return 0; }
  int IsWin2000() const { return 0; }
  int IsWinXP() const { return 0; }
  // The system's name and release ("Linux 6.1.0-18-amd64") and its build text.
  void GetSystemName(char* buffer, int size) const;
  void GetServicePack(char* buffer, int size) const;
};
