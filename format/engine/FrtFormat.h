#pragma once
// One format definition: header, units and scale factors, default texts for missing values
// and a fixed-capacity list of format strings, which the format owns.

#include "format/engine/FrtFileHeader.h"
#include "format/engine/FrtFormatString.h"
#include "format/engine/FrtReadState.h"
#include "format/engine/FrtStringKey.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Units and scale factors a format may be created with, each in the order angle, length,
// temperature, pressure.
struct FrtFormatSettings {
  std::array<char, 4> units{};
  std::array<double, 4> scales{};
};

class FrtFormat {
 public:
  static constexpr std::size_t kDefaultCapacity = 27;
  static constexpr std::size_t kMaxName = 199;
  static constexpr std::size_t kMaxDefaultText = 199;

  FrtFormat();
  explicit FrtFormat(const FrtFormatSettings& settings);
  virtual ~FrtFormat();
  FrtFormat(const FrtFormat&) = delete;
  FrtFormat& operator=(const FrtFormat&) = delete;

  // Both replace the list by an empty one, of 27 slots or of capacity slots (0 means 27).
  virtual int ResetList();
  int ReserveList(std::size_t capacity);

  // Appends an empty string with key; kFrtOutOfMemory when the list is full.
  virtual int NewString(FrtFormatString** string, const FrtStringKey& key);
  virtual int FindApplicationString(FrtFormatString** string, int application);
  virtual int FindBlockHeaderString(FrtFormatString** string, int blockType);
  virtual int FindBeginString(FrtFormatString** string);
  virtual int FindEndString(FrtFormatString** string);

  // The first string with key and a text that belongs to application (-1: any). A search
  // for a record string falls back to the general record string of the same block type.
  int FindString(FrtFormatString** string, const FrtStringKey& key, int application = -1);
  // The next string with the key of the last successful FindString (no application filter).
  int FindNextString(FrtFormatString** string);
  // The strings FindString and FindNextString visit for key; an application number below
  // 65535 keeps only the strings of that application.
  int CountStrings(const FrtStringKey& key, int application) const;
  int FindStringById(FrtFormatString** string, std::uint32_t blockId);
  std::size_t StringCount() const { return strings_.size(); }
  std::size_t Capacity() const { return capacity_; }
  FrtFormatString* StringAt(std::size_t index) const;

  // Value types 1..7 share the integer default, 8..10 the float default, 11..12 the string
  // default. Texts longer than kMaxDefaultText are cut.
  int SetDefaultText(int valueType, std::string_view text);
  const std::string& GetDefaultText(int valueType) const;

  // Unit kinds 1..4 (FrtUnitKind). GetScale answers the pressure factor for other kinds;
  // SetUnit ignores them.
  int SetScale(int unitKind, double scale);
  double GetScale(int unitKind) const;
  int SetUnit(int unitKind, char unit);
  char GetUnit(int unitKind) const;

  int SetName(const char* name);
  const std::string& GetName() const { return name_; }

  FrtFileHeader& Header() { return header_; }
  const FrtFileHeader& Header() const { return header_; }
  void CopyHeaderFrom(const FrtFileHeader& header) { header_ = header; }

  // 1 output strings only, 2 input strings only, 3 both, 4 none.
  int Kinds() const;

  FrtReadState& ReadState() { return readState_; }
  const FrtReadState& ReadState() const { return readState_; }
  bool HeaderRead() const { return headerRead_; }
  void SetHeaderRead(bool read) { headerRead_ = read; }

 private:
  static int SlotOfKind(int unitKind);

  std::array<char, 4> units_{'M', 'R', 'C', 'T'};  // length, angle, temperature, pressure
  std::array<double, 4> scales_{1.0, 1.0, 1.0, 1.0};
  std::string floatDefault_ = "0000000000000000";
  std::string integerDefault_ = "0000000000000000";
  std::string stringDefault_ = "0000000000000000";
  int searchCursor_ = -1;
  FrtStringKey searchKey_;
  std::vector<std::unique_ptr<FrtFormatString>> strings_;
  std::size_t capacity_ = kDefaultCapacity;
  std::string name_;
  unsigned kindsPresent_ = 0;
  FrtReadState readState_;
  FrtFileHeader header_;
  bool headerRead_ = false;
};
