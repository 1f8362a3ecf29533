/*
 * Loads, range-checks and saves the input conversion defaults, which sit in one profile section
 * per data type. The base class handles the two common keys; the integer and float classes then
 * run a pass for their own key, and only if the base succeeded. The base works through its
 * non-virtual ReadBaseEntries and WriteBaseEntries, so a derived override cannot replace the
 * common keys. Every pass empties the error text first, so its result speaks for its own keys
 * alone.
 */
#include "format/engine/DraloScanFDefaults.h"

#include "format/engine/FormatFileKeys.h"
#include "format/engine/Utility.h"

namespace format {

using namespace keys;

namespace {
constexpr int kNoWidth = -1;
}

CDraloScanFDefaultBase::CDraloScanFDefaultBase(CIniFile& ini, std::string section)
    : m_ini(ini), m_csSection(std::move(section)) {}

bool CDraloScanFDefaultBase::Load() {
  CFTBase::Load();
  return ReadBaseEntries();
}

bool CDraloScanFDefaultBase::Save() {
  CFTBase::Save();
  // The check comes before any key is written, and the virtual call takes in a derived class's key
  // too: a float object with representation 3 is refused before its common keys reach the file.
  if (!CheckWritableValues()) {
    ReportError();
    return false;
  }
  return WriteBaseEntries();
}

bool CDraloScanFDefaultBase::CheckWritableValues() {
  bool writable = CheckWritableRange(m_csSection, kScanFSubpressAssignment, m_nSubpressAssignment, 0, 1);
  // The value -1 is skipped here because CheckWritableRange knows no exception value. The call
  // stands left of && so that it still leaves its note when the assignment flag has already
  // failed.
  if (m_nLength != kNoWidth) writable = CheckWritableRange(m_csSection, kScanFLength, m_nLength, 1, 20) && writable;
  return writable;
}

bool CDraloScanFDefaultBase::ReadEntries() { return ReadBaseEntries(); }
bool CDraloScanFDefaultBase::WriteEntries() { return WriteBaseEntries(); }

bool CDraloScanFDefaultBase::ReadBaseEntries() {
  CFTBase::ReadEntries();
  m_nSubpressAssignment =
      GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kScanFSubpressAssignment, true, 0, 1, false, 0);
  // The exception lets -1 through beside 1..20, while 0 leaves a note.
  m_nLength = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kScanFLength, true, 1, 20, true, kNoWidth);
  ReportError();
  return IsValid();
}

bool CDraloScanFDefaultBase::WriteBaseEntries() {
  CFTBase::WriteEntries();
  WriteEntry(m_csSection, kScanFSubpressAssignment, CUtility::IntToString(m_nSubpressAssignment, 0));
  WriteEntry(m_csSection, kScanFLength, CUtility::IntToString(m_nLength, 0));
  ReportError();
  return IsValid();
}

CDraloScanFDefStrings::CDraloScanFDefStrings(CIniFile& ini) : CDraloScanFDefaultBase(ini, kScanFStringSection) {}

CDraloScanFDefInteger::CDraloScanFDefInteger(CIniFile& ini) : CDraloScanFDefaultBase(ini, kScanFIntegerSection) {}

bool CDraloScanFDefInteger::Load() { return CDraloScanFDefaultBase::Load() && ReadEntries(); }

bool CDraloScanFDefInteger::ReadEntries() {
  CFTBase::ReadEntries();
  // With the range test off, the zeros limit nothing and any number is taken, but a missing key
  // still leaves a note and fails the load.
  m_nBase = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kScanFBase, false, 0, 0, false, 0);
  ReportError();
  return IsValid();
}

CDraloScanFDefFloat::CDraloScanFDefFloat(CIniFile& ini) : CDraloScanFDefaultBase(ini, kScanFFloatSection) {}

bool CDraloScanFDefFloat::Load() { return CDraloScanFDefaultBase::Load() && ReadEntries(); }
bool CDraloScanFDefFloat::Save() { return CDraloScanFDefaultBase::Save() && WriteEntries(); }

bool CDraloScanFDefFloat::ReadEntries() {
  CFTBase::ReadEntries();
  m_nRepresentation = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kScanFRepresentation, true, 0, 2, false, 0);
  ReportError();
  return IsValid();
}

bool CDraloScanFDefFloat::WriteEntries() {
  CFTBase::WriteEntries();
  WriteEntry(m_csSection, kScanFRepresentation, CUtility::IntToString(m_nRepresentation, 0));
  ReportError();
  return IsValid();
}

bool CDraloScanFDefFloat::CheckWritableValues() {
  // The single & evaluates both sides, so a bad common value does not hide the note for a bad
  // representation; && would stop after the first failure.
  return CDraloScanFDefaultBase::CheckWritableValues() &
         CheckWritableRange(m_csSection, kScanFRepresentation, m_nRepresentation, 0, 2);
}

CDraloScanFDefChar::CDraloScanFDefChar(CIniFile& ini) : CDraloScanFDefaultBase(ini, kScanFCharacterSection) {}

}  // namespace format
