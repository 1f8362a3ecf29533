#pragma once
// Version texts for report headers: the fixed file version of a program of this suite
// (our build's version) and the operating system as uname gives it.

class CQv32FileVersionInfo {
 public:
  // path names a program of the suite; 1 when its version is known.
  int Open(const char* path);
  // "major.minor.0.0" into buffer (cut to size - 1); 0 when nothing was opened.
  int GetFixedFileVersion(char* buffer, int size) const;

 private:
  bool open_ = false;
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
