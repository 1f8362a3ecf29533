#pragma once
// The two records the settings store hands to its callers. Texts are code page 936 bytes.

#include <cstdint>
#include <string>

// An instrument as ulm.ini lists it, with the class whose list holds it.
class INSTRUMENT {
 public:
  std::string m_csName;
  std::string m_csClass;
};

// The serial settings of an instrument or of an instrument class.
class SETTINGS {
 public:
  static constexpr std::uint8_t kParityNone = 1;

  std::uint8_t m_byParity = kParityNone;  // 1 none, 2 even, 3 odd; 0 is no valid code
  std::string m_csEndmark = "CRLF";
  std::string m_csDatabits = "7";
  std::string m_csBaudrate = "9600";
  std::string m_csStopbits = "1";
};
