// Closing a document: the question comes only when the grid changed, and Yes saves under a
// new name until the view has saved under one.
#include "MirelFixture.h"

namespace {

// A host whose Save As dialog is cancelled and counted.
class CountingHost : public mirel::PointFileHost {
 public:
  // Lets a test tell a Save As that was opened and cancelled from one that never opened.
  int saveAsDialogs = 0;
  int openKind() override { return mirel::kKindNone; }
  // An empty result stands for Cancel, so saving through this host never gets a file name.
  std::optional<mirel::SaveAsChoice> runSaveAsDialog(const mirel::SaveAsRequest&) override {
    ++saveAsDialogs;
    return std::nullopt;
  }
  bool importUserAscii(mirel::CMirelPointFile&, const std::string&) override { return false; }
  bool exportAscii(mirel::CMirelPointFile&, const std::string&) override { return false; }
  void begin() override {}
  void end() override {}
};

TEST_F(MirelTest, AnUntouchedGridAsksNothingEvenWithTheModifiedFlag) {
  makeView();
  // The flag alone must not bring up the question: no cell has been edited here.
  document_->SetModifiedFlag(true);
  EXPECT_TRUE(document_->SaveModified());
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(MirelTest, AFileOfKindFiveAsksWithoutEdits) {
  // The kind goes to the view as an update hint before its initial update, and the question then
  // comes without an edit.
  makeView({point("1", 1, 2, 0, mirel::kStatePosition)}, mirel::kKindNone);
  document_->SetTitle(QStringLiteral("points.txt"));
  prompt_.queue(platform::prompt::Answer::Cancel);
  EXPECT_FALSE(document_->SaveModified()) << "Cancel keeps the document open";
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text, "Do you want to save? points.txt ?");
  EXPECT_EQ(prompt_.shown()[0].buttons(), platform::prompt::Buttons::YesNoCancel);
  // Cancel settled nothing, so the second call asks again and needs an answer of its own.
  prompt_.queue(platform::prompt::Answer::No);
  EXPECT_TRUE(document_->SaveModified()) << "No closes without saving";
}

TEST_F(MirelTest, YesOnATeskFileNeverSavedAsRunsSaveAs) {
  CountingHost host;
  makeView({point("1", 1, 2, 0, mirel::kStatePosition)}, 0, &host);
  // A file name and a kind do not count as saved: the view itself has not saved under a name yet,
  // so Yes leads to Save As.
  document_->PointFile().m_szFileName = registry_.windowsDir() + "/job.tesk";
  document_->PointFile().m_nKind = mirel::kKindTesk8;
  type(1, 1, "2");
  prompt_.queue(platform::prompt::Answer::Yes);
  EXPECT_FALSE(document_->SaveModified()) << "the cancelled Save As keeps the document open";
  EXPECT_EQ(host.saveAsDialogs, 1);
  EXPECT_FALSE(view_->HasSavedAs());
  // After the cancelled Save As the edit still counts as unsaved, so it is not lost.
  EXPECT_TRUE(view_->IsChanged());
}

}  // namespace
