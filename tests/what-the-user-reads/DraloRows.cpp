// Dralo: a format file given on the command line that cannot be opened, named in the box
// that says so.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "format/editor/MainFrame.h"
#include "format/editor/tests/DraloFixture.h"

#include <sys/stat.h>

namespace userreads {

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Dralo",
              .place = "the box of a format file on the command line that is a FIFO",
              .fileName = "管道.frt",
              .reason = "不是普通文件",
              .run = [](const std::string& file, const std::string&) {
                ::mkfifo(file.c_str(), 0600);
                dralo::test::DraloSuite suite;
                CDraloApp app;
                app.InitInstance({file});
                if (CMainFrame* frame = app.MainFrame()) frame->close();
                app.ExitInstance();
                return std::string();
              }}};
}

}  // namespace userreads
