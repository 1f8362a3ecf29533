/*
 * Puts string-based editor requests into effect on one owned FrtFormat: header placeholders are
 * looked up in a table, format strings are found by block id, and variables travel as packed digit
 * groups. A template has to be set before InitNew or LoadAndCheck, since its string count sizes
 * the format's list; Load needs none and hands back the template name stored in the file.
 * LoadAndCheck reads the strings, gives each one a block id and then runs CDocFormatCheck, which
 * relies on those ids. Save, Load and LoadAndCheck record the engine's code and line for the
 * caller to query afterwards.
 */
#include "format/engine/DocFormat.h"

#include "format/engine/DocFormatCheck.h"
#include "format/engine/DraloProfDefault.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FTPoolVariable.h"
#include "format/engine/FormatFileKeys.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFileReader.h"
#include "format/engine/FrtFileWriter.h"
#include "format/engine/IFrtEngine.h"
#include "format/engine/LongDate.h"
#include "format/engine/Utility.h"
#include "platform/fs/Path.h"
#include "platform/process/Clock.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/Reasons.h"
#include "platform/text/Codepage.h"
#include "platform/text/GbkPath.h"
#include "platform/text/ShownName.h"

namespace format {

namespace {

constexpr unsigned kMsgNoTemplate = 1112;
constexpr unsigned kMsgCannotSave = 1113;
constexpr unsigned kMsgCannotLoad = 1114;
constexpr unsigned kMsgTooManyStrings = 1115;
constexpr unsigned kMsgListFull = 1116;
constexpr unsigned kMsgOutOfMemory = 1120;
constexpr unsigned kEditionText = 20;

constexpr int kMillion = 1000000;
// A part is a whole block id with type and number zero, so these values are compared with the part
// SplitBlockId returns and not with full ids. 11,000,000 means key kind 1 with sub-kind 1.
constexpr int kOutputRecordPart = 11 * kMillion;
constexpr int kInputRecordPart = 21 * kMillion;
constexpr int kApplicationPart = 13 * kMillion;
// Digits per packed entry. The widths DescribeFormatString pads to (1 + 2 + 1 + 2 + 3) must add up
// to kCodeGroup, or AddVariables would cut the groups in the wrong places.
constexpr std::size_t kCodeGroup = 9;
constexpr std::size_t kApplicationGroup = 3;

const char kProgrammingError[] = "programming error in CDocFormat::SetFileHeader";

// Ties an editor key to the kind of header value it stands for. The number selects the slot within
// that kind and is ignored for Name.
struct Placeholder {
  const char* key;
  enum Kind { Name, Unit, Scale, Default } kind;
  int number;  // unit kind, or value type of the default text
};

constexpr Placeholder kPlaceholders[] = {
    {keys::kPlaceholderName, Placeholder::Name, 0},
    {keys::kPlaceholderUnitAngular, Placeholder::Unit, kFrtAngle},
    {keys::kPlaceholderUnitLinear, Placeholder::Unit, kFrtLength},
    {keys::kPlaceholderUnitTemperature, Placeholder::Unit, kFrtTemperature},
    {keys::kPlaceholderUnitPressure, Placeholder::Unit, kFrtPressure},
    {keys::kPlaceholderScaleAngular, Placeholder::Scale, kFrtAngle},
    {keys::kPlaceholderScaleLinear, Placeholder::Scale, kFrtLength},
    {keys::kPlaceholderScaleTemperature, Placeholder::Scale, kFrtTemperature},
    {keys::kPlaceholderScalePressure, Placeholder::Scale, kFrtPressure},
    // The editor's "@Dd" is the float default and "@Df" the integer default: the other way
    // round from the file lines of the same names.
    {keys::kPlaceholderDefaultFloat, Placeholder::Default, kFrtFloat},
    {keys::kPlaceholderDefaultInteger, Placeholder::Default, kFrtInt16},
    {keys::kPlaceholderDefaultString, Placeholder::Default, kFrtString},
};

// Exact, case-sensitive match. The result points into the static table, so it stays valid and is
// not freed; null means the key is unknown.
const Placeholder* FindPlaceholder(const std::string& key) {
  for (const Placeholder& placeholder : kPlaceholders)
    if (key == placeholder.key) return &placeholder;
  return nullptr;
}

void ShowProgrammingError() {
  platform::prompt::show(kProgrammingError, "", platform::prompt::Icon::None);
}

// Fills the two "%s" of a message text in order; the values are never read as formats.
std::string FillTwo(std::string text, const std::string& first, const std::string& second) {
  for (const std::string* value : {&first, &second}) {
    const std::size_t at = text.find("%s");
    // A text with fewer markers drops the remaining values. ShowFileMessage counts on this to lose
    // the line number.
    if (at == std::string::npos) break;
    text.replace(at, 2, *value);
  }
  return text;
}

// The message's first "%s" is the engine's text, the second the line. Without a line (the
// file could not be opened or written at all) the line part is left out; the reason the
// platform gave, naming the file, follows on a line of its own.
void ShowFileMessage(unsigned id, int code, std::uint32_t line, const std::string& fileError,
                     platform::prompt::Icon icon) {
  std::string text = CUtility::LoadResString(id);
  // Cutting right behind the first "%s" removes the second marker too, so the "0" passed as the
  // line below finds no place and is not shown.
  if (line == 0) {
    const std::size_t first = text.find("%s");
    if (first != std::string::npos) text.erase(first + 2);
  }
  platform::prompt::Message message;
  message.text = platform::text::gbkToUtf8(
      FillTwo(text, CUtility::GetEngineMessage(code), CUtility::IntToString(static_cast<long>(line), 0)));
  // Added after the conversion because the reason is already UTF-8; converting it as GBK along
  // with the engine text would garble it.
  if (!fileError.empty()) message.text += "\n" + platform::prompt::shownReason(fileError);
  message.icon = icon;
  message.stringId = id;
  platform::prompt::show(message);
}

}  // namespace

// The defaults are taken from the parameter, not from m_profile, which is declared later and not
// yet bound at that point. The engine gets a raw pointer to the owned format; later methods change
// that object in place and do not replace it, so the pointer stays valid as long as the document
// lives. Profile, templates and engine are held by reference and must outlive the document.
CDocFormat::CDocFormat(const CDraloProfile& profile, const CFormatTemplateManager& templates, IFrtEngine& engine)
    : m_pDefaults(profile.GetDefaultSettings()),
      m_pFormat(std::make_unique<FrtFormat>()),
      m_workBuffer(kWorkBufferSize, '\0'),
      m_profile(profile),
      m_templates(templates),
      m_engine(engine) {
  m_engine.BindFormat(m_pFormat.get());
}

CDocFormat::~CDocFormat() = default;

// Refers into the format's own read state, so a caller that wants to keep the text needs a copy.
const std::string& CDocFormat::LastFileError() const { return m_pFormat->ReadState().fileError; }

int CDocFormat::LastFileErrorNumber() const { return m_pFormat->ReadState().fileErrorNumber; }

// The result tells only whether the key is known. The value is not judged here: a unit that the
// profile lacks is accepted and found later by CDocFormatCheck.
int CDocFormat::SetFileHeader(const std::string& key, const std::string& value) {
  const Placeholder* placeholder = FindPlaceholder(key);
  if (!placeholder) {
    ShowProgrammingError();
    return 0;
  }
  switch (placeholder->kind) {
    case Placeholder::Name: m_pFormat->SetName(value.c_str()); break;
    case Placeholder::Unit: SetUnit(placeholder->number, value); break;
    case Placeholder::Scale: m_pFormat->SetScale(placeholder->number, CUtility::StringToDouble(value)); break;
    case Placeholder::Default: m_pFormat->SetDefaultText(placeholder->number, value); break;
  }
  return 1;
}

// With an unknown key the value stays as the caller left it.
int CDocFormat::GetFileHeader(const std::string& key, std::string& value) const {
  const Placeholder* placeholder = FindPlaceholder(key);
  if (!placeholder) {
    ShowProgrammingError();
    return 0;
  }
  switch (placeholder->kind) {
    case Placeholder::Name: value = m_pFormat->GetName(); break;
    case Placeholder::Unit: value = GetUnit(placeholder->number); break;
    case Placeholder::Scale: value = CUtility::DoubleToString(m_pFormat->GetScale(placeholder->number), 8); break;
    case Placeholder::Default: value = m_pFormat->GetDefaultText(placeholder->number); break;
  }
  return 1;
}

// A unit is a single character: "mm" would be stored as 'm', and an empty text as '\0', which
// stands for no unit.
void CDocFormat::SetUnit(int unitKind, const std::string& text) {
  m_pFormat->SetUnit(unitKind, text.empty() ? '\0' : text[0]);
}

std::string CDocFormat::GetUnit(int unitKind) const {
  const char unit = m_pFormat->GetUnit(unitKind);
  // A string built from '\0' would have length one and not count as empty, so no unit is turned
  // back into an empty text.
  return unit == '\0' ? std::string() : std::string(1, unit);
}

// Prepares the owned format as a new document for the current template. The format's name is not
// set here; Save takes it from the file name.
int CDocFormat::InitNew() {
  if (!m_pTemplate) {
    CErrorMessage::Show(kMsgNoTemplate, true, "");
    return 0;
  }
  const std::string date = LongDateText(platform::process::clock().now());
  // Blanks the header before anything can fail, so a failed reservation does not leave the
  // previous document's header behind.
  m_pFormat->CopyHeaderFrom(FrtFileHeader());
  const int count = m_pTemplate->GetFormatStringCount();
  // The sign is tested before the cast, because -1 as std::size_t would ask for a gigantic list.
  if (count < 0 || m_pFormat->ReserveList(static_cast<std::size_t>(count)) != kFrtOk) {
    CErrorMessage::Show(kMsgOutOfMemory, true, "");
    return 0;
  }
  FrtFileHeader header;
  header.SetType(keys::kNewFileType);
  header.SetInstrument(m_pTemplate->GetInstrument());
  header.SetVersion(keys::kNewFileVersion);
  header.SetApplication(keys::kProgramName);
  header.SetCompany(keys::kCompanyName);
  header.SetDate(date);
  header.SetComment(CUtility::LoadResString(kEditionText));
  // Stored so that Load can later return it, which lets a caller pick the matching template before
  // LoadAndCheck.
  header.SetTemplateName(m_pTemplate->GetName());
  m_pFormat->CopyHeaderFrom(header);

  // Units take the same route as editor input, so only the first character of the profile's
  // selected value is kept.
  SetFileHeader(keys::kPlaceholderUnitAngular, m_profile.GetSelectedUnitValue(keys::kUnitAngular));
  SetFileHeader(keys::kPlaceholderUnitLinear, m_profile.GetSelectedUnitValue(keys::kUnitLinear));
  SetFileHeader(keys::kPlaceholderUnitTemperature, m_profile.GetSelectedUnitValue(keys::kUnitTemperature));
  SetFileHeader(keys::kPlaceholderUnitPressure, m_profile.GetSelectedUnitValue(keys::kUnitPressure));
  // A profile without default settings leaves the scales and default texts as the format already
  // has them.
  if (m_pDefaults) {
    SetFileHeader(keys::kPlaceholderScaleAngular, m_pDefaults->m_csAngularScale);
    SetFileHeader(keys::kPlaceholderScaleLinear, m_pDefaults->m_csLinearScale);
    SetFileHeader(keys::kPlaceholderScaleTemperature, m_pDefaults->m_csTemperatureScale);
    SetFileHeader(keys::kPlaceholderScalePressure, m_pDefaults->m_csPressureScale);
    SetFileHeader(keys::kPlaceholderDefaultFloat, m_pDefaults->m_csFloatDefault);
    SetFileHeader(keys::kPlaceholderDefaultInteger, m_pDefaults->m_csIntegerDefault);
    SetFileHeader(keys::kPlaceholderDefaultString, m_pDefaults->m_csStringDefault);
  }
  return 1;
}

// The format is named after the file: saving to "dir/PART1.frt" names it PART1. The name is
// changed before writing and stays changed if the write fails.
bool CDocFormat::Save(const std::string& path) {
  // The file's name is a path, the format's name engine text (a name in GBK bytes as it
  // reads): a name GBK cannot hold is refused before anything is written.
  const auto name = platform::text::gbkFromDiskName(platform::fs::withoutExtension(platform::fs::fileName(path)));
  if (!name) {
    // The engine was not called, so its answer is set by hand; otherwise LastEngineCode and
    // LastLine would still describe an earlier file.
    m_nLastEngineCode = kFrtInvalidName;
    m_nLastLine = 0;
    ShowFileMessage(kMsgCannotSave, kFrtInvalidName, 0,
                    platform::text::shownName(path) + ": the name cannot be written in code page 936",
                    platform::prompt::Icon::None);
    return false;
  }
  SetFileHeader(keys::kPlaceholderName, *name);
  // Stays 0 unless the writer reports a line, and 0 makes ShowFileMessage leave the line part out.
  std::uint32_t failedLine = 0;
  const int code = FrtFileWriter::WriteFile(m_pFormat.get(), path.c_str(), kFrtFullFile, &failedLine);
  m_nLastEngineCode = code;
  m_nLastLine = failedLine;
  if (code == kFrtOk) return true;
  ShowFileMessage(kMsgCannotSave, code, failedLine, LastFileError(), platform::prompt::Icon::None);
  return false;
}

// Reads only the header, not the strings. On failure templateName is empty and the reason is left
// in LastEngineCode and LastLine.
bool CDocFormat::Load(const std::string& path, std::string& templateName) {
  templateName.clear();
  m_nLastEngineCode = FrtFileReader::ReadHeader(m_pFormat.get(), path.c_str(), true, true);
  m_nLastLine = m_pFormat->ReadState().lineNumber;
  if (m_nLastEngineCode != kFrtOk) return false;
  templateName = m_pFormat->Header().TemplateName();
  return true;
}

// Needs the template first, because its string count limits what may be read. Once reading has
// begun, a 0 does not roll anything back: the format keeps what was read up to then.
int CDocFormat::LoadAndCheck(const std::string& path) {
  if (!m_pTemplate) {
    CErrorMessage::Show(kMsgNoTemplate, true, "");
    return 0;
  }
  const int count = m_pTemplate->GetFormatStringCount();
  if (count < 0 || m_pFormat->ReserveList(static_cast<std::size_t>(count)) != kFrtOk) {
    CErrorMessage::Show(kMsgOutOfMemory, true, "");
    return 0;
  }
  const int code = FrtFileReader::ReadFile(m_pFormat.get(), path.c_str(), true, false);
  m_nLastEngineCode = code;
  m_nLastLine = m_pFormat->ReadState().lineNumber;
  // The list holds no more strings than the template defines: a file with more fails
  // at the first one too many, which is what message 1115 tells.
  if (code == kFrtOutOfMemory && m_pFormat->StringCount() >= m_pFormat->Capacity()) {
    CErrorMessage::Show(kMsgTooManyStrings, true, "");
    return 0;
  }
  // Also takes an out-of-memory answer that came while the list still had room; that is a real
  // shortage and not too many strings.
  if (code != kFrtOk) {
    ShowFileMessage(kMsgCannotLoad, code, m_nLastLine, LastFileError(), platform::prompt::Icon::Error);
    return 0;
  }
  // The read can succeed with too many strings when the list's capacity is larger than the
  // template's count, so the number is compared once more.
  if (m_pFormat->StringCount() > static_cast<std::size_t>(count)) {
    CErrorMessage::Show(kMsgTooManyStrings, true, "");
    return 0;
  }
  // Must run before the checks, which take block type and number from the id. Going in list order
  // numbers the strings of a block as they stand in the file.
  for (std::size_t i = 0; i < m_pFormat->StringCount(); ++i) AssignBlockId(*m_pFormat->StringAt(i));

  CDocFormatCheck check(*this, *m_pFormat);
  if (!check.CheckHeader()) return 0;
  if (!check.CheckNameAndUnits(path)) return 0;
  if (!check.CheckBlocks()) return 0;
  return 1;
}

// Derives the id from the key. Record strings (parts 11 and 21 million) take the first free number
// of their block type: two output strings of type 5 become 11,005,001 and 11,005,002. Calling it
// again for a string already in the list would find its own id taken and move it to the next
// number.
void CDocFormat::AssignBlockId(FrtFormatString& string) {
  const FrtStringKey& key = string.Key();
  const int part = (key.kind * 10 + key.subKind) * kMillion;
  int id = 0;
  if (part == kOutputRecordPart || part == kInputRecordPart) {
    for (int number = 1;; ++number) {
      id = CUtility::MakeBlockId(part, key.blockType, number);
      if (m_pFormat->FindStringById(nullptr, static_cast<std::uint32_t>(id)) == kFrtNotFound) break;
    }
  } else if (part == kApplicationPart) {
    // The id carries the first application number, so application 7 gives 13,000,007.
    id = kApplicationPart + string.ApplicationAt(0);
  } else {
    // Number 0 for the other kinds, so strings with equal keys share one id, such as 12,005,000.
    // For kinds 12, 14 and 15 CheckHeaderString finds such repeats by counting keys.
    id = CUtility::MakeBlockId(part, key.blockType, 0);
  }
  string.SetBlockId(static_cast<std::uint32_t>(id));
}

bool CDocFormat::IsApplicationId(int blockId, int& application) {
  int part = 0, type = 0, number = 0;
  CUtility::SplitBlockId(blockId, part, type, number);
  if (part != kApplicationPart) return false;
  // Subtracts instead of using the split number, which holds just the last three digits:
  // 13,001,234 splits into type 1 and number 234, yet the application is 1234.
  application = blockId - kApplicationPart;
  return true;
}

// The outputs are cleared first, so a result of 0 leaves all three empty;
// CheckApplicationsAssigned depends on that. When a string is passed, blockId only decides whether
// its application numbers are listed.
int CDocFormat::DescribeFormatString(int blockId, std::string& text, std::string& codes, std::string& applications,
                                     const FrtFormatString* string) const {
  text.clear();
  codes.clear();
  applications.clear();
  if (!string) {
    FrtFormatString* found = nullptr;
    if (m_pFormat->FindStringById(&found, static_cast<std::uint32_t>(blockId)) != kFrtOk) return 0;
    string = found;
  }
  text = string->Text();
  // Padding keeps the groups nine digits wide. Flags 1, unit 2, unit kind 3, value type 4 and code
  // 56 become "102304056".
  for (const FrtVarRef& reference : string->Variables()) {
    codes += CUtility::IntToString(reference.flags, 1) + CUtility::IntToString(reference.unit, 2) +
             CUtility::IntToString(reference.unitKind, 1) + CUtility::IntToString(reference.valueType, 2) +
             CUtility::IntToString(reference.code, 3);
  }
  int application = 0;
  // An application string has its number in the id, and AddFormatString restores it from there;
  // listing it here as well would add it twice on the way back.
  if (!IsApplicationId(blockId, application)) {
    for (std::uint16_t number : string->Applications()) applications += CUtility::IntToString(number, 3);
  }
  return 1;
}

// Reverses AssignBlockId except for the number, which a key does not hold: 11,005,002 gives kind
// 1, sub-kind 1 and block type 5.
FrtStringKey CDocFormat::KeyOfBlockId(int blockId) {
  int part = 0, type = 0, number = 0;
  CUtility::SplitBlockId(blockId, part, type, number);
  FrtStringKey key;
  key.kind = static_cast<std::uint8_t>(part / (10 * kMillion));
  key.subKind = static_cast<std::uint8_t>((part / kMillion) % 10);
  key.blockType = static_cast<std::uint8_t>(type);
  // Here the type digits belong to the application number (13,001,234 splits off type 1), so they
  // must not reach the key.
  if (part == kApplicationPart) {
    key.subKind = kFrtApplicationString;
    key.blockType = 0;
  }
  return key;
}

int CDocFormat::AddFormatString(int blockId, const std::string& text, const std::string& codes,
                                const std::string& applications, FrtFormatString* string) {
  if (!string) {
    if (m_pFormat->FindStringById(&string, static_cast<std::uint32_t>(blockId)) == kFrtOk) {
      // Emptied before refilling, since variables and applications are added one by one to what
      // the string holds. With an empty text the cleared string keeps its place in the list.
      string->Clear();
      if (text.empty()) return 1;
    } else {
      // An empty text stores nothing; creating it would only take a slot of the list.
      if (text.empty()) return 1;
      if (m_pFormat->NewString(&string, KeyOfBlockId(blockId)) != kFrtOk) {
        CErrorMessage::Show(kMsgListFull, true, "");
        return 0;
      }
    }
  } else {
    // A string handed in by the caller is filled without being cleared first, so it should arrive
    // empty.
    string->SetKey(KeyOfBlockId(blockId));
  }
  string->SetBlockId(static_cast<std::uint32_t>(blockId));
  int application = 0;
  if (IsApplicationId(blockId, application)) string->AddApplication(static_cast<std::uint16_t>(application));
  string->SetText(text);
  AddVariables(*string, codes);
  AddApplications(*string, applications);
  return 1;
}

void CDocFormat::AddVariables(FrtFormatString& string, const std::string& codes) const {
  for (std::size_t at = 0; at < codes.size(); at += kCodeGroup) {
    const std::string group = codes.substr(at, kCodeGroup);
    FrtVarRef reference;
    // The code is the last three digits: 102304056 % 1000 is 56. Nine digits stay below
    // 2,147,483,647, so the number fits even a 32-bit long.
    reference.code = static_cast<std::uint16_t>(CUtility::StringToLong(group) % 1000);
    // The unit kind and value type come from the pool, never from the group's own digits.
    const CFTPoolVariable* variable = m_templates.FindPoolVariable(reference.code);
    // A code the pool does not know is kept, marked as having no unit and any type.
    reference.unitKind = static_cast<std::uint8_t>(variable ? variable->GetUnitType() : kFrtNoUnit);
    reference.valueType = static_cast<std::uint8_t>(variable ? variable->GetType() : kFrtAnyType);
    reference.flags = static_cast<std::uint8_t>(CUtility::StringToLong(group.substr(0, 1)));
    // Digits two and three hold the unit; a group cut off after its first digit gets unit 0.
    reference.unit = static_cast<std::uint8_t>(group.size() > 1 ? CUtility::StringToLong(group.substr(1, 2)) : 0);
    string.AddVariable(reference);
  }
}

// "007012" adds applications 7 and 12. Neither existence nor repetition is tested here.
void CDocFormat::AddApplications(FrtFormatString& string, const std::string& applications) {
  for (std::size_t at = 0; at < applications.size(); at += kApplicationGroup)
    string.AddApplication(static_cast<std::uint16_t>(CUtility::StringToLong(applications.substr(at, kApplicationGroup))));
}

// Works on a scratch string, so previewing leaves the document's stored strings alone. The scratch
// string is reused between calls and has to be cleared first.
std::string CDocFormat::ParseFormatString(const std::string& text, const std::string& codes) {
  m_workString.Clear();
  m_workString.SetText(text);
  AddVariables(m_workString, codes);
  m_engine.BindFormat(m_pFormat.get());
  const int code = m_engine.Format(&m_workString, m_workBuffer.data(), m_workBuffer.size());
  // The engine's message takes the place of the preview, so the caller gets no separate sign of
  // failure.
  if (code != kFrtOk) return CUtility::GetEngineMessage(static_cast<unsigned>(code));
  // Copies up to the first zero byte, which leaves the shared buffer free for the next preview.
  return std::string(m_workBuffer.data());
}

}  // namespace format
