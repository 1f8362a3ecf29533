// What the user reads: every program names a file by its drive path (C:\…), a folder in GBK
// bytes beside its UTF-8 twin by its "(GBK)" mark, never by a path of this machine, and says
// why in its own language; each text produced by use.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/Codepage.h"
#include "platform/ui/PlatformReasons.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace userreads {
namespace {

// Where a row's file lies: its folder below the drive C: and that folder as the user reads it.
struct Place {
  const char* name;
  std::string folder;
  std::string shown;
};

const Place kPlaces[] = {
    {"a folder of the machine mapped as the drive C:", "工程", "C:\\工程"},
    {"a folder named in GBK bytes beside its UTF-8 twin", "\xB2\xE2\xC1\xBF", "C:\\测量 (GBK)"},
};

// The words of the platform's English reasons, between the names they hold: none of them
// stands in what a Chinese program shows.
std::vector<std::string> englishReasonWords() {
  std::vector<std::string> words;
  for (const std::string& phrase : platform::ui::KnownReasonPhrases()) {
    std::size_t from = 0;
    for (std::size_t mark = phrase.find('%'); from <= phrase.size(); mark = phrase.find('%', from)) {
      const std::string piece = phrase.substr(from, mark == std::string::npos ? std::string::npos : mark - from);
      const std::size_t first = piece.find_first_not_of(" :;,()\"");
      const std::size_t last = piece.find_last_not_of(" :;,()\"");
      // Short pieces ("to", "into") are no sentence of their own.
      if (first != std::string::npos && last - first + 1 >= 10) words.push_back(piece.substr(first, last - first + 1));
      if (mark == std::string::npos) break;
      from = mark + 2;
    }
  }
  return words;
}

void check(const Row& row, const Place& place) {
  testsupport::TempDir machine;
  platform::fs::ScopedDrive drive('C', machine.path());
  std::filesystem::create_directories(machine.path() + "/" + place.folder);
  // The GBK folder's UTF-8 twin, beside it.
  std::filesystem::create_directories(machine.path() + "/测量");
  platform::prompt::ScriptedPrompt prompt;
  const std::string file = place.shown + "\\" + row.fileName;
  std::string read = row.run(machine.path() + "/" + place.folder + "/" + row.fileName, file);
  for (const platform::prompt::Message& box : prompt.shown()) read += "\n" + box.caption + "\n" + box.text;

  EXPECT_NE(read.find(file), std::string::npos) << "the file is not named as " << file << ":\n" << read;
  EXPECT_EQ(read.find(machine.path()), std::string::npos) << "a path of the machine:\n" << read;
  EXPECT_TRUE(platform::text::utf8ToUtf16Strict(read).has_value()) << "a name not read as its characters:\n" << read;
  EXPECT_NE(read.find(row.reason), std::string::npos) << "the reason is not \"" << row.reason << "\":\n" << read;
  if (row.language == Language::Chinese) {
    for (const std::string& words : englishReasonWords())
      EXPECT_EQ(read.find(words), std::string::npos) << "English in a Chinese program (\"" << words << "\"):\n" << read;
  } else {
    EXPECT_EQ(read.find("无法"), std::string::npos) << "Chinese in an English program:\n" << read;
  }
}

TEST(WhatTheUserReads, EveryProgramNamesAFileByItsDrivePathAndMarkInItsOwnLanguage) {
  testsupport::ScopedRegistry registry;
  const std::vector<Row> rows = rowsUnderTest();
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    for (const Place& place : kPlaces) {
      SCOPED_TRACE(row.program + ", " + row.place + ", in " + place.name);
      check(row, place);
    }
  }
}

}  // namespace
}  // namespace userreads
