/*
 * Converts between a stored conversion specification with its nine-digit code and the separate
 * settings the editor changes. The reading constructor uses up one code and one specification per
 * call, so the variables of a string are built from left to right with the same text and codes. It
 * loads the profile's defaults for the value type first and then overwrites them with what the
 * specification says. Both parsers finish by rebuilding the specification and comparing it with
 * the original, so parsing and BuildConversionSpec have to change together.
 */
#include "format/engine/DraloEditVar.h"

#include "format/engine/DraloProfDefault.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FTPoolVariable.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/Utility.h"

#include <algorithm>
#include <array>

namespace format {

const char* const CDraloEditVar::s_strFlagMinus = "-";
const char* const CDraloEditVar::s_strFlagZero = "0";
const char* const CDraloEditVar::s_strFlagHash = "#";
const char* const CDraloEditVar::s_strFlagPlus = "+";
const char* const CDraloEditVar::s_strFlagStar = "*";

namespace {

enum DataType { kNoData = 0, kInteger = 1, kFloat = 2, kString = 3, kCharacter = 4 };

constexpr int kAngleUnit12 = 12;
// Widths and precisions with more digits than this are not canonical.
constexpr std::size_t kMaxNumberDigits = 6;
// The precision of a floating-point or string specification written without one.
constexpr int kNoPrecision = -1;
// What may stand between the percent sign and the conversion letters of an output specification.
constexpr const char* kFlagsAndWidth = "%#+-0123456789";

int DataTypeOf(int poolType) {
  if (poolType >= 1 && poolType <= 7) return kInteger;
  if (poolType >= 8 && poolType <= 10) return kFloat;
  if (poolType == 11) return kString;
  if (poolType == 12) return kCharacter;
  return kNoData;
}

// Digits of a code text as a number; the text is short enough not to overflow.
int DigitsValue(const std::string& text) { return static_cast<int>(CUtility::StringToLong(text)); }

// Refuses an empty or overlong text and then leaves value as it was. Six digits at most keep the
// result well inside an int.
bool ReadNumber(const std::string& digits, int& value) {
  if (digits.empty() || digits.size() > kMaxNumberDigits) return false;
  value = DigitsValue(digits);
  return true;
}

}  // namespace

bool TakesAngleUnit12(int code) {
  static constexpr std::array<int, 12> kCodes{21, 22, 24, 609, 631, 632, 633, 634, 655, 658, 901, 953};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

// Measures each run of percent signs: an even run is literal, and in an odd run the last sign
// opens a specification. In "50%% %5.1f" the run of two is skipped, then start becomes 5 and end
// 9. A percent sign at the very end of the text finds nothing.
bool FindConversionSpec(const std::string& text, std::size_t& start, std::size_t& end) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      ++run;
      continue;
    }
    if (run % 2 == 1) {
      start = i - 1;
      // The length letters h and l are not in the set, so "%ld" ends at its d and "%lf" at its f.
      end = text.find_first_of("feEsudc", start);
      return end != std::string::npos;
    }
    run = 0;
  }
  return false;
}

CDraloEditVar::CDraloEditVar(const CFormatTemplateManager& templates, const CDraloProfile& profile,
                             std::string& text, std::string& codes, bool* ok, bool isExport)
    : m_bExport(isExport), m_flags(*profile.GetFlags()) {
  bool parsed = true;
  const std::string code = codes.substr(0, kCodeLength);
  // The code is taken off before anything can fail, so codes moves on to the next variable even
  // when this one is unknown; text is unchanged in that case.
  codes.erase(0, code.size());
  // The last three digits are the variable code: "012108021" gives 21. The unit kind and value
  // type inside the code are not read, since the pool variable supplies both.
  m_nCode = static_cast<int>(CUtility::StringToLong(code) % 1000);
  m_pPoolVariable = templates.FindPoolVariable(m_nCode);
  m_pDefaults = profile.GetDefaultSettings();
  if (!m_pPoolVariable) {
    if (ok) *ok = false;
    return;
  }
  const char flagDigit = code.empty() ? '0' : code[0];
  // A missing or non-digit first character counts as no flags.
  m_flags.SetFromByte(static_cast<std::uint8_t>(flagDigit >= '0' && flagDigit <= '9' ? flagDigit - '0' : 0));
  m_nUnitCode = code.size() > 1 ? DigitsValue(code.substr(1, 2)) : 0;
  if (m_nUnitCode == 0 && TakesAngleUnit12(m_nCode)) m_nUnitCode = kAngleUnit12;
  // Must precede the parsing: it sets m_nDataType, which the parsers branch on, and the settings
  // they leave alone.
  SetDataType(m_pPoolVariable->GetType());

  std::size_t start = 0, end = 0;
  if (!FindConversionSpec(text, start, end)) {
    if (ok) *ok = false;
    return;
  }
  const std::string found = text.substr(start, end - start + 1);
  parsed = m_bExport ? ParsePrintfSpec(found) : ParseScanfSpec(found);
  // The name goes in even when the parse failed. With the specification gone from the text, the
  // next constructor call finds the one after it.
  text = text.substr(0, start) + '\x01' + GetName() + '\x02' + text.substr(end + 1);
  if (ok) *ok = parsed;
}

CDraloEditVar::CDraloEditVar(const CFormatTemplateManager& templates, const CDraloProfile& profile, int code,
                             bool isExport)
    : m_nCode(code), m_bExport(isExport), m_flags(*profile.GetFlags()) {
  m_pPoolVariable = templates.FindPoolVariable(code);
  m_pDefaults = profile.GetDefaultSettings();
  m_nUnitCode = TakesAngleUnit12(code) ? kAngleUnit12 : 0;
  SetDataType(PoolType());
}

// Without a pool variable the type is 0, which DataTypeOf maps to kNoData.
int CDraloEditVar::PoolType() const { return m_pPoolVariable ? m_pPoolVariable->GetType() : 0; }

std::string CDraloEditVar::GetName() const { return m_pPoolVariable ? m_pPoolVariable->GetName() : std::string(); }

// Resets every setting before loading the defaults, so a setting the type does not use stays at
// -1, or at 0 for length and precision. m_bExport must already be set, because it chooses between
// output and input defaults; without a defaults object only the reset happens.
void CDraloEditVar::SetDataType(int type) {
  m_nAlign = m_nRepresentation = m_nSign = m_nFillCharacter = m_nAlternateFormat = m_nSuppressAssignment = -1;
  m_nLength = 0;
  m_nPrecision = 0;
  m_nDataType = DataTypeOf(type);
  if (!m_pDefaults) return;
  const CDraloProfDefault& d = *m_pDefaults;
  if (m_bExport) {
    switch (m_nDataType) {
      case kInteger:
        m_nAlign = d.m_printFInteger.m_nAlign;
        m_nLength = d.m_printFInteger.m_nLength;
        m_nSign = d.m_printFInteger.m_nSign;
        m_nFillCharacter = d.m_printFInteger.m_nFillCharacter;
        break;
      case kFloat:
        m_nAlign = d.m_printFFloat.m_nAlign;
        m_nLength = d.m_printFFloat.m_nLength;
        m_nPrecision = d.m_printFFloat.m_nPrecision;
        m_nFillCharacter = d.m_printFFloat.m_nFillCharacter;
        m_nSign = d.m_printFFloat.m_nSign;
        m_nRepresentation = d.m_printFFloat.m_nRepresentation;
        m_nAlternateFormat = d.m_printFFloat.m_nAlternateFormat;
        break;
      case kString:
        m_nAlign = d.m_printFStrings.m_nAlign;
        m_nLength = d.m_printFStrings.m_nLength;
        m_nPrecision = d.m_printFStrings.m_nPrecision;
        m_nFillCharacter = d.m_printFStrings.m_nFillCharacter;
        break;
      case kCharacter:
        m_nAlign = d.m_printFChar.m_nAlign;
        m_nLength = d.m_printFChar.m_nLength;
        break;
      default: break;
    }
    return;
  }
  switch (m_nDataType) {
    case kInteger:
      m_nSuppressAssignment = d.m_scanFInteger.m_nSubpressAssignment;
      m_nLength = d.m_scanFInteger.m_nLength;
      break;
    case kFloat:
      m_nSuppressAssignment = d.m_scanFFloat.m_nSubpressAssignment;
      m_nLength = d.m_scanFFloat.m_nLength;
      m_nRepresentation = d.m_scanFFloat.m_nRepresentation;
      break;
    case kString:
      m_nSuppressAssignment = d.m_scanFStrings.m_nSubpressAssignment;
      m_nLength = d.m_scanFStrings.m_nLength;
      break;
    case kCharacter:
      m_nSuppressAssignment = d.m_scanFChar.m_nSubpressAssignment;
      m_nLength = d.m_scanFChar.m_nLength;
      break;
    default: break;
  }
}

// The representation chooses the letter only for pool types 8 and 10; type 9 is written as lf
// whatever m_nRepresentation holds.
std::string CDraloEditVar::ConversionLetters() const {
  const int type = PoolType();
  const char* floatLetter = m_nRepresentation == 1 ? "e" : (m_nRepresentation == 2 ? "E" : "f");
  if (m_bExport) {
    // Integers are output with the floating-point letter; BuildConversionSpec adds the precision 0
    // that suppresses the decimals, as in "%5.0f".
    if (type >= 1 && type <= 7) return "f";
    if (type == 8 || type == 10) return floatLetter;
    if (type == 9) return "lf";
    if (type == 11 || type == 12) return "s";
    return {};
  }
  // Indexed by pool type, with an unused entry for 0. ParseScanfSpec has its own list of the types
  // with two letters, which must match this table.
  static constexpr const char* kInputLetters[] = {"", "hu", "hd", "u", "d", "lu", "ld", "ld"};
  if (type >= 1 && type <= 7) return kInputLetters[type];
  if (type == 8 || type == 10) return floatLetter;
  if (type == 9) return "lf";
  if (type == 11) return "s";
  if (type == 12) return "c";
  return {};
}

// The order of the flags is fixed, because the parsers accept only text identical to this result.
// A type 8 output with sign 1, fill character 0, length 8, precision 3 and the remaining settings
// 0 gives "%+08.3f".
std::string CDraloEditVar::BuildConversionSpec() const {
  if (m_nDataType == kNoData) return {};
  std::string written = "%";
  std::string precision;
  if (!m_bExport) {
    if (m_nSuppressAssignment == 1) written += s_strFlagStar;
  } else {
    switch (m_nDataType) {
      case kInteger:
        if (m_nSign == 1) written += s_strFlagPlus;
        if (m_nAlign == 1) written += s_strFlagMinus;
        if (m_nFillCharacter == 0) written += s_strFlagZero;
        precision = "0";
        break;
      case kFloat:
        if (m_nAlternateFormat == 1) written += s_strFlagHash;
        if (m_nSign == 1) written += s_strFlagPlus;
        if (m_nAlign == 1) written += s_strFlagMinus;
        if (m_nFillCharacter == 0) written += s_strFlagZero;
        // A negative precision writes no point at all, while 0 writes ".0".
        if (m_nPrecision >= 0) precision = CUtility::IntToString(m_nPrecision, 0);
        break;
      case kString:
        if (m_nAlign == 1) written += s_strFlagMinus;
        if (m_nFillCharacter == 0) written += s_strFlagZero;
        if (m_nPrecision >= 0) precision = CUtility::IntToString(m_nPrecision, 0);
        break;
      default:  // character
        if (m_nAlign == 1) written += s_strFlagMinus;
        // Characters are output with the letter s, so the precision 1 limits them to a single
        // character.
        precision = "1";
        break;
    }
  }
  // Both 0 and -1 mean that no width is written.
  if (m_nLength > 0) written += CUtility::IntToString(m_nLength, 0);
  if (!precision.empty()) written += "." + precision;
  return written + ConversionLetters();
}

// Each part is checked against its digit count before it is joined. Flags 1, unit 12, unit kind 1,
// type 8 and code 21 give "112108021".
std::string CDraloEditVar::BuildVariableCode() const {
  const int flags = m_flags.ToByte();
  const int unitType = m_pPoolVariable ? m_pPoolVariable->GetUnitType() : 0;
  const int type = PoolType();
  if (flags > 9 || m_nUnitCode < 0 || m_nUnitCode > 99 || unitType < 0 || unitType > 9 || type < 0 || type > 99 ||
      m_nCode < 0 || m_nCode > 999)
    return {};
  std::string code = CUtility::IntToString(flags, 0) + CUtility::IntToString(m_nUnitCode, 2) +
                     CUtility::IntToString(unitType, 0) + CUtility::IntToString(type, 2) +
                     CUtility::IntToString(m_nCode, 3);
  return code.size() == kCodeLength ? code : std::string();
}

// Splits the specification at the point, or at the conversion letters when there is none.
// "%+08.3f" has the head "%+08", whose trailing digits "08" give fill character 0 and length 8;
// the plus gives sign 1, and the tail "3f" gives precision 3 and representation 0.
bool CDraloEditVar::ParsePrintfSpec(const std::string& written) {
  if (written.size() < 2) return false;
  // From here the settings take the values that an absent flag or width stands for, so that
  // profile defaults do not pass for something written in the text.
  m_nAlign = 0;
  m_nLength = -1;
  if (m_nDataType == kInteger) {
    m_nSign = 0;
    m_nFillCharacter = 1;
  } else if (m_nDataType == kFloat) {
    m_nFillCharacter = 1;
    m_nSign = 0;
    m_nAlternateFormat = 0;
  } else if (m_nDataType == kString) {
    m_nFillCharacter = 1;
  }
  // A negative precision means none: the canonical form of such a floating-point or string
  // specification has no point, and reading it must give back the settings it was built from.
  std::size_t point = written.find('.');
  const bool hasPoint = point != std::string::npos;
  if (!hasPoint && (m_nDataType == kFloat || m_nDataType == kString)) {
    m_nPrecision = kNoPrecision;
    point = written.find_first_not_of(kFlagsAndWidth);
  }
  // Integer and character specifications are built with a point, so one without it is refused
  // here.
  if (point == std::string::npos || point == 0) return false;

  std::string head = written.substr(0, point);
  std::string width = CUtility::TrailingDigits(head);
  head.erase(head.size() - width.size());
  // The first zero is the fill flag, not part of the width. A second one survives into the width
  // but is lost in the rebuilt text, so "%008.2f" is refused.
  if (!width.empty() && width[0] == '0') {
    m_nFillCharacter = 0;
    width.erase(0, 1);
  }
  if (!width.empty() && !ReadNumber(width, m_nLength)) return false;
  if (head.find('#') != std::string::npos) m_nAlternateFormat = 1;
  if (head.find('+') != std::string::npos) m_nSign = 1;
  if (head.find('-') != std::string::npos) m_nAlign = 1;

  std::string tail = written.substr(hasPoint ? point + 1 : point);
  const std::string precision = CUtility::LeadingDigits(tail);
  if (!precision.empty()) {
    if (!ReadNumber(precision, m_nPrecision)) return false;
    tail.erase(0, precision.size());
  }
  if (m_nDataType == kFloat) {
    if (tail == "e") m_nRepresentation = 1;
    else if (tail == "E") m_nRepresentation = 2;
    else if (tail == "f") m_nRepresentation = 0;
  }
  // Catches what the steps above pass over: flags out of order or repeated, foreign letters and a
  // point without digits. "%-+8.2f" fails because it is rebuilt as "%+-8.2f". The settings read so
  // far stay in the object after a refusal.
  if (BuildConversionSpec() != written) return false;
  return (m_nLength == -1 || m_nLength > 0) && (m_nPrecision >= 0 || m_nPrecision == kNoPrecision);
}

// Works from the end: the conversion letters come off first, then the width, then the star. For
// pool type 1, "%*5hu" leaves "%*5", which gives length 5 and suppressed assignment.
bool CDraloEditVar::ParseScanfSpec(const std::string& written) {
  if (written.size() <= 1) return false;
  const int type = PoolType();
  // The number of letters follows from the pool type, not from the text; a specification with the
  // letters of another type is refused by the comparison with the rebuilt text.
  const bool twoLetters = type == 1 || type == 2 || type == 5 || type == 6 || type == 7 || type == 9;
  const std::size_t conversionLength = twoLetters ? 2 : 1;
  m_nLength = -1;
  m_nSuppressAssignment = 0;
  if (written.size() < conversionLength) return false;
  std::string head = written.substr(0, written.size() - conversionLength);
  const std::string width = CUtility::TrailingDigits(head);
  if (!width.empty()) {
    if (!ReadNumber(width, m_nLength)) return false;
    head.erase(head.size() - width.size());
  }
  if (head.find('*') != std::string::npos) m_nSuppressAssignment = 1;
  if (m_nDataType == kFloat) {
    const char last = written.back();
    if (last == 'e') m_nRepresentation = 1;
    else if (last == 'E') m_nRepresentation = 2;
    else if (last == 'f') m_nRepresentation = 0;
  }
  if (BuildConversionSpec() != written) return false;
  // A width above the maximum survives the rebuilding, so it needs its own test: "%20d" passes for
  // pool type 4 and "%21d" does not.
  return m_nLength == -1 || (m_nLength >= 1 && m_nLength <= kMaxInputWidth);
}

}  // namespace format
