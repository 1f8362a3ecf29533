#pragma once
// The code list the converter tests share, written through the database manager: layers,
// codes with and without a layer, short cuts, every attribute kind (ranges, choice lists,
// text and number defaults, mandatory and fixed), Chinese names, a code with nine
// attributes and a 12-byte text default.

#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

#include <string>

namespace clctest {

// GBK bytes of UTF-8 text.
std::string gbk(const std::string& utf8);

// Writes the sample code list "树木" to <folder>/<file> (file UTF-8, e.g. "树木.crf").
void writeSampleCodelist(const std::string& folder, const std::string& file);

// The listing of a database file (tarn-dump's form).
std::string dump(const std::string& path);

// The golden file's bytes from testdata/codelist.
std::string golden(const std::string& name);

// Local time is UTC and the process clock stands at 2026-12-10 08:00:00 while it lives.
class FixedTime {
 public:
  FixedTime();
  ~FixedTime();

 private:
  testsupport::ScopedEnv tz_;
  platform::process::ManualClock clock_;
};

// PRAGMA integrity_check of SQLite says "ok".
bool sqliteIntact(const std::string& path);

}  // namespace clctest
