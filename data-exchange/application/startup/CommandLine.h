#pragma once
// CVEXACommandLineInfo: the command line of the data exchange program. Switches are taken
// in any letter case, with a leading "/", a "-" or nothing: "impdlg" (import dialog),
// "expdlg" (export dialog), "tesk", "format:<name>", "pnts", "meas", "cdelst". The first
// parameter written without "/" or "-" is the file name. CheckTarget turns the file name
// into the drive form the drivers use ("C:\Data\job.tesk"): a Linux path goes through
// platform/fs's drive map, a bare name is joined to the current directory.
//
// No Qt.

#include <string>
#include <vector>

class CVEXACommandLineInfo {
 public:
  enum Mode { kNormal = 1, kImport = 2, kExport = 3 };
  static constexpr std::size_t kFormatNameSize = 252;  // bytes, with the ending zero

  virtual ~CVEXACommandLineInfo() = default;

  // The framework's per-parameter hook: param without its leading "/" or "-" (flag tells
  // whether it had one).
  virtual void ParseParam(const char* param, bool flag, bool last);

  virtual int GetMode() const { return m_mode; }
  virtual int GetFormatMode() const { return m_formatMode; }
  virtual const char* GetFormatName() const { return m_formatName.c_str(); }
  virtual int GetDataKinds() const { return m_dataKinds; }
  // Validates and completes the file name in dialog mode; false: the usage text is due,
  // or, when TargetProblem() is not empty, a box naming the target and what is wrong.
  virtual bool CheckTarget();
  const std::string& TargetProblem() const { return m_targetProblem; }

  const std::string& FileName() const { return m_strFileName; }
  bool ParametersSeen() const { return m_parametersSeen; }

 private:
  bool CompleteFileName();
  bool CheckFile();
  // Records what is wrong with target; false.
  bool refuse(const std::string& target, const std::string& reason);

  int m_mode = kNormal;
  int m_formatMode = 0;
  int m_dataKinds = 0;
  bool m_parametersSeen = false;
  bool m_formatNameTooLong = false;
  std::string m_formatName;
  std::string m_strFileName;
  std::string m_targetProblem;
};

// The usage text shown for an invalid command line (UTF-8).
const char* VexaUsageText();
