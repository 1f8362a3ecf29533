/*
 * Checks which list names, folders and short cuts a CCLObjectManager accepts, and what a version
 * error of the database turns into during a load. The Is and CanMake calls only judge a text,
 * while the Make calls also trim the caller's string in place. Folder tests use real directories
 * and pass their paths in GBK, the code page of the model.
 */
#include "ModelFixture.h"

#include <filesystem>
#include <fstream>

namespace {

using kdrtest::ModelTest;

class ManagerValidationTest : public ModelTest {
 protected:
  std::unique_ptr<CCLObjectManager> m_ = makeManager();
};

TEST_F(ManagerValidationTest, CodeListNames) {
  m_->AddCodelist("Roads");
  m_->AddCodelist("Rivers");
  m_->SetCurrentCodelist("Roads");
  EXPECT_FALSE(m_->IsCodelistNameValid("   ", false));
  EXPECT_FALSE(m_->IsCodelistNameValid("a/b", true));
  // With false, taken names are refused, except that of the current list itself in any case. With
  // true, a taken name passes, but a forbidden character is still refused.
  EXPECT_TRUE(m_->IsCodelistNameValid("ROADS", false));
  EXPECT_FALSE(m_->IsCodelistNameValid("rivers", false));
  EXPECT_TRUE(m_->IsCodelistNameValid("rivers", true));
  std::string name = "  Lakes  ";
  EXPECT_TRUE(m_->MakeCodelistNameValid(name, false));
  EXPECT_EQ(name, "Lakes");
  const std::string typed = "  Rivers ";
  EXPECT_FALSE(m_->CanMakeCodelistNameValid(typed, false));
  EXPECT_EQ(typed, "  Rivers ");
}

TEST_F(ManagerValidationTest, FoldersAreExistingDirectoriesByAbsolutePathAsTyped) {
  testsupport::TempDir dir;
  const std::filesystem::path folder = std::filesystem::path(dir.path()) / "代码块";
  std::filesystem::create_directory(folder);
  const std::string file = dir.write("file.crf", "x");
  const std::string gbkFolder = kdrtest::gbk(folder.string());
  EXPECT_TRUE(m_->IsFolderNameValid(gbkFolder));
  EXPECT_TRUE(m_->IsFolderNameValid(gbkFolder + "/"));
  EXPECT_FALSE(m_->IsFolderNameValid(kdrtest::gbk(dir.path() + "/代码块X")));
  EXPECT_FALSE(m_->IsFolderNameValid(file));
  EXPECT_FALSE(m_->IsFolderNameValid("relative"));
  EXPECT_FALSE(m_->IsFolderNameValid("c:"));
  EXPECT_FALSE(m_->IsFolderNameValid(""));
  std::string typed = "  " + gbkFolder + " ";
  EXPECT_TRUE(m_->MakeFolderNameValid(typed));
  EXPECT_EQ(typed, gbkFolder);
  std::string upper = kdrtest::gbk(dir.path() + "/代码块");
  // Raises only the byte a, so the check below runs only if the path holds one. It then shows that
  // case matters in folder names.
  for (auto& c : upper) c = static_cast<char>(c == 'a' ? 'A' : c);
  if (upper != gbkFolder) EXPECT_FALSE(m_->IsFolderNameValid(upper));
}

TEST_F(ManagerValidationTest, ShortCutUniquenessNeedsACodeList) {
  // Without a current code list the answer is false, although no code holds the short cut.
  EXPECT_FALSE(m_->IsCodeShortCutUnique("1", nullptr));
  kdrtest::buildRoads(*m_, false);
  std::string key = "3";
  m_->UpdateCurrentCodeShortCut(key);
  // 03 is compared as the number 3, which the current code holds.
  EXPECT_FALSE(m_->IsCodeShortCutUnique("03", nullptr));
  EXPECT_TRUE(m_->IsCodeShortCutUnique("4", nullptr));
}

TEST_F(ManagerValidationTest, AVersionErrorOfTheDatabaseIsShownOnceAndTheLoadFails) {
  class VersionStorage : public CCLStorage {
   public:
    using CCLStorage::CCLStorage;
    void Prepare() override {}
    void Open() override {}
    void Close() override {}
    // Open succeeds and the error comes with the first list read, so the load fails while a
    // connection is already attached.
    void ReadCodelist(unsigned, CCodelist&) override { throw CCLDBException(-1, "newer release", "Corvex Vendb", ""); }
  };
  // Takes the place of the fixture's factory for this test; the fixture's destructor clears it.
  SetCLDatabaseStorageFactory([](CCLObjectManager* manager) -> std::unique_ptr<CCLStorage> {
    return std::make_unique<VersionStorage>(manager);
  });
  EXPECT_EQ(kdrtest::thrownId([&] { m_->LoadAllCodelist(false); }), 160);
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text, "newer release");
  EXPECT_FALSE(m_->IsStorageAttached());
}

}  // namespace
