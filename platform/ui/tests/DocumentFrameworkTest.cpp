#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

constexpr int ID_TOGGLE = 32771;
constexpr int ID_ONLY_WHEN_ON = 32772;
constexpr int ID_NOBODY = 32773;

// A document of text lines with one command and the state of another that depends on it.
class NoteDocument : public Document {
 public:
  explicit NoteDocument(bool refuseNew = false) : refuseNew_(refuseNew) {
    OnCommand(ID_TOGGLE, [this] { on = !on; });
    OnCommand(ID_ONLY_WHEN_ON, [this] { ++runs; });
    OnUpdateCommand(ID_ONLY_WHEN_ON, [this](CmdUI& ui) { ui.Enable(on); });
    OnUpdateCommand(ID_TOGGLE, [this](CmdUI& ui) { ui.SetCheck(on ? 1 : 0); });
  }
  bool on = false;
  int runs = 0;
  std::string text;
  void DeleteContents() override { text.clear(); }
  bool OnNewDocument() override { return !refuseNew_ && Document::OnNewDocument(); }

 protected:
  bool ReadFile(const std::string& path, std::string& error) override {
    std::ifstream in(path);
    if (!in) {
      error = "the file does not exist";
      return false;
    }
    std::getline(in, text);
    return true;
  }

 private:
  bool refuseNew_;
};

class NoteView : public View {
 public:
  void OnUpdate(View*, long hint, QObject*) override { updates.push_back(hint); }
  std::vector<long> updates;
};

class DocumentFrameworkTest : public ::testing::Test {
 protected:
  testsupport::ScopedRegistry registry;
  testsupport::TempDir files;
  platform::prompt::ScriptedPrompt prompt;
  Application app{"NoteProbe"};

  void startSingleDocument() {
    Application::StartupOptions options;
    options.templates.push_back(std::make_unique<DocTemplate>(
        DocTemplate::Kind::Single, 128, "\nNote\nNote\nNote files (*.note)\n.note",
        DocTemplate::Factories{[] { return new NoteDocument; }, [] { return new NoteView; }, {}, {}}));
    ASSERT_TRUE(app.StandardStartup(std::move(options)));
  }
};

TEST_F(DocumentFrameworkTest, CommandStatesComeFromTheirUpdateFunctions) {
  startSingleDocument();
  MainFrame* frame = app.GetMainWnd();
  ASSERT_NE(frame, nullptr);
  QMenu menu;
  QAction* toggle = frame->AddCommand(&menu, ID_TOGGLE, "Toggle");
  QAction* onlyWhenOn = frame->AddCommand(&menu, ID_ONLY_WHEN_ON, "Run");
  QAction* nobody = frame->AddCommand(&menu, ID_NOBODY, "Nobody");
  auto* document = static_cast<NoteDocument*>(frame->GetActiveDocument());

  frame->UpdateCommandUi();
  EXPECT_TRUE(toggle->isEnabled());
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_FALSE(onlyWhenOn->isEnabled());
  EXPECT_FALSE(nobody->isEnabled());  // a command nobody handles is disabled
  EXPECT_FALSE(frame->ExecuteCommand(ID_ONLY_WHEN_ON));
  EXPECT_EQ(document->runs, 0);

  toggle->trigger();
  EXPECT_TRUE(document->on);
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_TRUE(onlyWhenOn->isEnabled());
  EXPECT_TRUE(frame->ExecuteCommand(ID_ONLY_WHEN_ON));
  EXPECT_EQ(document->runs, 1);
}

TEST_F(DocumentFrameworkTest, OpeningFilesFillsTheRecentListInTheProfile) {
  startSingleDocument();
  const std::string a = files.write("a.note", "alpha\n");
  const std::string b = files.write("b.note", "beta\n");
  ASSERT_NE(app.OpenDocumentFile(a), nullptr);
  ASSERT_NE(app.OpenDocumentFile(b), nullptr);
  ASSERT_NE(app.OpenDocumentFile(a), nullptr);
  auto* document = static_cast<NoteDocument*>(app.GetMainWnd()->GetActiveDocument());
  EXPECT_EQ(document->text, "alpha");
  EXPECT_EQ(document->GetTitle(), "a.note");
  EXPECT_EQ(app.GetMainWnd()->windowTitle(), "a.note - NoteProbe");
  EXPECT_EQ(app.RecentFiles().Files(), (std::vector<std::string>{a, b}));

  const std::string key = "Software\\Terrak\\Gradia\\NoteProbe\\Recent File List";
  using platform::registry::Hive;
  EXPECT_EQ(platform::registry::readString(Hive::CurrentUser, key, "File1"), a);
  EXPECT_EQ(platform::registry::readString(Hive::CurrentUser, key, "File2"), b);

  // A file that cannot be opened is reported by name, leaves an empty document and drops
  // out of the recent list.
  const std::string gone = files.file("gone.note");
  app.AddToRecentFileList(gone);
  prompt.clear();
  app.GetMainWnd()->ExecuteCommand(ID_FILE_MRU_FILE1);
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_NE(prompt.shown()[0].text.find(gone), std::string::npos);
  EXPECT_EQ(static_cast<NoteDocument*>(app.GetMainWnd()->GetActiveDocument())->text, "");
  EXPECT_EQ(app.GetMainWnd()->GetActiveDocument()->GetTitle(), "Note");  // one document: no number
  EXPECT_EQ(app.RecentFiles().Files(), (std::vector<std::string>{a, b}));
}

TEST_F(DocumentFrameworkTest, EachDocumentOfAMultipleDocumentProgramHasItsFrame) {
  const std::string a = files.write("a.note", "alpha\n");
  const std::string b = files.write("b.note", "beta\n");
  Application::StartupOptions options;
  options.mdiFrame = [] { return new MainFrame(128, true); };
  options.templates.push_back(std::make_unique<DocTemplate>(
      DocTemplate::Kind::Multiple, 129, "\nNote\nNote\nNote files (*.note)\n.note",
      DocTemplate::Factories{[] { return new NoteDocument; }, [] { return new NoteView; }, {}, {}}));
  options.arguments = {QString::fromStdString(a)};
  ASSERT_TRUE(app.StandardStartup(std::move(options)));
  MainFrame* frame = app.GetMainWnd();
  ASSERT_TRUE(frame && frame->IsMdi());
  ASSERT_NE(app.OpenDocumentFile(b), nullptr);
  DocTemplate& docTemplate = *app.DocTemplates().front();
  ASSERT_EQ(docTemplate.Documents().size(), 2u);
  const auto children = frame->MdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 2);
  EXPECT_EQ(children[1]->windowTitle(), "b.note");

  // Closing the frame of a changed document asks first; Cancel keeps both.
  docTemplate.Documents()[1]->SetModifiedFlag(true);
  EXPECT_EQ(children[1]->windowTitle(), "b.note*");
  prompt.queue(platform::prompt::Answer::Cancel);
  EXPECT_FALSE(children[1]->close());
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text, "Save changes to b.note?");
  EXPECT_EQ(docTemplate.Documents().size(), 2u);
  prompt.queue(platform::prompt::Answer::No);
  EXPECT_TRUE(children[1]->close());
  EXPECT_EQ(docTemplate.Documents().size(), 1u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DocumentFrameworkTest, NewDocumentsOfAMultipleDocumentTemplateAreNumbered) {
  bool refuseNew = false;
  auto makeTemplate = [&refuseNew](unsigned id, const QString& docString) {
    return std::make_unique<DocTemplate>(
        DocTemplate::Kind::Multiple, id, docString,
        DocTemplate::Factories{[&refuseNew] { return new NoteDocument(refuseNew); }, [] { return new NoteView; }, {},
                               {}});
  };
  Application::StartupOptions options;
  options.mdiFrame = [] { return new MainFrame(128, true); };
  options.templates.push_back(makeTemplate(129, "\nNoname\nNote\nNote files (*.note)\n.note"));
  options.templates.push_back(makeTemplate(134, QString()));
  ASSERT_TRUE(app.StandardStartup(std::move(options)));
  DocTemplate& notes = *app.DocTemplates()[0];
  DocTemplate& unnamed = *app.DocTemplates()[1];

  std::vector<QString> titles;
  auto openNew = [&titles](DocTemplate& docTemplate) {
    if (Document* document = docTemplate.OpenDocumentFile("")) titles.push_back(document->GetTitle());
  };
  // The start-up's File New made "Noname1"; a refused new document uses up no number;
  // each template counts for itself, and one without a document name gives "Untitled".
  openNew(notes);
  refuseNew = true;
  EXPECT_EQ(notes.OpenDocumentFile(""), nullptr);
  refuseNew = false;
  openNew(unnamed);
  openNew(notes);
  openNew(unnamed);
  EXPECT_EQ(titles, (std::vector<QString>{"Noname2", "Untitled", "Noname3", "Untitled"}));
  EXPECT_EQ(notes.Documents().front()->GetTitle(), "Noname1");
}

TEST(RecentFileList, KeepsTheNewestDistinctFilesUpToItsSize) {
  testsupport::ScopedRegistry registry;
  platform::registry::setProfileName("RecentProbe");
  platform::registry::setRegistryKey("Terrak\\Gradia");
  RecentFileList list(3);
  for (const char* path : {"/a", "/b", "/c", "/b", "/d"}) list.Add(path);
  EXPECT_EQ(list.Files(), (std::vector<std::string>{"/d", "/b", "/c"}));
  list.WriteList();
  list.Remove(0);
  list.WriteList();
  RecentFileList reread(3);
  reread.ReadList();
  EXPECT_EQ(reread.Files(), (std::vector<std::string>{"/b", "/c"}));
}

TEST(CommandLine, TakesTheFirstNameAndTheSwitches) {
  testsupport::TempDir dir;
  const QString existing = QString::fromStdString(dir.write("job.frt", "x"));
  const QString folder = QString::fromStdString(dir.path());
  const QString dashed = QString::fromStdString(dir.write("-dashed.frt", "x"));
  struct Case {
    QStringList args;
    CommandLineInfo::ShellCommand command;
    std::string file;
    std::vector<std::string> switches;
  };
  const Case cases[] = {
      {{}, CommandLineInfo::FileNew, "", {}},
      {{"job.frt"}, CommandLineInfo::FileOpen, "job.frt", {}},
      {{"/RECOVERY"}, CommandLineInfo::FileNew, "", {"RECOVERY"}},
      {{"-impdlg", "C:\\data\\a.tesk", "extra"}, CommandLineInfo::FileOpen, "C:\\data\\a.tesk", {"impdlg"}},
      {{"/p", "page.frt"}, CommandLineInfo::FilePrint, "page.frt", {"p"}},
      // Absolute paths start like switches: existing ones and ones with a further '/' are files.
      {{existing}, CommandLineInfo::FileOpen, existing.toStdString(), {}},
      {{folder}, CommandLineInfo::FileOpen, folder.toStdString(), {}},
      {{dashed}, CommandLineInfo::FileOpen, dashed.toStdString(), {}},
      {{"/impdlg", "/home/u/new.tesk"}, CommandLineInfo::FileOpen, "/home/u/new.tesk", {"impdlg"}},
      // A switch's value may hold a path: only the part before the first ':' is its name.
      {{"/format:/home/u/x.frt", "-pnts", existing},
       CommandLineInfo::FileOpen,
       existing.toStdString(),
       {"format:/home/u/x.frt", "pnts"}},
      {{"/format:", "/FORMAT:a:b"}, CommandLineInfo::FileNew, "", {"format:", "FORMAT:a:b"}},
      {{"/home/u/x:y"}, CommandLineInfo::FileOpen, "/home/u/x:y", {}},
  };
  for (const Case& c : cases) {
    CommandLineInfo info = Application::ParseCommandLine(c.args);
    EXPECT_EQ(info.m_nShellCommand, c.command) << c.args.join(' ').toStdString();
    EXPECT_EQ(info.m_strFileName, c.file) << c.args.join(' ').toStdString();
    EXPECT_EQ(info.switches, c.switches) << c.args.join(' ').toStdString();
  }
}

}  // namespace
