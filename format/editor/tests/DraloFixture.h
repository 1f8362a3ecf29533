#pragma once
// A private suite for the editor: the shipped profile and templates in a temporary suite
// and shared folder, registered in a private registry; the program object started on it
// with a scripted prompt; and a small format made for "OstraD_Basic": file header and
// footer, application headers, strings under applications, under a block header and a
// default string.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "format/editor/DraloApp.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

class CDraloDoc;

namespace platform::ui {
class PropertyPage;
}  // namespace platform::ui
class CMainFrame;

namespace dralo::test {

// Runs start, which opens a modal dialog of type Dialog; script acts on it and must end it.
template <typename Dialog>
void WithModal(const std::function<void(Dialog&)>& script, const std::function<void()>& start) {
  bool ran = false;
  // Owned here, so a dialog that never opens leaves no timer behind for later tests.
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no dialog of the expected kind is open";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    ran = true;
    script(*dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the script left the dialog open";
      dialog->EndDialog(platform::ui::IDCANCEL);
    }
  });
  timer.start(0);
  start();
  EXPECT_TRUE(ran);
}

// Replaces the text of edit id of page as typed keys.
void SetEditText(platform::ui::PropertyPage& page, int id, const char* text);

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

class DraloSuite {
 public:
  explicit DraloSuite(bool registerFolders = true);
  std::string suiteFolder() const { return dir_.path() + "/suite"; }
  std::string profilePath() const { return suiteFolder() + "/Global/Dralo.ini"; }
  std::string readProfile() const { return dir_.read("suite/Global/Dralo.ini"); }
  std::string file(const std::string& name) const { return dir_.file(name); }
  std::string write(const std::string& name, const std::string& bytes) const { return dir_.write(name, bytes); }
  // Replaces text in the installed Dralo.tpl.
  void editTemplates(const std::string& from, const std::string& to) const;

 private:
  testsupport::ScopedRegistry registry_;
  testsupport::TempDir dir_;
};

class DraloAppTest : public ::testing::Test {
 protected:
  explicit DraloAppTest(bool registerFolders = true) : suite_(registerFolders) {}
  ~DraloAppTest() override;

  bool Start(const std::vector<std::string>& arguments = {});
  // Closes every window (answering No to save questions) and runs the shut-down.
  void Stop();
  CMainFrame& Frame() const;
  std::vector<CDraloDoc*> EditDocuments() const;
  // The fixture format (tests/data/fixture.frt) copied into the suite folder.
  std::string WriteFixtureFormat(const std::string& name = "fixture.frt");

  platform::prompt::ScriptedPrompt prompt_;
  DraloSuite suite_;
  std::unique_ptr<CDraloApp> app_;
  bool stopped_ = false;
};

}  // namespace dralo::test
