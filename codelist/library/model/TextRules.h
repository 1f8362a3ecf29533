#pragma once
// Text rules the model, the code dialog and the code views share.

#include <cstddef>
#include <string>

namespace kdr {

// Real text normalisation in fixed notation: 12.500 → 12.5, 100.0 → 100, 0.50 → .5,
// 7 stays 7. A text in exponent form ("1.5e-010") stays as it is: its zeros are digits.
std::string normalizeRealText(const std::string& text);

// A short cut as the model keeps it: trimmed, and a whole number without leading zeros
// (07 → 7, 012 → 12, 0 stays 0); other texts only trimmed.
std::string normalizeShortCut(const std::string& text);
// Empty (no short cut) or a whole number 0 to 99, after normalizeShortCut.
bool isAllowedShortCut(const std::string& normalized);

// Whether a GBK text fits a stored field of maxBytes bytes (its terminating zero apart).
bool fitsStoredField(const std::string& gbk, std::size_t maxBytes);

std::string trimBlanks(const std::string& text);

}  // namespace kdr
