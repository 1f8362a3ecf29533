#include "Nvx/Dll/NvxCompare.h"

#include "platform/text/Gbk.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The sign of a wide difference as an int: the difference itself when it fits.
int clampToInt(long long difference) {
  if (difference > INT_MAX) return INT_MAX;
  if (difference < INT_MIN) return INT_MIN;
  return static_cast<int>(difference);
}

// Compares the digit runs starting at p and q by value (leading zeros skipped, then the
// longer run is larger, then digit by digit) and moves both past their runs.
int compareDigitRuns(const char*& p, const char*& q) {
  while (*p == '0' && isDigit(p[1])) ++p;
  while (*q == '0' && isDigit(q[1])) ++q;
  const char* startP = p;
  const char* startQ = q;
  while (isDigit(*p)) ++p;
  while (isDigit(*q)) ++q;
  const long long lengthP = p - startP;
  const long long lengthQ = q - startQ;
  if (lengthP != lengthQ) return lengthP < lengthQ ? -1 : 1;
  const int order = std::strncmp(startP, startQ, static_cast<std::size_t>(lengthP));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int byteDifference(const char* p, const char* q) {
  return static_cast<int>(static_cast<unsigned char>(*p)) - static_cast<int>(static_cast<unsigned char>(*q));
}

}  // namespace

int NvxCompare(const char* first, const char* second) { return std::strcmp(first, second); }

int NvxStringCompareIS(const char* const& first, const char* const& second) {
  // Folding whole strings keeps the trail bytes of GBK characters as they are; digits are
  // never trail bytes, so the walk below may look at single bytes.
  const std::string a = platform::text::asciiLower(first);
  const std::string b = platform::text::asciiLower(second);
  const char* p = a.c_str();
  const char* q = b.c_str();
  while (*p && *q) {
    if (isDigit(*p) && isDigit(*q)) {
      const int order = compareDigitRuns(p, q);
      if (order != 0) return order;
      continue;
    }
    if (*p != *q) return byteDifference(p, q);
    ++p;
    ++q;
  }
  return byteDifference(p, q);
}

int NvxCompareIS(const char* first, const char* second) { return NvxStringCompareIS(first, second); }

int NvxCompare(int first, int second) { return clampToInt(static_cast<long long>(first) - second); }

int NvxCompare(unsigned int first, unsigned int second) {
  return clampToInt(static_cast<long long>(first) - static_cast<long long>(second));
}

int NvxCompare(long first, long second) {
  if (first > 0 && second < 0 && first > LLONG_MAX + second) return INT_MAX;
  if (first < 0 && second > 0 && first < LLONG_MIN + second) return INT_MIN;
  return clampToInt(static_cast<long long>(first) - second);
}

int NvxCompare(unsigned long first, unsigned long second) {
  if (first >= second) return first - second > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(first - second);
  return second - first > static_cast<unsigned long>(INT_MAX) ? INT_MIN : -static_cast<int>(second - first);
}

int NvxCompare(double first, double second) {
  if (NvxIsEqual(first, second)) return 0;
  return first < second ? -1 : 1;
}

BOOL NvxIsEqual(double a, double b) {
  const double larger = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < (larger + DBL_EPSILON) * DBL_EPSILON ? TRUE : FALSE;
}

int NvxIsLessOrEqual(double a, double b) { return (a < b || NvxIsEqual(a, b)) ? TRUE : FALSE; }

long NvxRoundToLong(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  if (rounded >= static_cast<double>(LONG_MAX)) return LONG_MAX;
  if (rounded <= static_cast<double>(LONG_MIN)) return LONG_MIN;
  return static_cast<long>(rounded);
}
