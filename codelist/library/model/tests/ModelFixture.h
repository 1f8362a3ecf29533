#pragma once
// Shared set-up of the code-list model tests: a registry and a shared folder of their own
// with a template file, a scripted prompt, a fake storage, and a manager whose whole
// content can be dumped to compare before and after an edit.

#include "codelist/library/model/CLObjectManager.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kdrtest {

// UTF-8 text of the test in the model's code page.
std::string gbk(const std::string& utf8);
std::string utf8(const std::string& gbk);

// A template file: the header (overridable) and the given body, written GBK with CR LF.
std::string templateText(const std::string& body, const std::string& header = {});
std::string defaultHeader();

// Sets TZ for the life of the object, so dates show the same everywhere.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone);
  ~ScopedTimeZone();

 private:
  std::unique_ptr<testsupport::ScopedEnv> env_;
};

// An explorer view that records what the manager asks of it.
class FakeExplorer : public CKDRExplorerViewPort {
 public:
  bool SetDocumentTitle(const std::string& title) override {
    title_ = title;
    return true;
  }
  CDocument* GetDocument() const override { return nullptr; }
  CKDRTreeView* GetKDRTreeView() const override { return nullptr; }
  bool SetSpreadFlag(int flag) override {
    spreadFlag_ = flag;
    return true;
  }
  std::string title_;
  int spreadFlag_ = -1;
};

// A storage connection the tests control: code lists to hand out by index, failures to raise.
struct FakeStorageScript {
  std::vector<std::string> registeredNames;
  std::uint16_t templateId = 0;
  bool failOpen = false;
  int opened = 0;
  int closed = 0;
};

class ModelTest : public ::testing::Test {
 protected:
  ModelTest();
  ~ModelTest() override;

  // Writes KDR.tpl (UTF-8 text, stored GBK with CR LF) into the shared folder.
  void writeTemplate(const std::string& utf8Text);
  std::string templatePath() const;
  // A manager whose explorer shows many code lists.
  std::unique_ptr<CCLObjectManager> makeManager(bool singleView = false);

  testsupport::ScopedRegistry registry_;
  testsupport::TempDir shared_;
  platform::prompt::ScriptedPrompt prompt_;
  FakeStorageScript storage_;
};

// Roads with layers L1 (1001 with attributes X, Y, Z; 1002) and L2 (2001), current:
// Roads, L1, 1001, X. Stored when stored is true.
void buildRoads(CCLObjectManager& manager, bool stored);

// The error id of the object exception fn throws; -1 when it throws none.
template <typename Fn>
int thrownId(Fn fn) {
  try {
    fn();
  } catch (const CCLObjectException& error) {
    return error.GetID();
  }
  return -1;
}

// The message (UTF-8) of the object exception fn throws; "" when it throws none.
template <typename Fn>
std::string thrownText(Fn fn) {
  try {
    fn();
  } catch (const CCLObjectException& error) {
    return utf8(error.GetText());
  }
  return {};
}

}  // namespace kdrtest

// Everything a manager holds, as text: code lists with every field, layers, codes,
// attributes, deletion records and the selection.
class CLObjectManagerTestAccess {
 public:
  static std::string dump(const CCLObjectManager& manager);
  static const CCodelist* deletedRecord(const CCLObjectManager& manager, unsigned index);
  static CCodelist* codelist(const CCLObjectManager& manager, unsigned index);
  static bool adapt(CCLObjectManager& manager, unsigned index);
};

