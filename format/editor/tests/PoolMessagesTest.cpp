// The messages of the string pool window and of the pool commands, driven through the
// window's own controls: overwriting a pooled name (3), loading a string of another block
// type (19), a deletion that fails (4), saving an empty string (1110) and loading a string
// whose variables the current template lacks (1149); the window showing the pool as
// another editor left it, and opening at once, saying the pool could not be read (1251),
// while another program holds the pool's lock; saving the pool, by its command and at the
// end, while another program holds the lock: a wait with a Cancel (32 of the window texts
// when cancelled: the pool, named, was not saved).

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "DraloFixture.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloEditControl.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/MainFrame.h"
#include "format/editor/StringPoolDlg.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/FormatStringPool.h"
#include "format/engine/FrtFormatString.h"
#include "format/engine/tests/PoolFileContent.h"
#include "format/engine/tests/PoolLockHolder.h"

namespace dralo::test {
namespace {

namespace prompt = platform::prompt;
using D = CStringPoolDlg;

constexpr int kMeasurements = 10;
constexpr int kOutputRecord = 11010001;
constexpr int kNotAPoolVariable = 9999;

void Click(platform::ui::Dialog& dialog, int id) {
  auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
  ASSERT_NE(button, nullptr) << id;
  ASSERT_TRUE(button->isEnabled()) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

QStringList Entries(platform::ui::Dialog& dialog) {
  QStringList texts;
  if (auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(D::IDC_STRINGS)))
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// Picks an entry of a combo box as the user does.
void Pick(platform::ui::Dialog& dialog, int id, int index) {
  auto* box = qobject_cast<QComboBox*>(dialog.GetDlgItem(id));
  ASSERT_NE(box, nullptr);
  ASSERT_GE(index, 0);
  box->setCurrentIndex(index);
  emit box->activated(index);
}

std::unique_ptr<FrtFormatString> Pooled(const char* name, int blockType, const char* templateName, const char* text,
                                        int variable = 0) {
  auto string = std::make_unique<FrtFormatString>();
  string->SetDescriptions({name, "", "Dralo", "Sunday, December 13, 2026", templateName});
  string->SetKey({1, 1, static_cast<std::uint8_t>(blockType), 0});
  string->SetText(text);
  if (variable) string->AddVariable({static_cast<std::uint16_t>(variable), 0, 11, 0, 0});
  return string;
}

class PoolMessagesTest : public DraloAppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    format::CFormatStringPool& pool = *app_->m_pStringPool;
    pool.Add(Pooled("Existing", kMeasurements, "OstraD_Basic", "E"));
    pool.Add(Pooled("Other type", kMeasurements + 2, "OstraD_Basic", "T"));
    pool.Add(Pooled("Elsewhere", kMeasurements, "OstraB_Basic", "X%d", kNotAPoolVariable));
    EXPECT_NE(app_->OpenDocumentFile(WriteFixtureFormat()), nullptr);
    ASSERT_EQ(EditDocuments().size(), 1u);
    document_ = EditDocuments().front();
    ASSERT_EQ(document_->GetTreeView()->TreeCtrl()->SelectByData(kOutputRecord), 1);
  }
  QString EditorText() const { return document_->GetEditView()->Control().toPlainText(); }
  const FrtFormatString* PoolString(const char* name) const {
    FrtFormatString* string = nullptr;
    return app_->m_pStringPool->Get(name, string) == 1 ? string : nullptr;
  }

  CDraloDoc* document_ = nullptr;
};

TEST_F(PoolMessagesTest, SavingUnderAPooledNameAsksBeforeOverwriting) {
  const QString edited = EditorText();
  ASSERT_FALSE(edited.isEmpty());
  WithModal<D>(
      [&](D& dialog) {
        auto* name = qobject_cast<QLineEdit*>(dialog.GetDlgItem(D::IDC_NAME));
        name->setText(QStringLiteral("Existing"));
        emit name->textEdited(name->text());
        prompt_.clear();
        prompt_.queue(prompt::Answer::No);
        Click(dialog, D::IDC_ACTION);
        EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{3});
        EXPECT_EQ(prompt_.shown().front().text, "此格式串的名称已存在，您要覆盖吗？");
        EXPECT_TRUE(dialog.isVisible()) << "No keeps the window open";
        prompt_.queue(prompt::Answer::Yes);
        Click(dialog, D::IDC_ACTION);
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_SAVE)); });
  ASSERT_NE(PoolString("Existing"), nullptr);
  EXPECT_NE(PoolString("Existing")->Text(), "E") << "Yes overwrote it";
}

TEST_F(PoolMessagesTest, AnEmptyStringIsNotPooled) {
  ASSERT_TRUE(Frame().ExecuteCommand(ID_CLEAR_STRING));
  ASSERT_TRUE(EditorText().isEmpty());
  prompt_.clear();
  // Should the command open the pool window, it is closed and the test fails.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "a window opened";
      modal->close();
    }
  });
  guard.start(0);
  const int count = app_->m_pStringPool->GetCount();
  ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_SAVE));
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{1110});
  EXPECT_EQ(prompt_.shown().front().text.rfind("空格式字串不能存入池中。", 0), 0u) << prompt_.shown().front().text;
  EXPECT_EQ(prompt_.shown().front().icon, prompt::Icon::Warning);
  EXPECT_EQ(app_->m_pStringPool->GetCount(), count);
}

TEST_F(PoolMessagesTest, LoadingAStringOfAnotherBlockTypeAsksFirst) {
  prompt_.clear();
  WithModal<D>(
      [&](D& dialog) {
        auto* types = qobject_cast<QComboBox*>(dialog.GetDlgItem(D::IDC_BLOCK_TYPES));
        Pick(dialog, D::IDC_BLOCK_TYPES, types->findData(kMeasurements + 2));
        EXPECT_EQ(Entries(dialog), QStringList{QStringLiteral("Other type")});
        // Enter on the question, which warns that data may be lost, answers No.
        Click(dialog, D::IDC_ACTION);
        EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{19});
        EXPECT_EQ(prompt_.shown().front().text, "选择的数据块类型不对应。如继续处理，可能会丢失数据。继续吗？");
        EXPECT_TRUE(dialog.isVisible()) << "Enter loaded the string of another block type";
        prompt_.queue(prompt::Answer::Yes);
        Click(dialog, D::IDC_ACTION);
        prompt_.queue(prompt::Answer::Yes);  // replace the edited string
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_LOAD)); });
  EXPECT_EQ(EditorText(), QStringLiteral("T"));
}

TEST_F(PoolMessagesTest, AStringWhoseVariablesTheTemplateLacksIsNotLoaded) {
  const QString before = EditorText();
  prompt_.clear();
  WithModal<D>(
      [&](D& dialog) {
        auto* templates = qobject_cast<QComboBox*>(dialog.GetDlgItem(D::IDC_TEMPLATES));
        Pick(dialog, D::IDC_TEMPLATES, templates->findText(QStringLiteral("OstraB_Basic")));
        EXPECT_EQ(Entries(dialog), QStringList{QStringLiteral("Elsewhere")});
        Click(dialog, D::IDC_ACTION);
        prompt_.queue(prompt::Answer::Yes);  // replace the edited string
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_LOAD)); });
  ASSERT_EQ(prompt_.shownIds(), (std::vector<unsigned>{1150, 1149}));
  EXPECT_EQ(prompt_.shown().back().text.rfind("此格式字串作用于其他仪器.\n\n一些变量对当前选定的仪器无效。, \n 字串不能 加载。", 0), 0u)
      << prompt_.shown().back().text;
  EXPECT_EQ(prompt_.shown().back().icon, prompt::Icon::Error);
  EXPECT_EQ(EditorText(), before) << "the editor is unchanged";
}

TEST_F(PoolMessagesTest, ADeletionThatFailsSaysSo) {
  prompt_.clear();
  WithModal<D>(
      [&](D& dialog) {
        ASSERT_TRUE(Entries(dialog).contains(QStringLiteral("Existing")));
        auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(D::IDC_STRINGS));
        list->setCurrentItem(list->findItems(QStringLiteral("Existing"), Qt::MatchExactly).front());
        // The string went from the pool while the window showed it.
        ASSERT_EQ(app_->m_pStringPool->Remove("Existing"), 1);
        prompt_.queue(prompt::Answer::Yes);  // really remove
        Click(dialog, D::IDC_DELETE);
        EXPECT_EQ(prompt_.shownIds(), (std::vector<unsigned>{16, 4}));
        EXPECT_EQ(prompt_.shown().back().text, "从池中删除字串时出错。");
        EXPECT_EQ(prompt_.shown().back().icon, prompt::Icon::Error);
        EXPECT_TRUE(Entries(dialog).contains(QStringLiteral("Existing"))) << "the list is left as it was";
        Click(dialog, D::IDC_CLOSE);
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_LOAD)); });
}

TEST_F(PoolMessagesTest, ThePoolWindowShowsWhatAnotherEditorWrote) {
  ASSERT_EQ(app_->m_pStringPool->Save(), 1);
  {
    format::CFormatStringPool other(app_->m_pStringPool->GetFilePath());
    ASSERT_EQ(other.Load(), 1);
    other.Add(Pooled("From the other editor", kMeasurements, "OstraD_Basic", "O"));
    ASSERT_EQ(other.Remove("Existing"), 1);
    ASSERT_EQ(other.Save(), 1);
  }
  WithModal<D>(
      [&](D& dialog) {
        EXPECT_EQ(Entries(dialog), QStringList{QStringLiteral("From the other editor")});
        Click(dialog, D::IDC_CLOSE);
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_LOAD)); });
}

// Another program holds the pool's lock (an editor stopped half-way through a save) after
// another editor changed the pool: the window opens at once with the pool as this editor
// last read it and says that the pool could not be read, while a timer on the window's
// thread keeps firing; once the lock is free the window shows the pool as it is.
TEST_F(PoolMessagesTest, WithThePoolLockedElsewhereTheWindowOpensAtOnceAndSaysSo) {
  ASSERT_EQ(app_->m_pStringPool->Save(), 1);
  const std::string path = app_->m_pStringPool->GetFilePath();
  {
    format::CFormatStringPool other(path);
    ASSERT_EQ(other.Load(), 1);
    other.Add(Pooled("From the other editor", kMeasurements, "OstraD_Basic", "O"));
    ASSERT_EQ(other.Save(), 1);
  }
  format::test::PoolLockHolder holder(path);
  ASSERT_TRUE(holder.holds());

  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(10);
  prompt_.clear();
  WithModal<D>(
      [&](D& dialog) {
        ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{1251});
        const std::string text = prompt_.shown().front().text;
        EXPECT_EQ(text.rfind("不能加载字串池。", 0), 0u) << text;
        EXPECT_NE(text.find("pool.dat"), std::string::npos) << text;
        // The lock's own account of the wait: none, however busy the machine.
        EXPECT_NE(text.find("正被另一个程序占用（已等待 0 秒）"), std::string::npos)
            << "the window's thread waited for the lock: " << text;
        EXPECT_EQ(prompt_.shown().front().icon, prompt::Icon::Warning);
        EXPECT_TRUE(Entries(dialog).contains(QStringLiteral("Existing"))) << "the pool as last read";
        EXPECT_FALSE(Entries(dialog).contains(QStringLiteral("From the other editor")));
        const int before = ticks;
        QTest::qWait(200);
        EXPECT_GT(ticks, before) << "the timer on the window's thread keeps firing";
        Click(dialog, D::IDC_CLOSE);
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_LOAD)); });
  holder.release();

  prompt_.clear();
  WithModal<D>(
      [&](D& dialog) {
        EXPECT_TRUE(Entries(dialog).contains(QStringLiteral("From the other editor")));
        Click(dialog, D::IDC_CLOSE);
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_LOAD)); });
  EXPECT_TRUE(prompt_.shownIds().empty());
}

// Ends a save's wait for the pool's lock as a row says, once the waiting window has shown
// and a timer on the window's thread has kept firing while it shows.
class WaitingWindowWatch {
 public:
  explicit WaitingWindowWatch(std::function<void(QProgressDialog&)> end) {
    QObject::connect(&ticker_, &QTimer::timeout, [this, end] {
      ++ticks_;
      QProgressDialog* waiting = nullptr;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(window); progress && progress->isVisible()) waiting = progress;
      if (!waiting || ended) return;
      if (shownAtTick_ < 0) {
        shownAtTick_ = ticks_;
        label = waiting->labelText();
        title = waiting->windowTitle();
      }
      if (ticks_ - shownAtTick_ < kTicksWhileShown) return;
      ended = true;
      sinceEnded.start();
      end(*waiting);
    });
    ticker_.start(10);
  }

  static constexpr int kTicksWhileShown = 5;
  bool ended = false;
  QElapsedTimer sinceEnded;
  QString label;
  QString title;

 private:
  QTimer ticker_;
  int ticks_ = 0;
  int shownAtTick_ = -1;
};

// A Cancel that did nothing would leave the save waiting for the lock's whole bound (30 s);
// half of it tells the two apart also on a machine busy with other tests.
constexpr qint64 kEndsWithinMs = 15000;

void ClickCancel(QProgressDialog& waiting) {
  auto* cancel = waiting.findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
}

enum class WaitEnd { Cancel, LockReleased };

class PoolSaveWaitTest : public PoolMessagesTest, public ::testing::WithParamInterface<WaitEnd> {};

// Another program holds the pool's lock when a string is pooled: the save waits with the
// window's thread serving its events and, after a moment, a small window saying what it
// waits for. Its Cancel ends the wait at once: the pool could not be saved, the message
// names pool.dat, the pool keeps the string and a later save writes it. A lock let go
// while the window shows ends the wait too, the string saved without a click.
TEST_P(PoolSaveWaitTest, TheSaveWaitsForAnotherProgramsLockWithACancel) {
  ASSERT_EQ(app_->m_pStringPool->Save(), 1);
  const std::string path = app_->m_pStringPool->GetFilePath();
  format::test::PoolLockHolder holder(path);
  ASSERT_TRUE(holder.holds());
  const WaitEnd end = GetParam();
  WaitingWindowWatch watch([&](QProgressDialog& waiting) {
    if (end == WaitEnd::Cancel) ClickCancel(waiting);
    else holder.release();
  });
  prompt_.clear();
  WithModal<D>(
      [&](D& dialog) {
        auto* name = qobject_cast<QLineEdit*>(dialog.GetDlgItem(D::IDC_NAME));
        name->setText(QStringLiteral("Waited for"));
        emit name->textEdited(name->text());
        Click(dialog, D::IDC_ACTION);
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_SAVE)); });
  ASSERT_TRUE(watch.ended) << "no waiting window showed";
  EXPECT_LT(watch.sinceEnded.elapsed(), kEndsWithinMs) << "the wait went on";
  EXPECT_EQ(watch.label, QString::fromUtf8("正在等待其他程序释放字串池…"));
  EXPECT_EQ(watch.title, QStringLiteral("Dralo"));
  ASSERT_NE(PoolString("Waited for"), nullptr);

  if (end == WaitEnd::Cancel) {
    ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{32});
    const std::string text = prompt_.shown().front().text;
    EXPECT_EQ(text.rfind("不能保存字串池 ", 0), 0u) << text;
    EXPECT_NE(text.find("pool.dat"), std::string::npos) << text;
    EXPECT_NE(text.find("的等待已取消"), std::string::npos) << text;
    EXPECT_TRUE(app_->m_pStringPool->IsChanged());
    EXPECT_EQ(format::test::PoolFileContent(path).count("Waited for"), 0u);
    holder.release();
    ASSERT_EQ(app_->m_pStringPool->Save(), 1) << app_->m_pStringPool->GetLastError();
  } else {
    EXPECT_TRUE(prompt_.shownIds().empty());
  }
  EXPECT_FALSE(app_->m_pStringPool->IsChanged());
  EXPECT_EQ(format::test::PoolFileContent(path).count("Waited for"), 1u);
}

INSTANTIATE_TEST_SUITE_P(HowTheWaitEnds, PoolSaveWaitTest, ::testing::Values(WaitEnd::Cancel, WaitEnd::LockReleased),
                         [](const auto& info) { return info.param == WaitEnd::Cancel ? "Cancel" : "LockReleased"; });

// The program ends with pooled strings not saved while another program holds the lock: the
// save at the end waits with the same window, its Cancel ends the program at once, saying
// that the pool could not be saved, and the file stays as it was.
TEST_F(PoolMessagesTest, AtTheEndTheSaveWaitsForAnotherProgramsLockWithACancel) {
  const std::string path = app_->m_pStringPool->GetFilePath();
  ASSERT_TRUE(app_->m_pStringPool->IsChanged());
  format::test::PoolLockHolder holder(path);
  ASSERT_TRUE(holder.holds());
  WaitingWindowWatch watch(ClickCancel);
  prompt_.clear();
  Stop();
  ASSERT_TRUE(watch.ended) << "no waiting window showed";
  EXPECT_LT(watch.sinceEnded.elapsed(), kEndsWithinMs) << "the wait went on";
  EXPECT_EQ(watch.label, QString::fromUtf8("正在等待其他程序释放字串池…"));
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{32}) << "said once, not again as the pool goes";
  EXPECT_NE(prompt_.shown().front().text.find("pool.dat"), std::string::npos) << prompt_.shown().front().text;
  holder.release();
  EXPECT_TRUE(format::test::PoolFileContent(path).empty());
}

}  // namespace
}  // namespace dralo::test
