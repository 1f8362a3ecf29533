/*
 * Keeps the list of format strings and answers searches over it, along with the units, scale
 * factors and default texts of one format. NewString appends until the capacity is used up, and
 * searches by key pass over strings whose text is still empty. FindString and FindNextString share
 * searchCursor_ and searchKey_, so a new search ends the walk begun by an earlier one. The
 * searches for application, block header, begin and end strings go through FindString and have the
 * same effect.
 */
#include "format/engine/FrtFormat.h"

#include "format/engine/FrtCodes.h"
#include "platform/text/Gbk.h"

namespace {
// Order inside units_ and scales_. It puts length before angle, unlike the unit kinds, so a kind
// has to pass through SlotOfKind before it indexes either array.
constexpr int kLengthSlot = 0;
constexpr int kAngleSlot = 1;
constexpr int kTemperatureSlot = 2;
constexpr int kPressureSlot = 3;
}  // namespace

FrtFormat::FrtFormat() {
  // readState_ holds this object's own address, so a copied format would carry a pointer to the
  // wrong one.
  readState_.bound = true;
  readState_.format = this;
}

FrtFormat::FrtFormat(const FrtFormatSettings& settings) : FrtFormat() {
  for (int kind = kFrtAngle; kind <= kFrtPressure; ++kind) {
    units_[SlotOfKind(kind)] = settings.units[kind - 1];
    scales_[SlotOfKind(kind)] = settings.scales[kind - 1];
  }
}

FrtFormat::~FrtFormat() = default;

int FrtFormat::SlotOfKind(int unitKind) {
  switch (unitKind) {
    case kFrtAngle: return kAngleSlot;
    case kFrtLength: return kLengthSlot;
    case kFrtTemperature: return kTemperatureSlot;
    case kFrtPressure: return kPressureSlot;
    default: return -1;
  }
}

int FrtFormat::ResetList() { return ReserveList(kDefaultCapacity); }

int FrtFormat::ReserveList(std::size_t capacity) {
  // Destroys the strings: pointers handed out by NewString or a search dangle afterwards.
  strings_.clear();
  capacity_ = capacity == 0 ? kDefaultCapacity : capacity;
  strings_.reserve(capacity_);
  searchCursor_ = -1;
  return kFrtOk;
}

// Each string has its own allocation, so the pointer answered here stays valid while the list
// grows. The bit in kindsPresent_ is set at once, although the text is still empty.
int FrtFormat::NewString(FrtFormatString** string, const FrtStringKey& key) {
  if (string) *string = nullptr;
  if (strings_.size() >= capacity_) return kFrtOutOfMemory;
  auto created = std::make_unique<FrtFormatString>();
  created->SetKey(key);
  if (key.kind == kFrtOutputString) kindsPresent_ |= 1u;
  if (key.kind == kFrtInputString) kindsPresent_ |= 2u;
  if (string) *string = created.get();
  strings_.push_back(std::move(created));
  return kFrtOk;
}

int FrtFormat::FindApplicationString(FrtFormatString** string, int application) {
  return FindString(string, {kFrtOutputString, kFrtApplicationString, 0, 0}, application);
}

int FrtFormat::FindBlockHeaderString(FrtFormatString** string, int blockType) {
  return FindString(string, {kFrtOutputString, kFrtBlockHeaderString, static_cast<std::uint8_t>(blockType), 0});
}

int FrtFormat::FindBeginString(FrtFormatString** string) {
  return FindString(string, {kFrtOutputString, kFrtBeginString, 0, 0});
}

int FrtFormat::FindEndString(FrtFormatString** string) {
  return FindString(string, {kFrtOutputString, kFrtEndString, 0, 0});
}

// The first exact key match ends the loop or, with an application filter, the first match
// belonging to that application. General strings are remembered on the way, a later one replacing
// an earlier one, and serve a record key when the list gave no match. The application filter is
// not applied to them.
int FrtFormat::FindString(FrtFormatString** string, const FrtStringKey& key, int application) {
  FrtFormatString* found = nullptr;
  FrtFormatString* fallback = nullptr;
  // A cursor left from an earlier search must not let FindNextString continue it.
  searchCursor_ = -1;
  for (std::size_t i = 0; i < strings_.size(); ++i) {
    FrtFormatString* candidate = strings_[i].get();
    if (candidate->Text().empty()) continue;
    const FrtStringKey& candidateKey = candidate->Key();
    if (candidateKey == key) {
      searchCursor_ = static_cast<int>(i) + 1;
      searchKey_ = key;
      if (application < 0) {
        found = candidate;
        break;
      }
      if (candidate->HasApplication(static_cast<std::uint16_t>(application))) {
        // A filtered hit closes the walk, because FindNextString knows no application and would go
        // on to strings of others.
        searchCursor_ = -1;
        found = candidate;
        break;
      }
    } else if (candidateKey.subKind == kFrtGeneralRecordString && candidateKey.kind == key.kind &&
               candidateKey.blockType == key.blockType) {
      // Only a string of the same way stands in: an output record is never written with
      // an input string, nor the reverse.
      fallback = candidate;
    }
  }
  if (!found && key.subKind == kFrtRecordString) found = fallback;
  if (string) *string = found;
  return found ? kFrtOk : kFrtNotFound;
}

// Continues behind the last hit. Running out resets the cursor, so further calls answer
// kFrtNotFound until a new FindString.
int FrtFormat::FindNextString(FrtFormatString** string) {
  if (string) *string = nullptr;
  if (searchCursor_ < 0) return kFrtNotFound;
  for (std::size_t i = static_cast<std::size_t>(searchCursor_); i < strings_.size(); ++i) {
    FrtFormatString* candidate = strings_[i].get();
    if (candidate->Key() == searchKey_ && !candidate->Text().empty()) {
      searchCursor_ = static_cast<int>(i) + 1;
      if (string) *string = candidate;
      return kFrtOk;
    }
  }
  searchCursor_ = -1;
  return kFrtNotFound;
}

// Leaves the search cursor alone. The general record string that FindString may fall back to is
// not counted for a record key.
int FrtFormat::CountStrings(const FrtStringKey& key, int application) const {
  const bool filter = application >= 0 && application < FrtFormatString::kNoApplication;
  int count = 0;
  for (const auto& candidate : strings_) {
    if (candidate->Key() != key || candidate->Text().empty()) continue;
    if (filter && !candidate->HasApplication(static_cast<std::uint16_t>(application))) continue;
    ++count;
  }
  return count;
}

// Unlike the searches by key, this also finds strings with an empty text; among equal ids the
// first one wins.
int FrtFormat::FindStringById(FrtFormatString** string, std::uint32_t blockId) {
  for (const auto& candidate : strings_) {
    if (candidate->BlockId() == blockId) {
      if (string) *string = candidate.get();
      return kFrtOk;
    }
  }
  if (string) *string = nullptr;
  return kFrtNotFound;
}

FrtFormatString* FrtFormat::StringAt(std::size_t index) const {
  return index < strings_.size() ? strings_[index].get() : nullptr;
}

int FrtFormat::SetDefaultText(int valueType, std::string_view text) {
  std::string* target = nullptr;
  if (valueType >= 1 && valueType <= 7) target = &integerDefault_;
  else if (valueType >= 8 && valueType <= 10) target = &floatDefault_;
  else if (valueType == 11 || valueType == 12) target = &stringDefault_;
  if (!target) return kFrtOutOfRange;
  *target = platform::text::gbkLeft(text, kMaxDefaultText);
  return kFrtOk;
}

const std::string& FrtFormat::GetDefaultText(int valueType) const {
  if (valueType >= 1 && valueType <= 7) return integerDefault_;
  if (valueType >= 8 && valueType <= 10) return floatDefault_;
  return stringDefault_;
}

int FrtFormat::SetScale(int unitKind, double scale) {
  const int slot = SlotOfKind(unitKind);
  if (slot < 0) return kFrtOutOfRange;
  scales_[slot] = scale;
  return kFrtOk;
}

double FrtFormat::GetScale(int unitKind) const {
  const int slot = SlotOfKind(unitKind);
  return scales_[slot < 0 ? kPressureSlot : slot];
}

// Answers kFrtOk for an unknown kind too, whereas SetScale refuses it.
int FrtFormat::SetUnit(int unitKind, char unit) {
  const int slot = SlotOfKind(unitKind);
  if (slot >= 0) units_[slot] = unit;
  return kFrtOk;
}

char FrtFormat::GetUnit(int unitKind) const {
  const int slot = SlotOfKind(unitKind);
  return slot < 0 ? '\0' : units_[slot];
}

int FrtFormat::SetName(const char* name) {
  if (!name) return kFrtNullArgument;
  name_ = platform::text::gbkLeft(name, kMaxName);
  return kFrtOk;
}

// The output bit (1) and the input bit (2) add up to 1, 2 or 3; no bit at all is reported as 4.
int FrtFormat::Kinds() const {
  return kindsPresent_ == 0 ? 4 : static_cast<int>(kindsPresent_);
}
