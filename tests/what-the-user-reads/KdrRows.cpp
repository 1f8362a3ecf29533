// Kdr: a code-list file named on the command line that cannot be opened (a FIFO), named in
// the box that says so.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "StorageFixture.h"
#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrFrames.h"
#include "platform/registry/AppProfile.h"

#include <QTest>

#include <sys/stat.h>

namespace userreads {
namespace {

// The code-list program's surroundings (registry, shared folder with the template, office
// database) as its own tests make them.
struct KdrSuite : kdrtest::StorageTest {
  KdrSuite() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("");
  }
  void TestBody() override {}
  const platform::prompt::ScriptedPrompt& prompt() const { return prompt_; }
};

std::string boxesOf(const platform::prompt::ScriptedPrompt& prompt) {
  std::string read;
  for (const platform::prompt::Message& box : prompt.shown()) read += "\n" + box.caption + "\n" + box.text;
  return read;
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Kdr",
              .place = "the box of a code-list file on the command line that is a FIFO",
              .fileName = "管道.crf",
              .reason = "不是普通文件",
              .run = [](const std::string& file, const std::string&) {
                ::mkfifo(file.c_str(), 0600);
                KdrSuite suite;
                {
                  CKDRNeskApp app;
                  app.InitInstance({file}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"});
                  QTest::qWait(300);
                  if (CMainFrame* frame = app.MainFrame()) frame->close();
                }
                return boxesOf(suite.prompt());
              }}};
}

}  // namespace userreads
