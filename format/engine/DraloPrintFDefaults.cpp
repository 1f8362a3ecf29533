/*
 * Moves the output defaults of strings, integers, floating-point values and characters between the
 * profile and their members. The base class handles alignment and length, and each type except
 * characters adds keys of its own. Loading reads the base entries first and the type's own entries
 * after them; saving checks the ranges and then writes both groups in one batch. The boolean
 * results come from the validity state kept by the common base.
 */
#include "format/engine/DraloPrintFDefaults.h"

#include "format/engine/FormatFileKeys.h"
#include "format/engine/Utility.h"

namespace format {

using namespace keys;

CDraloPrintFDefaultBase::CDraloPrintFDefaultBase(CIniFile& ini, std::string section)
    : m_ini(ini), m_csSection(std::move(section)) {}

bool CDraloPrintFDefaultBase::Load() {
  CFTBase::Load();
  // Called by its own name because ReadEntries in the derived classes covers only their additional
  // keys.
  return ReadBaseEntries();
}

bool CDraloPrintFDefaultBase::Save() { return SaveWith(nullptr); }

// The range check comes first, so a value out of range keeps the whole batch from being written.
// ownEntries adds a derived class's keys after the base keys and may be empty. The results of the
// write methods are dropped inside the batch; IsValid decides at the end.
bool CDraloPrintFDefaultBase::SaveWith(const std::function<void()>& ownEntries) {
  CFTBase::Save();
  if (CheckWritableValues())
    WriteEntriesAtOnce([&] {
      WriteBaseEntries();
      if (ownEntries) ownEntries();
    });
  ReportSaveError();
  return IsValid();
}

// Only the alignment is checked, since the length is read without a range too.
bool CDraloPrintFDefaultBase::CheckWritableValues() {
  return CheckWritableRange(m_csSection, kPrintFAlign, m_nAlign, 0, 1);
}

bool CDraloPrintFDefaultBase::ReadEntries() { return ReadBaseEntries(); }
bool CDraloPrintFDefaultBase::WriteEntries() { return WriteBaseEntries(); }

bool CDraloPrintFDefaultBase::ReadBaseEntries() {
  CFTBase::ReadEntries();
  // The range 0 to 1 is the one CheckWritableValues applies before saving. The two must stay in
  // step, or a saved value could fall outside the range used for loading.
  m_nAlign = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFAlign, true, 0, 1, false, 0);
  m_nLength = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFLength, false, 0, 0, false, 0);
  ReportError();
  return IsValid();
}

bool CDraloPrintFDefaultBase::WriteBaseEntries() {
  CFTBase::WriteEntries();
  WriteInteger(kPrintFAlign, m_nAlign);
  WriteInteger(kPrintFLength, m_nLength);
  ReportError();
  return IsValid();
}

void CDraloPrintFDefaultBase::WriteInteger(const char* key, int value) {
  WriteEntry(m_csSection, key, CUtility::IntToString(value, 0));
}

// Output defaults for strings

CDraloPrintFDefStrings::CDraloPrintFDefStrings(CIniFile& ini) : CDraloPrintFDefaultBase(ini, kPrintFStringSection) {}

// When the base entries fail, the type's own entries are not read and their members keep their
// previous values.
bool CDraloPrintFDefStrings::Load() { return CDraloPrintFDefaultBase::Load() && ReadEntries(); }
bool CDraloPrintFDefStrings::Save() { return SaveWith([this] { WriteEntries(); }); }

bool CDraloPrintFDefStrings::ReadEntries() {
  CFTBase::ReadEntries();
  m_nPrecision = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFPrecision, false, 0, 0, false, 0);
  // 0 is the value that turns zero padding on: CDraloEditVar writes the 0 flag for it and no flag
  // for 1.
  m_nFillCharacter = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFFillCharacter, true, 0, 1, false, 0);
  ReportError();
  return IsValid();
}

bool CDraloPrintFDefStrings::WriteEntries() {
  CFTBase::WriteEntries();
  WriteInteger(kPrintFPrecision, m_nPrecision);
  WriteInteger(kPrintFFillCharacter, m_nFillCharacter);
  ReportError();
  return IsValid();
}

bool CDraloPrintFDefStrings::CheckWritableValues() {
  // The single & evaluates both operands, so a bad alignment does not keep the fill character from
  // being checked; && would stop at the first failure.
  return CDraloPrintFDefaultBase::CheckWritableValues() &
         CheckWritableRange(m_csSection, kPrintFFillCharacter, m_nFillCharacter, 0, 1);
}

// Output defaults for integers

CDraloPrintFDefInteger::CDraloPrintFDefInteger(CIniFile& ini) : CDraloPrintFDefaultBase(ini, kPrintFIntegerSection) {}

bool CDraloPrintFDefInteger::Load() { return CDraloPrintFDefaultBase::Load() && ReadEntries(); }
bool CDraloPrintFDefInteger::Save() { return SaveWith([this] { WriteEntries(); }); }

bool CDraloPrintFDefInteger::ReadEntries() {
  CFTBase::ReadEntries();
  m_nFillCharacter = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFFillCharacter, true, 0, 1, false, 0);
  m_nSign = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFSign, true, 0, 1, false, 0);
  // The base has three values, 0 to 2, unlike the two-valued settings above it. CDraloEditVar does
  // not take it over into its own settings.
  m_nBase = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFBase, true, 0, 2, false, 0);
  ReportError();
  return IsValid();
}

bool CDraloPrintFDefInteger::WriteEntries() {
  CFTBase::WriteEntries();
  WriteInteger(kPrintFFillCharacter, m_nFillCharacter);
  WriteInteger(kPrintFSign, m_nSign);
  WriteInteger(kPrintFBase, m_nBase);
  ReportError();
  return IsValid();
}

// As for strings, every check runs whatever the earlier ones gave. A new key with a range needs a
// line here as well as in ReadEntries and WriteEntries.
bool CDraloPrintFDefInteger::CheckWritableValues() {
  return CDraloPrintFDefaultBase::CheckWritableValues() &
         CheckWritableRange(m_csSection, kPrintFFillCharacter, m_nFillCharacter, 0, 1) &
         CheckWritableRange(m_csSection, kPrintFSign, m_nSign, 0, 1) &
         CheckWritableRange(m_csSection, kPrintFBase, m_nBase, 0, 2);
}

// Output defaults for floating-point values: read and written in an order of their own.

CDraloPrintFDefFloat::CDraloPrintFDefFloat(CIniFile& ini) : CDraloPrintFDefaultBase(ini, kPrintFFloatSection) {}

bool CDraloPrintFDefFloat::Load() { return CDraloPrintFDefaultBase::Load() && ReadEntries(); }
bool CDraloPrintFDefFloat::Save() { return SaveWith([this] { WriteEntries(); }); }

bool CDraloPrintFDefFloat::ReadEntries() {
  CFTBase::ReadEntries();
  m_nPrecision = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFPrecision, false, 0, 0, false, 0);
  m_nFillCharacter = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFFillCharacter, true, 0, 1, false, 0);
  m_nSign = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFSign, true, 0, 1, false, 0);
  // CDraloEditVar turns 1 into the letter e, 2 into E and 0 into f.
  m_nRepresentation =
      GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFRepresentation, true, 0, 2, false, 0);
  // 1 makes CDraloEditVar write the # flag.
  m_nAlternateFormat =
      GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kPrintFAlternateFormat, true, 0, 1, false, 0);
  ReportError();
  return IsValid();
}

bool CDraloPrintFDefFloat::WriteEntries() {
  CFTBase::WriteEntries();
  WriteInteger(kPrintFPrecision, m_nPrecision);
  WriteInteger(kPrintFFillCharacter, m_nFillCharacter);
  WriteInteger(kPrintFSign, m_nSign);
  WriteInteger(kPrintFRepresentation, m_nRepresentation);
  WriteInteger(kPrintFAlternateFormat, m_nAlternateFormat);
  ReportError();
  return IsValid();
}

// Precision is not checked, matching its reading without a range. A negative one makes
// CDraloEditVar leave the precision out of the specification.
bool CDraloPrintFDefFloat::CheckWritableValues() {
  return CDraloPrintFDefaultBase::CheckWritableValues() &
         CheckWritableRange(m_csSection, kPrintFFillCharacter, m_nFillCharacter, 0, 1) &
         CheckWritableRange(m_csSection, kPrintFSign, m_nSign, 0, 1) &
         CheckWritableRange(m_csSection, kPrintFRepresentation, m_nRepresentation, 0, 2) &
         CheckWritableRange(m_csSection, kPrintFAlternateFormat, m_nAlternateFormat, 0, 1);
}

// Output defaults for characters: the base keys only.

CDraloPrintFDefChar::CDraloPrintFDefChar(CIniFile& ini) : CDraloPrintFDefaultBase(ini, kPrintFCharacterSection) {}

}  // namespace format
