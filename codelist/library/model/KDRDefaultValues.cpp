/*
 * Finds the template file through the registry, checks its header, loads one template into the key
 * members and then tests the default attribute names against the limits just loaded. The path is
 * fixed at construction, but whether the file is there is tested only when it is about to be read;
 * refusals come out as CCLTemplateException with a kind number. SelectTemplate and ReadTemplate
 * share one reading of the file through the weak pointer reading_, which their local shared
 * pointers keep alive.
 */
#include "codelist/library/model/KDRDefaultValues.h"

#include "codelist/library/model/CLException.h"
#include "codelist/library/model/KdrConstants.h"
#include "platform/profile/ProfileReading.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/StoredPath.h"
#include "platform/text/Gcvt.h"

#include <filesystem>
#include <system_error>

const char CKDRDefaultValues::FILE_HEADER[] = "FileHeader";
const char CKDRDefaultValues::FILE_TYPE[] = "Type";
const char CKDRDefaultValues::FILE_TYPE_VALUE[] = "KDR_TPL";
const char CKDRDefaultValues::FILE_VERSION[] = "Version";
const char CKDRDefaultValues::FILE_COMPANY[] = "Company";
const char CKDRDefaultValues::FILE_CREATED[] = "Created";
const char CKDRDefaultValues::ID_KEY[] = "ID";
const char CKDRDefaultValues::LIST_KEY[] = "List";
const char CKDRDefaultValues::INSTRUMENTCLASSES_SECTION[] = "InstrumentClasses";
const char CKDRDefaultValues::TEMPLATE_ID_SECTION[] = "Template_IDs";
const char CKDRDefaultValues::TEMPLATE_SECTION[] = "Template_";
const char CKDRDefaultValues::SHARED_KEY[] = "SOFTWARE\\Terrak\\Shared";

namespace {

constexpr std::size_t kMaxSharedPathBytes = 200;
constexpr int kSupportedVersion = 1;
constexpr char kDefaultTemplateUtf8[] = "OstraD_基础";

// Gives an empty path when the registry value is missing, longer than 200 bytes or yields no
// folder. Construction does not report this; GetIniFilePath throws for it on first use.
std::string templateFileOfSharedFolder() {
  const auto text = platform::registry::readString(platform::registry::Hive::LocalMachine,
                                                   CKDRDefaultValues::SHARED_KEY, "Path");
  if (!text || text->size() > kMaxSharedPathBytes) return {};
  const auto folder = platform::fs::pathFromStoredText(*text);
  if (!folder || folder->empty()) return {};
  return (*folder / "Templates" / "Codelist" / "KDR.tpl").native();
}

}  // namespace

CKDRDefaultValues::CKDRDefaultValues() : iniFilePath_(templateFileOfSharedFolder()) {}

CKDRDefaultValues& CKDRDefaultValues::operator=(const CKDRDefaultValues& other) {
  if (this == &other) return *this;
  auto mine = keysInReadOrder();
  auto theirs = const_cast<CKDRDefaultValues&>(other).keysInReadOrder();
  // Both lists come from keysInReadOrder, so index i is the same key on each side. The const_cast
  // above is there because that method is not const.
  for (std::size_t i = 0; i < mine.size(); ++i) mine[i]->CopyValueFrom(*theirs[i]);
  // These four keys also carry a value list, copied apart from their value. m_AttrDefNameList is
  // not among keysInReadOrder and so needs its own line.
  m_CodeObjectType.CopyListFrom(other.m_CodeObjectType);
  m_AttrType.CopyListFrom(other.m_AttrType);
  m_AttrValueType.CopyListFrom(other.m_AttrValueType);
  m_AttrValueRegion.CopyListFrom(other.m_AttrValueRegion);
  m_AttrDefNameList.CopyValueFrom(other.m_AttrDefNameList);
  iniFilePath_ = other.iniFilePath_;
  maxAttrValueReal_ = other.maxAttrValueReal_;
  minAttrValueReal_ = other.minAttrValueReal_;
  maxAttrValueInt_ = other.maxAttrValueInt_;
  minAttrValueInt_ = other.minAttrValueInt_;
  return *this;
}

// The pointers lead into this object and must not outlive it. A key missing here is neither read
// from the template nor copied by assignment, unless it is handled separately as m_AttrDefNameList
// is.
std::vector<CKDRTemplateKey*> CKDRDefaultValues::keysInReadOrder() {
  return {&m_CodelistNameLength, &m_LayerOn,         &m_LayerNameLength,  &m_LayerMaxCount,
          &m_CodeObjectType,     &m_CodeIdLength,    &m_CodeMaxCount,     &m_CodeShortCutOn,
          &m_CodeDescriptionOn,  &m_CodeDescriptionMaxLength,              &m_CodeObjectTypeOn,
          &m_AttrMaxCount,       &m_AttrNameLength,  &m_AttrType,         &m_AttrTypeOn,
          &m_AttrValueType,      &m_AttrValueTypeOn, &m_AttrValueRegion,  &m_AttrValueRegionOn,
          &m_AttrDefValueLength, &m_AttrDefValueOn,  &m_AttrNameEditOn};
}

std::string CKDRDefaultValues::pathText() const {
  if (iniFilePath_.empty()) return std::string("HKEY_LOCAL_MACHINE\\") + SHARED_KEY + "\\Path";
  // As every other box names a file: its drive path, a GBK twin marked.
  return platform::text::utf8ToGbk(platform::fs::shownPathMarked(iniFilePath_));
}

const std::string& CKDRDefaultValues::GetIniFilePath() const {
  std::error_code error;
  // With the error argument a failed check counts as false instead of throwing a filesystem error,
  // so an unreachable path ends in kind 6 just like a missing file or a directory.
  if (iniFilePath_.empty() || !std::filesystem::is_regular_file(iniFilePath_, error))
    throw CCLTemplateException(6, pathText(), {}, {}, {});
  return iniFilePath_;
}

void CKDRDefaultValues::GetPrivateTemplateString(const std::string& section, const std::string& key,
                                                 const std::string& defaultValue, std::string& value) const {
  // The profile reader hands back the whole value, so no buffer has to grow here.
  value = Reading()->getString(section, key, defaultValue);
}

int CKDRDefaultValues::GetPrivateTemplateInt(const std::string& section, const std::string& key,
                                             int defaultValue) const {
  return Reading()->getInt(section, key, defaultValue);
}

// A reading made here is not stored, so outside a template read each lookup checks and reads the
// file again and sees its present content.
std::shared_ptr<const platform::profile::ProfileReading> CKDRDefaultValues::Reading() const {
  if (auto reading = reading_.lock()) return reading;
  return std::make_shared<const platform::profile::ProfileReading>(GetIniFilePath());
}

// The caller has to hold the returned pointer for as long as the reading is to be shared, since
// reading_ expires with its last owner. A nested call gets the outer call's reading back.
std::shared_ptr<const platform::profile::ProfileReading> CKDRDefaultValues::ReadFileOnce() {
  auto reading = Reading();
  reading_ = reading;
  return reading;
}

// Returns true or throws: kind 2 for a wrong type, 3 for an empty company or creation entry, 1 for
// a version other than 1. A missing version reads as 0 and is refused as well.
bool CKDRDefaultValues::CheckHeader() const {
  std::string type;
  GetPrivateTemplateString(FILE_HEADER, FILE_TYPE, {}, type);
  if (type.empty() || !platform::text::equalsNoCase(type, FILE_TYPE_VALUE))
    throw CCLTemplateException(2, pathText(), {}, {}, {});
  std::string text;
  GetPrivateTemplateString(FILE_HEADER, FILE_COMPANY, {}, text);
  if (text.empty()) throw CCLTemplateException(3, pathText(), {}, {}, {});
  GetPrivateTemplateString(FILE_HEADER, FILE_CREATED, {}, text);
  if (text.empty()) throw CCLTemplateException(3, pathText(), {}, {}, {});
  const int version = GetPrivateTemplateInt(FILE_HEADER, FILE_VERSION, 0);
  if (version != kSupportedVersion) throw CCLTemplateException(1, std::to_string(version), "1.xx", {}, {});
  return true;
}

void CKDRDefaultValues::GetCLTemplate(std::uint16_t id, std::string& name) const {
  GetPrivateTemplateString(TEMPLATE_ID_SECTION, std::to_string(id), {}, name);
}

// Gives 0, the value of NO_TEMPLATE, when the template's section has no ID entry.
std::uint16_t CKDRDefaultValues::GetCLTemplateID(const std::string& name) const {
  return static_cast<std::uint16_t>(GetPrivateTemplateInt(name, ID_KEY, 0));
}

void CKDRDefaultValues::SetCurrTemplateID(std::uint16_t id) {
  currTemplateID_ = id;
  GetCLTemplate(id, clTemplateName_);
}

std::uint16_t CKDRDefaultValues::SelectTemplate() {
  const auto reading = ReadFileOnce();
  // Comes before the name lookup, so that a file of another type is reported as such and not as a
  // bad template id.
  CheckHeader();
  return ReadTemplate(GetCLTemplateID(platform::text::utf8ToGbk(kDefaultTemplateUtf8)));
}

std::uint16_t CKDRDefaultValues::ReadTemplate(std::uint16_t id) {
  // Joins the reading SelectTemplate holds, or starts one when called directly; it must live until
  // the last key is read.
  const auto reading = ReadFileOnce();
  std::string name;
  GetCLTemplate(id, name);
  // Number and name must lead to each other: if 7 gives a name whose section says ID 8, kind 5 is
  // thrown before the current template or a key has changed.
  if (GetCLTemplateID(name) != id) throw CCLTemplateException(5, pathText(), {}, {}, {});
  CheckHeader();
  SetCurrTemplateID(id);
  const std::string& file = GetIniFilePath();
  for (CKDRTemplateKey* key : keysInReadOrder()) key->Read(name, file, *this);
  m_AttrDefNameList.Read(name, file, *this);
  // Comes last because it compares the names with limits and switches that the loop above has just
  // read.
  ValidateDefaultNames();
  return id;
}

void CKDRDefaultValues::ValidateDefaultNames() const {
  std::vector<std::string> names;
  const int count = m_AttrDefNameList.GetList(names);
  const auto refuse = [this] { throw CCLTemplateException(4, pathText(), {}, {}, {}); };
  if (count > 0 && m_AttrNameEditOn.GetValue() == 1) refuse();
  if (count > m_AttrMaxCount.GetValue()) refuse();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The size is in bytes: with a limit of 30, a name of 15 double-byte characters just fits and
    // one of 31 bytes is refused.
    if (names[i].size() > static_cast<std::size_t>(m_AttrNameLength.GetValue())) refuse();
    // Comparing only with earlier names tests each pair once; "Height" and "HEIGHT" count as
    // duplicates.
    for (std::size_t j = 0; j < i; ++j)
      if (platform::text::equalsNoCase(names[i], names[j])) refuse();
  }
}

std::string CKDRDefaultValues::GetValueListNoneIntMinMax() const {
  return std::to_string(minAttrValueInt_) + kdr::STR_VALUE_SEPARATOR + std::to_string(maxAttrValueInt_);
}

std::string CKDRDefaultValues::GetValueListNoneRealMinMax() const {
  std::string minimum = platform::text::crtGcvt(minAttrValueReal_, 15);
  if (minimum.find('.') == std::string::npos) minimum += ".";
  // The point counts towards the decimals: for "-2147483648." it is at position 11 and the size is
  // 12, so 4 + 11 - 12 adds three zeros. A text already long enough gets none, and the maximum is
  // not padded.
  const long zeros = static_cast<long>(valueListNoneRealDecimals_) + static_cast<long>(minimum.find('.')) -
                     static_cast<long>(minimum.size());
  if (zeros > 0) minimum.append(static_cast<std::size_t>(zeros), '0');
  return minimum + kdr::STR_VALUE_SEPARATOR + platform::text::crtGcvt(maxAttrValueReal_, 15);
}
