// The gallery's rows of the HandTable: a page showing a dialog live, under openbox, ended
// by Escape pressed on the display; the gallery exits with the dialog, read from its process.

#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"

#include <QProcess>

#include <string>
#include <vector>

namespace {

// Starts the gallery on page and presses Escape until its process ends: the first presses
// may come before the dialog has the focus, which on a loaded machine may take many seconds
// (a minute at most). A gallery still running after the last press is the fault; it is ended
// here.
void escapeEndsTheGallery(const char* page) {
  testsupport::ScopedHome home;
  testsupport::ScopedRegistry registry;
  QProcess gallery;
  gallery.setProcessChannelMode(QProcess::ForwardedChannels);
  // What Qt and the libraries under it keep for the process's life on the X server is no
  // leak of the gallery's (the widget tests' own list).
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LSAN_OPTIONS", "suppressions=" TERRAK_SOURCE_DIR "/tools/testsupport/lsan-qt.supp");
  gallery.setProcessEnvironment(environment);
  gallery.start(QStringLiteral(NVX_GALLERY), {QString::fromLatin1(page)});
  ASSERT_TRUE(gallery.waitForStarted(10000));
  for (int press = 0; press < 120 && gallery.state() != QProcess::NotRunning; ++press) {
    ASSERT_TRUE(testsupport::pressOnDisplay(Qt::Key_Escape));
    gallery.waitForFinished(500);
  }
  const bool ended = gallery.state() == QProcess::NotRunning;
  if (!ended) {
    gallery.kill();
    gallery.waitForFinished(10000);
  }
  EXPECT_TRUE(ended) << page << " left the gallery running after Escape closed its dialog";
  if (ended) {
    EXPECT_EQ(gallery.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gallery.exitCode(), 0);
  }
}

std::vector<hand::Row> galleryRows() {
  std::vector<hand::Row> rows;
  for (const char* page : {"CNvxSelectFilenameDlgCV", "CNvxDialogBrowseCV", "CNvxDialogCustomFile"})
    rows.push_back({std::string("EscapeEnds") + page, std::string("nvx-gallery ") + page + ", its dialog shown live",
                    "Escape on the display", "the gallery exits with code 0",
                    [page] { escapeEndsTheGallery(page); }});
  return rows;
}

}  // namespace

HAND_TABLE_ROWS(NvxGallery, galleryRows);
