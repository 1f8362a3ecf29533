// The data exchange view's PC files: the file information box, and opening a file by double
// click (the text viewer or the desktop's application, never a program) and by Enter.

#include "VexaFixture.h"

#include "data-exchange/application/dialogs/TransferOptionDialogs.h"
#include "data-exchange/application/viewer/Viewer.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <fstream>

namespace {

// A view whose desktop answers as a test says and keeps what it was asked to open.
class DesktopView : public QuietStateWindow<CVEXAView> {
 public:
  using QuietStateWindow::QuietStateWindow;
  bool desktopAnswer = true;
  std::vector<std::string> desktopOpened;

 protected:
  bool OpenWithDesktop(const std::string& nativePath) override {
    desktopOpened.push_back(nativePath);
    return desktopAnswer;
  }
};

std::vector<CViewer*> viewers() {
  std::vector<CViewer*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* viewer = qobject_cast<CViewer*>(widget); viewer != nullptr && viewer->isVisible()) found.push_back(viewer);
  return found;
}

void closeViewers() {
  for (CViewer* viewer : viewers()) viewer->close();
  QApplication::processEvents();
}

class VexaViewFilesTest : public VexaTest {
 protected:
  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(cFolder_ + "/" + name).parent_path());
    std::ofstream(cFolder_ + "/" + name, std::ios::binary) << bytes;
  }
  // The file information box shown for the selected node, closed at once; its fields.
  std::optional<std::vector<QString>> fileInfo(CVEXAView& view) {
    std::optional<std::vector<QString>> fields;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<CFileInfoDlg*>(widget); box != nullptr && box->isVisible()) {
          fields = {box->m_date, box->m_name, box->m_size, box->m_path, box->m_type, box->m_format};
          box->reject();
        }
    });
    user.start(10);
    view.OnFileInfo();
    return fields;
  }
};

TEST_F(VexaViewFilesTest, FileInformationNamesSizeFolderTypeAndFormat) {
  const std::string fixpoints = "110001+00000021 81..00+00001000 \r\n";
  write("data/job.tesk", fixpoints);
  write("data/notes.xyz", std::string(1234, 'x'));
  write("v1.2/README", "plain");
  write("data/road.frt", "@frt_orig\r\nA\r\n");
  // Named by a program of code page 936: "表乗" is 0xB1 0xED 0x81 0x5C, "乗" 0x81 0x5C.
  write("\xB1\xED\x81\x5C/\x81\x5C.xyz", "x");
  struct Case {
    const char* path;
    const char* name;
    const char* size;
    const char* folder;
    const char* type;
    const char* format;
  } cases[] = {
      {"C:\\data\\notes.xyz", "notes.xyz", "1234 Byte", "C:\\data\\", "XYZ File", "Unknown file format"},
      {"C:\\data\\job.tesk", "job.tesk", "34 Byte", "C:\\data\\", "Fixpoint/Measurement Data File", "Tesk"},
      {"C:\\data\\road.frt", "road.frt", "14 Byte", "C:\\data\\", "Format File", "Format/Ascii"},
      // The dot of a folder's name is no extension of the file.
      {"C:\\v1.2\\README", "README", "5 Byte", "C:\\v1.2\\", "Unknown file type", "Unknown file format"},
      {"C:\\\xB1\xED\x81\x5C\\\x81\x5C.xyz", "乗.xyz", "1 Byte", "C:\\表乗\\", "XYZ File", "Unknown file format"},
  };
  DesktopView& view = addView<DesktopView>(DV_FIXED | DV_FILES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(view.SelectPath(c.path, true));
    const auto fields = fileInfo(view);
    ASSERT_TRUE(fields.has_value()) << "the box is shown";
    EXPECT_EQ((*fields)[0], QDate::currentDate().toString("yyyy-MM-dd")) << "written today";
    EXPECT_EQ((*fields)[1], c.name);
    EXPECT_EQ((*fields)[2], c.size);
    EXPECT_EQ((*fields)[3], c.folder);
    EXPECT_EQ((*fields)[4], c.type);
    EXPECT_EQ((*fields)[5], c.format);
  }
  // A folder has no file information; a file gone meanwhile shows nothing on a fixed drive.
  ASSERT_TRUE(view.SelectPath("C:\\data", true));
  EXPECT_FALSE(fileInfo(view).has_value());
  ASSERT_TRUE(view.SelectPath("C:\\data\\notes.xyz", true));
  std::filesystem::remove(cFolder_ + "/data/notes.xyz");
  EXPECT_FALSE(fileInfo(view).has_value());
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(VexaViewFilesTest, ADoubleClickOpensListedFilesInTheViewerAndNeverRunsAProgram) {
  write("job.tesk", "11+0001\r\n");
  write("NOTES.TXT", "notes\r\n");
  write("photo.png", "png");
  write("run.sh", "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(cFolder_ + "/run.sh", std::filesystem::perms::owner_all);
  struct Case {
    const char* path;
    bool desktopAnswer;
    bool askedDesktop;
    bool viewer;
  } cases[] = {
      {"C:\\job.tesk", true, false, true},
      {"C:\\NOTES.TXT", true, false, true},
      {"C:\\photo.png", true, true, false},
      {"C:\\photo.png", false, true, true},   // no application took it: the viewer
      {"C:\\run.sh", true, false, true},      // a program is shown, not run
  };
  DesktopView& view = addView<DesktopView>(DV_FIXED | DV_FILES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    view.desktopOpened.clear();
    view.desktopAnswer = c.desktopAnswer;
    ASSERT_TRUE(view.SelectPath(c.path, true));
    view.OnLButtonDblClk();
    EXPECT_EQ(view.desktopOpened.size(), c.askedDesktop ? 1u : 0u);
    if (c.askedDesktop) {
      EXPECT_EQ(view.desktopOpened[0], platform::fs::driveToNative(c.path));
    }
    const std::vector<CViewer*> open = viewers();
    ASSERT_EQ(open.size(), c.viewer ? 1u : 0u);
    if (c.viewer) {
      EXPECT_EQ(open[0]->windowTitle().toStdString(), c.path) << "the caption names the file shown";
    }
    closeViewers();
  }
  // A double click on a folder opens nothing.
  ASSERT_TRUE(view.SelectPath("C:\\", true));
  view.OnLButtonDblClk();
  EXPECT_TRUE(viewers().empty());
  EXPECT_TRUE(view.desktopOpened.empty());
}

TEST_F(VexaViewFilesTest, EnterShowsAnyFileInTheViewerAndOpensOrClosesAFolder) {
  write("photo.png", "png");
  write("data/a.txt", "a");
  DesktopView& view = addView<DesktopView>(DV_FIXED | DV_FILES);
  ASSERT_TRUE(view.SelectPath("C:\\photo.png", true));
  view.OnOpenSelected();
  ASSERT_EQ(viewers().size(), 1u);
  EXPECT_TRUE(view.desktopOpened.empty()) << "Enter never hands a file to the desktop";
  closeViewers();
  ASSERT_TRUE(view.SelectPath("C:\\data", true));
  QTreeWidgetItem* folder = view.Tree()->currentItem();
  const bool open = folder->isExpanded();
  view.OnOpenSelected();
  EXPECT_NE(folder->isExpanded(), open);
  view.OnOpenSelected();
  EXPECT_EQ(folder->isExpanded(), open);
  EXPECT_TRUE(viewers().empty());
}

}  // namespace
