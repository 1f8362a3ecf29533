#pragma once
// The code-list converter as the drivers reach it: one object whose operations are the
// converter's functions (codelist/library/conversion/ClcConverter.h) with the same
// arguments and statuses. Tests give a driver a derived one to see what reaches the
// converter and to answer other than the converter does.

#include <string>

namespace drivers {

class CodeListConverter {
 public:
  virtual ~CodeListConverter() = default;
  virtual int ClassifyFile(const std::string& path, int* kind, int* content);
  virtual int WriteCodelistTesk(const std::string& crf, const std::string& tesk, int flags);
  virtual int ExportCodelistIvra(const std::string& crf, const std::string& ivr, int flags);
  virtual int AnalyseIvraFile(const std::string& ivr, const std::string& crf, int flags);
  virtual int CheckIvraFile(const std::string& ivr, const std::string& tesk, int flags);
  virtual int ConvertFileTesk(const std::string& cde, const std::string& tesk, int flags);
  virtual int ImportCdeCodelist(const std::string& tesk, const std::string& crf, int flags);
  // Why the last function that failed could not make its output, as the file system said it
  // (naming the file); empty when it gave none. Taking it clears it.
  virtual std::string TakeFailureReason();
};

// The converter itself.
CodeListConverter& programConverter();

// The converter could not tell what the PC file source (its drive path) holds: "Could not
// open file." and the converter's reason, the file named by its drive path, in the box of
// caption captionId.
void RefuseUnclassified(const std::string& source, int captionId);

}  // namespace drivers
