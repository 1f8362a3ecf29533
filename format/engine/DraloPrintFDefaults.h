#pragma once
// The output (printf-like) conversion defaults of Dralo.ini, one object per data type:
// where a new output variable's conversion specification starts from. The base reads
// "Align" and "Length"; each derived class adds the keys of its data type.

#include <functional>
#include <string>

#include "format/engine/FTBase.h"

namespace format {

class CDraloPrintFDefaultBase : public CFTBase {
 public:
  explicit CDraloPrintFDefaultBase(CIniFile& ini, std::string section = std::string());

  // Reads "Align" and "Length"; classes with keys of their own then read those.
  bool Load() override;
  // Writes "Align" and "Length"; classes with keys of their own then write those, all in
  // one step. Nothing is written when a value lies outside the range the next start reads
  // it with, or when the file cannot be written.
  bool Save() override;
  bool ReadEntries() override;
  bool WriteEntries() override;

  const std::string& GetSection() const { return m_csSection; }

  int m_nAlign = 0;   // 0 right-justified, 1 left-justified
  int m_nLength = 0;  // field width; 0 or less: none

 protected:
  bool ReadBaseEntries();
  bool WriteBaseEntries();
  // Save with the keys ownEntries writes after the base's.
  bool SaveWith(const std::function<void()>& ownEntries);
  void WriteInteger(const char* key, int value);
  // Leaves a note for every value that would not read back; false when there is one.
  virtual bool CheckWritableValues();

  CIniFile& m_ini;
  std::string m_csSection;
};

class CDraloPrintFDefStrings : public CDraloPrintFDefaultBase {
 public:
  explicit CDraloPrintFDefStrings(CIniFile& ini);
  bool Load() override;
  bool Save() override;
  bool ReadEntries() override;
  bool WriteEntries() override;

  int m_nPrecision = 0;      // most characters written; negative: none
  int m_nFillCharacter = 0;  // 0 zeros, 1 blanks

 protected:
  bool CheckWritableValues() override;
};

class CDraloPrintFDefInteger : public CDraloPrintFDefaultBase {
 public:
  explicit CDraloPrintFDefInteger(CIniFile& ini);
  bool Load() override;
  bool Save() override;
  bool ReadEntries() override;
  bool WriteEntries() override;

  int m_nFillCharacter = 0;
  int m_nSign = 0;  // 0 sign for negative numbers only, 1 always
  int m_nBase = 0;  // 0..2

 protected:
  bool CheckWritableValues() override;
};

class CDraloPrintFDefFloat : public CDraloPrintFDefaultBase {
 public:
  explicit CDraloPrintFDefFloat(CIniFile& ini);
  bool Load() override;
  bool Save() override;
  bool ReadEntries() override;
  bool WriteEntries() override;

  int m_nPrecision = 0;  // digits after the decimal point; negative: none
  int m_nFillCharacter = 0;
  int m_nRepresentation = 0;  // 0 "f", 1 "e", 2 "E"
  int m_nSign = 0;
  int m_nAlternateFormat = 0;  // 1: the "#" flag

 protected:
  bool CheckWritableValues() override;
};

class CDraloPrintFDefChar : public CDraloPrintFDefaultBase {
 public:
  explicit CDraloPrintFDefChar(CIniFile& ini);
};

}  // namespace format
