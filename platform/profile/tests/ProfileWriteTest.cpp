/*
 * Checks the write side by running each write on a real file and comparing the whole content
 * afterwards, so a touched neighbouring line or a changed line end fails the case. A case holds
 * its write as a callable that takes the path, which lets one loop drive single keys, whole
 * sections and batches. Further tests read written values back, and make sure that a refused write
 * gives its reason, names the file and leaves the content as it was.
 */
#include "platform/profile/PrivateProfile.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform::profile {
namespace {

using Write = std::function<WriteResult(const std::string& file)>;

struct WriteCase {
  const char* name;
  std::string before;  // file content; "<none>" for no file
  Write write;
  std::string after;
};

TEST(ProfileWriteTest, WritesChangeOnlyTheirLines) {
  // The upper lines end in CRLF and the last two in LF. The results show that a replaced line
  // keeps its own end (Angle=360 still ends in LF), while added lines get CRLF even below LF
  // lines.
  const std::string sample =
      "; settings\r\n"
      "[Ports]\r\n"
      "COM1 = Model 7\r\n"
      "\r\n"
      "[Units]\n"
      "Angle=400\n";
  // A section added to a file with content is set off by a blank line; a new file starts with the
  // header. Writing a key changes its first occurrence, whereas deleting removes it from each
  // section of that name: k goes from [A] and K from the later [a], but both headers stay.
  const WriteCase cases[] = {
      {"new file", "<none>", [](auto& f) { return writeString(f, "Ports", "COM1", "Model 6"); },
       "[Ports]\r\nCOM1=Model 6\r\n"},
      {"replace keeps the key's spelling and other lines; the value follows '=' directly", sample,
       [](auto& f) { return writeString(f, "ports", "com1", "Model 6"); },
       "; settings\r\n[Ports]\r\nCOM1=Model 6\r\n\r\n[Units]\nAngle=400\n"},
      {"new key after the section's last line, before its blank line", sample,
       [](auto& f) { return writeString(f, "PORTS", "COM2", "x y"); },
       "; settings\r\n[Ports]\r\nCOM1 = Model 7\r\nCOM2=x y\r\n\r\n[Units]\nAngle=400\n"},
      {"new section at the end", sample, [](auto& f) { return writeInt(f, "Tools", "Count", -3); },
       sample + "\r\n[Tools]\r\nCount=-3\r\n"},
      {"last line without a line end", "[A]\nk=1", [](auto& f) { return writeString(f, "A", "j", "2"); },
       "[A]\nk=1\r\nj=2\r\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[A]\r\nk=1\r\n", [](auto& f) { return writeString(f, "a", "k", "2"); },
       "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
      {"first duplicate changes", "[A]\r\nk=1\r\nk=2\r\n", [](auto& f) { return writeString(f, "A", "K", "9"); },
       "[A]\r\nk=9\r\nk=2\r\n"},
      {"delete key removes every occurrence", "[A]\r\nk=1\r\nj=0\r\nk=2\r\n[a]\r\nK=3\r\n",
       [](auto& f) { return deleteKey(f, "A", "k"); }, "[A]\r\nj=0\r\n[a]\r\n"},
      {"delete missing key leaves the file", sample, [](auto& f) { return deleteKey(f, "Ports", "COM9"); }, sample},
      {"delete section with its lines", sample, [](auto& f) { return deleteSection(f, "ports"); },
       "; settings\r\n[Units]\nAngle=400\n"},
      {"write section replaces keys, keeps comments",
       "[S]\r\n; keep\r\na=1\r\nb=2\r\n[T]\r\nc=3\r\n",
       [](auto& f) { return writeSection(f, "s", {{"x", "1"}, {"y", "2"}}); },
       "[S]\r\n; keep\r\nx=1\r\ny=2\r\n[T]\r\nc=3\r\n"},
      {"write section creates it", "[T]\r\nc=3\r\n",
       [](auto& f) { return writeSection(f, "S", {{"x", "1"}}); }, "[T]\r\nc=3\r\n\r\n[S]\r\nx=1\r\n"},
      {"several keys of several sections in one step", sample,
       [](auto& f) { return writeStrings(f, {{"Units", "Angle", "360"}, {"Ports", "COM1", "X"}, {"New", "k", "v"}}); },
       "; settings\r\n[Ports]\r\nCOM1=X\r\n\r\n[Units]\nAngle=360\n\r\n[New]\r\nk=v\r\n"},
      {"keys written and a key without a value removed in one step", sample,
       [](auto& f) { return writeStrings(f, {{"Ports", "COM2", "Y"}, {"Units", "angle", std::nullopt}}); },
       "; settings\r\n[Ports]\r\nCOM1 = Model 7\r\nCOM2=Y\r\n\r\n[Units]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string file = dir.file("x.ini");
    // Without this step the folder is empty, and the write has to make the file itself.
    if (c.before != "<none>") dir.write("x.ini", c.before);
    const WriteResult result = c.write(file);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(dir.read("x.ini"), c.after);
  }
}

TEST(ProfileWriteTest, WrittenValuesReadBack) {
  testsupport::TempDir dir;
  const std::string file = dir.file("round.ini");
  // Each value but the plain double-byte text holds a character with a meaning elsewhere in the
  // format or in escapes. The key ends at the first equals sign, so Equals reads back as a=b=c,
  // and a semicolon starts a comment only at the head of a line.
  const std::pair<std::string, std::string> values[] = {
      {"Path", "C:\\data\\job.tesk"}, {"Gbk", "\xD6\xD0\xCE\xC4"}, {"Equals", "a=b=c"}, {"Semicolon", "; not a comment"},
  };
  // All values are written before the first is read, so a later write that spoiled an earlier line
  // would show.
  for (const auto& [key, value] : values) ASSERT_TRUE(writeString(file, "S", key, value));
  for (const auto& [key, value] : values) EXPECT_EQ(getString(file, "S", key, ""), value) << key;
}

TEST(ProfileWriteTest, UnsafeNamesAndValuesAreRefusedAndNothingChanges) {
  struct Case {
    const char* name;
    Write write;
    // Text the error has to contain, so a write refused for some other reason still fails the
    // case.
    const char* reason;
  };
  // Written as given, these would change how the file reads: a ']' could end the header early, a
  // key starting with ';' would turn into a comment, and a line feed before [B] would open a new
  // section. In the batch, the valid k=new comes first and aims at the existing k=old, so writing
  // entry by entry would leave a trace.
  const Case cases[] = {
      {"bracket in section", [](auto& f) { return writeString(f, "A]B", "k", "v"); }, "']'"},
      {"line break in section", [](auto& f) { return writeString(f, "A\nB", "k", "v"); }, "line break"},
      {"empty section", [](auto& f) { return writeString(f, " ", "k", "v"); }, "empty"},
      {"equals in key", [](auto& f) { return writeString(f, "A", "k=j", "v"); }, "'='"},
      {"bracket in key", [](auto& f) { return writeString(f, "A", "k]", "v"); }, "']'"},
      {"CR in key", [](auto& f) { return writeString(f, "A", "k\r", "v"); }, "line break"},
      {"comment key", [](auto& f) { return writeString(f, "A", ";k", "v"); }, "';'"},
      {"empty key", [](auto& f) { return writeInt(f, "A", "", 1); }, "empty"},
      {"LF in value", [](auto& f) { return writeString(f, "A", "k", "1\n[B]"); }, "line break"},
      {"CR in value", [](auto& f) { return writeString(f, "A", "k", "1\r"); }, "line break"},
      {"line break in a section entry", [](auto& f) { return writeSection(f, "A", {{"k", "1"}, {"j", "\n"}}); },
       "line break"},
      {"delete with a bad section", [](auto& f) { return deleteSection(f, "A]"); }, "']'"},
      {"one bad value among several keys writes none of them",
       [](auto& f) { return writeStrings(f, {{"A", "k", "new"}, {"B", "j", "1"}, {"A", "m", "2\n"}}); }, "line break"},
  };
  testsupport::TempDir dir;
  const std::string original = "[A]\r\nk=old\r\n";
  // One file serves all the cases, because none of them may change it.
  const std::string file = dir.write("guard.ini", original);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WriteResult result = c.write(file);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(file), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    EXPECT_EQ(dir.read("guard.ini"), original);
  }
}

TEST(ProfileWriteTest, MissingFolderIsReportedWithThePath) {
  testsupport::TempDir dir;
  // A write makes a missing file, as the new file case shows, but not the folders above it.
  const std::string file = dir.file("no/such/folder/x.ini");
  // Both calls run before the first check; the batch has to name the path just as the single write
  // does.
  for (const WriteResult& result : {writeString(file, "A", "k", "v"), writeStrings(file, {{"A", "k", "v"}})}) {
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(file), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace platform::profile
