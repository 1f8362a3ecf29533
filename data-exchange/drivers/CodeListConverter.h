#pragma once
// The calls the protocol-library drivers make of the code-list converter (classifying PC
// files and converting code lists and fixpoint files). The converter belongs to the
// code-list library; the program installs it with setCodeListConverter. With none installed
// every file is "not recognised" (kind 1) and every conversion fails with status 1.

#include <string>

namespace drivers {

// ClcClassifyFile kinds and content bits.
inline constexpr int kClcUnknown = 1;
inline constexpr int kClcCodeListDatabase = 2;
inline constexpr int kClcInterchange = 3;
inline constexpr int kClcTesk8 = 4;
inline constexpr int kClcTesk16 = 5;
inline constexpr int kClcOlderCodeList = 6;
inline constexpr int kClcFormat = 7;
inline constexpr int kClcFixpoints = 1;
inline constexpr int kClcCodeList = 2;

class CodeListConverter {
 public:
  virtual ~CodeListConverter() = default;
  // Paths are Windows-form (drive letters). Each returns the converter's status (0 success).
  virtual int ClcClassifyFile(const std::string& path, int* kind, int* content) = 0;
  virtual int ClcConvertFileTesk(const std::string& source, const std::string& output, int flags) = 0;
  virtual int ClcImportCdeCodelist(const std::string& received, const std::string& database, int flags) = 0;
  virtual int ClcAnalyseIvraFile(const std::string& received, const std::string& database, int flags) = 0;
  virtual int ClcCheckIvraFile(const std::string& source, const std::string& output, int flags) = 0;
};

// The process's converter (nullptr: none). The caller keeps ownership.
void setCodeListConverter(CodeListConverter* converter);
CodeListConverter* codeListConverter();

}  // namespace drivers
