#pragma once
// Whether a format just read fits the editor's current template and the profile's units:
// the instrument, the file type and version, the name, the unit letters and every format
// string (its block, length, variables and applications). The first fault shows one error
// message; the only repair is the format's name, which follows the file name. "Line" in a
// message is the string's position + 21, the line it stands on in a full format file.

#include <string>

#include "format/engine/FrtFormatString.h"

class FrtFormat;

namespace format {

class CDocFormat;
class CFormatTemplate;

class CDocFormatCheck {
 public:
  CDocFormatCheck(CDocFormat& document, FrtFormat& format);

  bool CheckHeader();
  bool CheckNameAndUnits(const std::string& path);
  bool CheckBlocks();
  bool CheckApplicationsAssigned();
  bool CheckDataString(const FrtFormatString& string, int position);
  bool CheckApplicationString(const FrtFormatString& string, int position);
  bool CheckHeaderString(const FrtFormatString& string, int kindPart, int position);
  bool CheckUnit(const std::string& placeholder, const std::string& unitType);
  bool IsApplicationUsedElsewhere(int blockId, int blockType, int application);

 private:
  bool Fail(unsigned id, int position);
  bool IsListedByAnyDefinition(int code, bool output);

  CDocFormat* m_pDocument;
  FrtFormat* m_pFormat;
  CFormatTemplate* m_pTemplate;
};

}  // namespace format
