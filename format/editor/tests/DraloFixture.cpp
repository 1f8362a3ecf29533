/*
 * Sets up the editor on a temporary suite, starts it and shuts it down again. DraloSuite writes
 * the profile and templates and registers their folders, which has to happen before Start creates
 * the program object. Frame and EditDocuments use that object, so they need a started program.
 * Stop ends the run once, whether a test or the destructor calls it.
 */
#include "DraloFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <fstream>
#include <sstream>

#include "format/editor/DraloDoc.h"
#include "format/editor/MainFrame.h"
#include "platform/registry/Registry.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/PropertyPage.h"

namespace dralo::test {

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void SetEditText(platform::ui::PropertyPage& page, int id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(page.GetDlgItem(id));
  ASSERT_NE(edit, nullptr) << id;
  // Clearing and typing go through key events, so the edit reacts as it does to a user.
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

namespace {

std::string ReadShipped(const std::string& name) {
  return ReadBytes(std::string(TERRAK_SOURCE_DIR) + "/format/engine/data/" + name);
}

}  // namespace

DraloSuite::DraloSuite(bool registerFolders) {
  dir_.write("suite/Global/Dralo.ini", ReadShipped("Dralo.ini"));
  dir_.write("suite/Shared/Templates/Dralo/Dralo.tpl", ReadShipped("Dralo.tpl"));
  // The files are written either way; only the registry entries are left out.
  if (!registerFolders) return;
  using platform::registry::Hive;
  platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", suiteFolder());
  platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", suiteFolder() + "/Shared");
}

void DraloSuite::editTemplates(const std::string& from, const std::string& to) const {
  std::string bytes = dir_.read("suite/Shared/Templates/Dralo/Dralo.tpl");
  // Only the first occurrence is replaced, and a text that is not found fails before anything is
  // written.
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
  dir_.write("suite/Shared/Templates/Dralo/Dralo.tpl", bytes);
}

// The members still exist while this body runs, so Stop can use the prompt and the program object.
DraloAppTest::~DraloAppTest() { Stop(); }

bool DraloAppTest::Start(const std::vector<std::string>& arguments) {
  app_ = std::make_unique<CDraloApp>();
  return app_->InitInstance(arguments);
}

void DraloAppTest::Stop() {
  if (!app_ || stopped_) return;
  stopped_ = true;
  if (CMainFrame* frame = app_->MainFrame()) {
    // The answers must be queued before close(), which asks its save questions while it runs.
    for (int i = 0; i < 8; ++i) prompt_.queue(platform::prompt::Answer::No);
    frame->close();
  }
  app_->ExitInstance();
  app_.reset();
  // No event loop runs here, so objects waiting for deleteLater are deleted explicitly before the
  // next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CMainFrame& DraloAppTest::Frame() const { return *app_->MainFrame(); }

std::vector<CDraloDoc*> DraloAppTest::EditDocuments() const {
  std::vector<CDraloDoc*> documents;
  // The cast is unchecked: it relies on the first template holding the edit documents.
  for (platform::ui::Document* document : app_->DocTemplates().front()->Documents())
    documents.push_back(static_cast<CDraloDoc*>(document));
  return documents;
}

std::string DraloAppTest::WriteFixtureFormat(const std::string& name) {
  return suite_.write(name, ReadBytes(std::string(TERRAK_SOURCE_DIR) + "/format/editor/tests/data/fixture.frt"));
}

}  // namespace dralo::test
