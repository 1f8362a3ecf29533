/*
 * Judges a format just read from disk against the current template, the profile and the template
 * manager, and stops at the first thing that does not fit. CDocFormat::LoadAndCheck runs the
 * header check, then name and units, then the strings, after it has assigned the block ids from
 * which the string checks take type and number. CheckBlocks first compares whole blocks and then
 * sends each string to the check for its key kind. The checks leave the format as it is, except
 * that CheckNameAndUnits may rename it after its file. Export and import definitions are walked
 * with a position kept in the template, so such walks must not be nested.
 */
#include "format/engine/DocFormatCheck.h"

#include "format/engine/DocFormat.h"
#include "format/engine/DraloEditVar.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FTAppl.h"
#include "format/engine/FTFormat.h"
#include "format/engine/FTPoolVariable.h"
#include "format/engine/FormatFileKeys.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/Utility.h"
#include "platform/fs/Path.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/text/NameSeparators.h"

#include <algorithm>

namespace format {

namespace {

constexpr unsigned kMsgNoApplication = 1108;
constexpr unsigned kMsgBadInstrument = 1201;
constexpr unsigned kMsgBadVersion = 1203;
constexpr unsigned kMsgBadUnit = 1205;
constexpr unsigned kMsgBadString = 1206;
constexpr unsigned kMsgBadBlockType = 1207;
constexpr unsigned kMsgBadCode = 1208;
constexpr unsigned kMsgTooManyInBlock = 1209;
constexpr unsigned kMsgTooLong = 1210;
constexpr unsigned kMsgTooManyVariables = 1211;
constexpr unsigned kMsgBadVariable = 1212;
constexpr unsigned kMsgBadVariableFormat = 1213;
constexpr unsigned kMsgBadApplication = 1214;
constexpr unsigned kMsgApplicationCount = 1215;
constexpr unsigned kMsgRepeatedString = 1216;

constexpr int kFirstStringLine = 21;
constexpr int kMillion = 1000000;

// Counts bytes, so a double-byte GBK character uses up two of the limit. The cast keeps the
// comparison signed; against an unsigned size a negative limit would turn into a huge one.
bool Longer(const std::string& text, int limit) { return static_cast<long>(text.size()) > limit; }

}  // namespace

// The template is taken once, here; a later SetTemplate on the document does not reach this
// object.
CDocFormatCheck::CDocFormatCheck(CDocFormat& document, FrtFormat& format)
    : m_pDocument(&document), m_pFormat(&format), m_pTemplate(document.GetTemplate()) {}

// Returns false so that a check can report and leave in one statement. A negative position means
// the fault belongs to no single string, and no line is shown.
bool CDocFormatCheck::Fail(unsigned id, int position) {
  CErrorMessage::Show(static_cast<unsigned short>(id), true,
                      position < 0 ? std::string() : " " + CUtility::IntToString(position + kFirstStringLine, 0));
  return false;
}

bool CDocFormatCheck::CheckHeader() {
  const FrtFileHeader header = m_pFormat->Header();
  // The instrument is looked up among those of the template manager, not compared with the current
  // template's own.
  const std::vector<std::string>& instruments = m_pDocument->GetTemplateManager().GetInstrumentList();
  if (std::find(instruments.begin(), instruments.end(), header.Instrument()) == instruments.end())
    return Fail(kMsgBadInstrument, -1);
  // These are the same constants InitNew writes, so changing either one makes files saved earlier
  // fail here.
  if (header.Version() != keys::kNewFileVersion || header.Type() != keys::kNewFileType)
    return Fail(kMsgBadVersion, -1);
  return true;
}

// Returns false without a message when the template or the path is missing.
bool CDocFormatCheck::CheckNameAndUnits(const std::string& path) {
  if (!m_pDocument || !m_pTemplate || path.empty()) return false;
  std::string name;
  m_pDocument->GetFileHeader(keys::kPlaceholderName, name);
  // Both names are compared in ASCII upper case, so a difference in case alone leaves the stored
  // spelling untouched.
  name = platform::text::asciiUpper(name);
  // Paths from a dialog use slashes, paths from older documents backslashes.
  // The file name is a path and becomes the format's name (GBK) here; a file name GBK
  // cannot hold leaves the name the file stores.
  if (platform::text::findNameSeparator(path) != std::string::npos) {
    const auto file = platform::text::gbkFromDiskName(platform::fs::withoutExtension(platform::fs::fileName(path)));
    // The file name wins over the stored name: "dir/part2.frt" holding the name PART1 is renamed
    // PART2.
    if (file && name != platform::text::asciiUpper(*file))
      m_pDocument->SetFileHeader(keys::kPlaceholderName, platform::text::asciiUpper(*file));
  }
  return CheckUnit(keys::kPlaceholderUnitAngular, keys::kUnitAngular) &&
         CheckUnit(keys::kPlaceholderUnitLinear, keys::kUnitLinear) &&
         CheckUnit(keys::kPlaceholderUnitTemperature, keys::kUnitTemperature) &&
         CheckUnit(keys::kPlaceholderUnitPressure, keys::kUnitPressure);
}

bool CDocFormatCheck::CheckUnit(const std::string& placeholder, const std::string& unitType) {
  std::string value;
  m_pDocument->GetFileHeader(placeholder, value);
  // "0" is accepted without asking the profile, whose list need not contain it.
  if (value == "0") return true;
  if (m_pDocument->GetProfile().GetUnitIndex(unitType, value) < 0) {
    CErrorMessage::Show(kMsgBadUnit, true, " " + placeholder + " " + unitType);
    return false;
  }
  return true;
}

// The position passed along is the list index, from which Fail works out the line.
bool CDocFormatCheck::CheckBlocks() {
  if (!CheckApplicationsAssigned()) return false;
  for (std::size_t i = 0; i < m_pFormat->StringCount(); ++i) {
    const FrtFormatString& string = *m_pFormat->StringAt(i);
    const int position = static_cast<int>(i);
    const int kindCode = string.Key().kind * 10 + string.Key().subKind;
    bool passed = false;
    switch (kindCode) {
      case 11: case 17: case 21: case 24: case 26: passed = CheckDataString(string, position); break;
      case 13: passed = CheckApplicationString(string, position); break;
      // Scaled to the form of a block id part, so 12 arrives as 12,000,000.
      case 12: case 14: case 15: passed = CheckHeaderString(string, kindCode * kMillion, position); break;
      default: return Fail(kMsgBadString, position);
    }
    // The check that failed has already shown its message; a second one here would repeat it.
    if (!passed) return false;
    if (string.Key().code != 0) return Fail(kMsgBadCode, position);
  }
  return true;
}

// Within each output block the number of strings with text must equal the number with
// applications. Three texts but only two application lists in block type 5 end in message 1108.
bool CDocFormatCheck::CheckApplicationsAssigned() {
  for (CFTExportFormat* definition = m_pTemplate->GetFirstExportFormat(); definition;
       definition = m_pTemplate->GetNextExportFormat()) {
    int withText = 0, withApplications = 0;
    for (int n = 1; n <= definition->GetStrCount(); ++n) {
      std::string text, codes, applications;
      // The result can be ignored: a number without a string leaves all three texts empty and so
      // counts on neither side.
      m_pDocument->DescribeFormatString(CUtility::MakeBlockId(11 * kMillion, definition->GetBlockType(), n), text,
                                        codes, applications, nullptr);
      if (!text.empty()) ++withText;
      if (!applications.empty()) ++withApplications;
    }
    if (withText != withApplications) return Fail(kMsgNoApplication, -1);
  }
  return true;
}

// Restarts the template's walk, so it must not be called from inside another loop over the same
// definitions.
bool CDocFormatCheck::IsListedByAnyDefinition(int code, bool output) {
  if (output) {
    for (CFTExportFormat* d = m_pTemplate->GetFirstExportFormat(); d; d = m_pTemplate->GetNextExportFormat())
      if (d->FindVariable(code)) return true;
  } else {
    for (CFTImportFormat* d = m_pTemplate->GetFirstImportFormat(); d; d = m_pTemplate->GetNextImportFormat())
      if (d->FindVariable(code)) return true;
  }
  return false;
}

// Needs the id from AssignBlockId; its type and direction select the template definition that sets
// the limits.
bool CDocFormatCheck::CheckDataString(const FrtFormatString& string, int position) {
  const int id = static_cast<int>(string.BlockId());
  int part = 0, blockType = 0, number = 0;
  CUtility::SplitBlockId(id, part, blockType, number);
  const bool output = CUtility::IsOutputBlockId(id);
  CFTFormat* definition = m_pTemplate->FindFormat(blockType, output ? kOutputKind : kInputKind);
  if (!definition) return Fail(kMsgBadBlockType, position);
  // Numbers count up from 1 in file order for kinds 11 and 21, so with room for three strings the
  // fourth fails. Kinds 17, 24 and 26 carry number 0.
  if (number > definition->GetStrCount()) return Fail(kMsgTooManyInBlock, position);
  if (Longer(string.Text(), definition->GetLength())) return Fail(kMsgTooLong, position);
  if (static_cast<long>(string.VariableCount()) > definition->GetVarCount())
    return Fail(kMsgTooManyVariables, position);

  const CFormatTemplateManager& templates = m_pDocument->GetTemplateManager();
  for (const FrtVarRef& reference : string.Variables()) {
    // A variable missing from this block's definition still passes if another definition of the
    // same direction lists it.
    if (!definition->FindVariable(reference.code) && !IsListedByAnyDefinition(reference.code, output))
      return Fail(kMsgBadVariable, position);
    const CFTPoolVariable* variable = templates.FindPoolVariable(reference.code);
    // The file states value type and unit kind itself, so both must agree with the pool's entry
    // for that code.
    if (!variable || variable->GetType() != reference.valueType || variable->GetUnitType() != reference.unitKind)
      return Fail(kMsgBadVariable, position);
  }

  std::string text, codes, applications;
  m_pDocument->DescribeFormatString(id, text, codes, applications, &string);
  // Each CDraloEditVar has to take its group off codes, as the loop ends only when codes is empty.
  // It works on copies, so the string itself is not changed.
  while (!codes.empty()) {
    bool ok = false;
    CDraloEditVar variable(templates, m_pDocument->GetProfile(), text, codes, &ok, output);
    if (!ok) return Fail(kMsgBadVariableFormat, position);
  }
  for (std::uint16_t application : string.Applications()) {
    if (!m_pTemplate->FindApplication(application) || IsApplicationUsedElsewhere(id, blockType, application))
      return Fail(kMsgBadApplication, position);
  }
  return true;
}

// Within a block type an application may belong to one string only: 11,005,001 and 11,005,002
// cannot both list application 7, while a string of type 6 may. Strings are told apart by id, and
// only the type is compared, so an input string of type 5 counts as well.
bool CDocFormatCheck::IsApplicationUsedElsewhere(int blockId, int blockType, int application) {
  for (std::size_t i = 0; i < m_pFormat->StringCount(); ++i) {
    const FrtFormatString& other = *m_pFormat->StringAt(i);
    const int otherId = static_cast<int>(other.BlockId());
    if (otherId == blockId || CUtility::GetBlockIdType(otherId) != blockType) continue;
    const auto& numbers = other.Applications();
    if (std::find(numbers.begin(), numbers.end(), application) != numbers.end()) return true;
  }
  return false;
}

bool CDocFormatCheck::CheckApplicationString(const FrtFormatString& string, int position) {
  // An empty string is absent: no count sees it and it is never written back.
  if (string.Text().empty()) return true;
  // The count includes the string itself, so 1 means there is no other for this application.
  if (m_pFormat->CountStrings(string.Key(), string.ApplicationAt(0)) != 1)
    return Fail(kMsgRepeatedString, position);
  // The id is 13,000,000 plus the application number, so a number of 1000 or more spills into the
  // type digits and is refused here.
  if (CUtility::GetBlockIdType(static_cast<int>(string.BlockId())) != 0) return Fail(kMsgBadBlockType, position);
  // The id and the checks use just the first application, so a second one would go unnoticed.
  if (string.ApplicationCount() != 1) return Fail(kMsgApplicationCount, position);
  CFTAppl* application = m_pTemplate->FindApplication(string.ApplicationAt(0));
  if (!application) return Fail(kMsgBadApplication, position);
  if (Longer(string.Text(), application->GetHeader())) return Fail(kMsgTooLong, position);
  return true;
}

bool CDocFormatCheck::CheckHeaderString(const FrtFormatString& string, int kindPart, int position) {
  if (string.Text().empty()) return true;
  if (m_pFormat->CountStrings(string.Key(), -1) != 1) return Fail(kMsgRepeatedString, position);
  const int blockType = CUtility::GetBlockIdType(static_cast<int>(string.BlockId()));
  // Only kind 12 belongs to a block; kinds 14 and 15 apply to the whole file and must have type 0.
  if (kindPart != 12 * kMillion && blockType != 0) return Fail(kMsgBadBlockType, position);
  int limit = 0;
  if (kindPart == 12 * kMillion) {
    CFTFormat* definition = m_pTemplate->FindFormat(blockType, kOutputKind);
    if (!definition) return Fail(kMsgBadBlockType, position);
    limit = definition->GetHeader();
  } else if (kindPart == 14 * kMillion) {
    limit = m_pTemplate->GetFileHeaderLength();
  } else {
    // Reached by kind 15 alone, as CheckBlocks passes no kinds other than 12, 14 and 15.
    limit = m_pTemplate->GetFileFooterLength();
  }
  if (Longer(string.Text(), limit)) return Fail(kMsgTooLong, position);
  return true;
}

}  // namespace format
