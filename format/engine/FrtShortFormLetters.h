#pragma once
// The letters by which a short format file ("@frt_orig") names block types and
// applications, the unit codes it allows and how long its records may be.

#include <array>
#include <cstddef>

struct FrtShortFormLetter {
  char letter;
  int number;
};

// Block types in the order the writer puts them out: M, S, O, C, J, F.
inline constexpr std::array<FrtShortFormLetter, 6> kFrtShortBlockLetters{{
    {'M', 10}, {'S', 11}, {'O', 19}, {'C', 12}, {'J', 13}, {'F', 14}}};

// Applications in the order the writer puts them out: F, S, T, A. R (106) is read only.
inline constexpr std::array<FrtShortFormLetter, 4> kFrtShortWrittenApplications{{
    {'F', 102}, {'S', 101}, {'T', 104}, {'A', 103}}};

// The most characters a "$" record line may hold after its opening quote: the text, the
// closing quote and the variable codes.
inline constexpr std::size_t kFrtShortRecordTailMax = 1929;

// 0 when the letter names none.
int FrtShortBlockType(char letter);
int FrtShortApplication(char letter);
bool FrtShortLengthUnitAllowed(char unit);  // F, M, X
bool FrtShortAngleUnitAllowed(char unit);   // D, G, R, S, X
