#pragma once
// What a pool file holds, as another editor would read it now: name -> text of every string.

#include "format/engine/FormatStringPool.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace format::test {

inline std::map<std::string, std::string> PoolFileContent(const std::string& path) {
  CFormatStringPool pool(path);
  EXPECT_EQ(pool.Load(), 1) << pool.GetLastError();
  std::map<std::string, std::string> content;
  for (int i = 0; i < pool.GetCount(); ++i) {
    const FrtFormatString* string = pool.GetNext();
    content[string->GetDescriptions()[0]] = string->Text();
  }
  return content;
}

}  // namespace format::test
