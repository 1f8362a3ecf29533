#pragma once
// An older code list (.cde) of codes C1 ... Ccount, each with one value: the long list the
// import's tests and benchmark convert.

#include <string>

namespace clctest {

inline std::string olderCodelistText(long count) {
  std::string text = "@new_lst_orig\r\nVersion 2\r\nInstrument TS-800\r\nCreated 2026-12-14\r\nCodes " +
                     std::to_string(count) + "\r\nAttributes 5\r\n----\r\n";
  for (long i = 1; i <= count; ++i) text += "C" + std::to_string(i) + "\r\n" + std::to_string(i % 97) + "\r\n-\r\n-\r\n-\r\n-\r\n";
  return text;
}

}  // namespace clctest
