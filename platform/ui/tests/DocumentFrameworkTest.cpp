#include "OpenFileSpellings.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogTexts.h"
#include "platform/ui/Document.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/View.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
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
  bool WriteFile(const std::string& path, std::string& error) override {
    const platform::fs::Result saved = platform::fs::atomicSave(path, text + "\n", platform::fs::userDocument(platform::fs::readsNothing()));
    error = saved.error;
    return static_cast<bool>(saved);
  }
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

  // A multiple-document program of notes started on the first file (none: a new note); the
  // other files are opened in order.
  MainFrame* startMultipleDocument(const std::vector<std::string>& paths, std::vector<MenuItem> menu = {}) {
    Application::StartupOptions options;
    options.mdiFrame = [menu] {
      auto* frame = new MainFrame(128, true);
      if (!menu.empty()) frame->ShowMenuBar(menu, {}, ID_FILE_MRU_FILE1);
      return frame;
    };
    options.templates.push_back(std::make_unique<DocTemplate>(
        DocTemplate::Kind::Multiple, 129, "\nNote\nNote\nNote files (*.note)\n.note",
        DocTemplate::Factories{[] { return new NoteDocument; }, [] { return new NoteView; }, {}, {}}));
    if (!paths.empty()) options.arguments = {paths.front()};
    if (!app.StandardStartup(std::move(options))) return nullptr;
    for (std::size_t i = 1; i < paths.size(); ++i)
      if (!app.OpenDocumentFile(paths[i])) return nullptr;
    return app.GetMainWnd();
  }
  static NoteDocument* noteOf(QMdiSubWindow* window) {
    auto* frame = qobject_cast<ChildFrame*>(window);
    return frame && frame->GetActiveView() ? static_cast<NoteDocument*>(frame->GetActiveView()->GetDocument()) : nullptr;
  }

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

// A file named in GBK bytes beside its UTF-8 twin is told from it in the caption by the twin's
// mark, as the drive paths of the program's texts tell them apart.
TEST_F(DocumentFrameworkTest, TheCaptionOfAGbkTwinCarriesItsMark) {
  startSingleDocument();
  const std::string utf8 = files.write("测量.note", "utf8\n");
  const std::string gbk = files.write("\xB2\xE2\xC1\xBF.note", "gbk\n");
  const struct {
    std::string file;
    QString caption;
  } rows[] = {{gbk, QString::fromUtf8("测量.note (GBK)")}, {utf8, QString::fromUtf8("测量.note")}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption.toStdString());
    ASSERT_NE(app.OpenDocumentFile(row.file), nullptr);
    EXPECT_EQ(app.GetMainWnd()->GetActiveDocument()->GetTitle(), row.caption);
    EXPECT_EQ(app.GetMainWnd()->windowTitle(), row.caption + " - NoteProbe");
  }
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

  // A file that cannot be opened is reported by name (its drive path, a name in GBK bytes as
  // it reads), leaves an empty document and drops out of the recent list.
  const std::string gone = files.file("\xB2\xE2\x81\x5C.note");
  app.AddToRecentFileList(gone);
  prompt.clear();
  app.GetMainWnd()->ExecuteCommand(ID_FILE_MRU_FILE1);
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_NE(prompt.shown()[0].text.find(platform::fs::shownPath(files.file("测乗.note"))), std::string::npos)
      << prompt.shown()[0].text;
  EXPECT_EQ(prompt.shown()[0].text.find(files.path()), std::string::npos) << "a machine path shown";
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
  options.arguments = {a};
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

// A file is shown by one document: opening it again, however it is named, brings its window
// to the front and reads nothing (the unsaved work stays).
TEST_F(DocumentFrameworkTest, OpeningAnOpenFileBringsItsWindowForward) {
  const std::string a = files.write("a.note", "alpha\n");
  const std::string b = files.write("b.note", "beta\n");
  MainFrame* frame = startMultipleDocument({a, b});
  ASSERT_NE(frame, nullptr);
  QMdiArea& area = *frame->MdiArea();
  NoteDocument* first = noteOf(area.subWindowList()[0]);
  ASSERT_NE(first, nullptr);
  first->text = "alpha, changed";
  first->SetModifiedFlag(true);
  for (const uitest::FileSpelling& spelling : uitest::openFileSpellings(a)) {
    area.setActiveSubWindow(area.subWindowList()[1]);
    EXPECT_EQ(app.OpenDocumentFile(spelling.path), first) << spelling.what;
    EXPECT_EQ(area.subWindowList().size(), 2) << spelling.what;
    EXPECT_EQ(noteOf(area.activeSubWindow()), first) << spelling.what << ": its window came forward";
    EXPECT_EQ(first->text, "alpha, changed") << spelling.what << ": nothing was read again";
    EXPECT_EQ(app.FindOpenDocument(spelling.path), first) << spelling.what;
  }
  EXPECT_EQ(app.FindOpenDocument(files.write("c.note", "gamma\n")), nullptr);
}

// A document writes only its own file or one the user chose: a file another window shows is
// refused, and its own file, changed on disk by another program since it was read, is
// replaced only when the user says so.
TEST_F(DocumentFrameworkTest, ASaveNeverOverwritesAnotherWindowsFileNorUnseenChangesUnasked) {
  const std::string a = files.write("a.note", "alpha\n");
  const std::string b = files.write("b.note", "beta\n");
  MainFrame* frame = startMultipleDocument({a, b});
  ASSERT_NE(frame, nullptr);
  NoteDocument* first = noteOf(frame->MdiArea()->subWindowList()[0]);
  NoteDocument* second = noteOf(frame->MdiArea()->subWindowList()[1]);
  ASSERT_TRUE(first && second);

  prompt.clear();
  EXPECT_FALSE(second->DoSave(files.path() + "/./a.note"));
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_NE(prompt.shown()[0].text.find("open in another window"), std::string::npos) << prompt.shown()[0].text;
  EXPECT_EQ(files.read("a.note"), "alpha\n");
  EXPECT_EQ(second->GetPathName(), b) << "the refused Save As changed nothing";

  // Unchanged on disk: saved without a question.
  prompt.clear();
  first->text = "alpha 2";
  EXPECT_TRUE(first->DoFileSave());
  EXPECT_TRUE(prompt.shown().empty());
  // Another program writes the file (beside it, then renamed over it): the save asks; No (or
  // nobody answering, or Enter) keeps it.
  files.write("theirs.note", "theirs\n");
  std::filesystem::rename(files.file("theirs.note"), a);
  first->text = "alpha 3";
  first->SetModifiedFlag(true);
  prompt.queue(platform::prompt::Answer::No);
  EXPECT_FALSE(first->DoFileSave());
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].buttons(), platform::prompt::Buttons::YesNo);
  // The file by its drive path, never the machine's.
  EXPECT_NE(prompt.shown()[0].text.find(platform::fs::shownPath(a)), std::string::npos) << prompt.shown()[0].text;
  EXPECT_EQ(prompt.shown()[0].text.find(a), std::string::npos) << prompt.shown()[0].text;
  EXPECT_EQ(files.read("a.note"), "theirs\n");
  EXPECT_TRUE(first->IsModified());
  // Enter in the question keeps their file too.
  prompt.clear();
  EXPECT_FALSE(first->DoFileSave());
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(defaultAnswer(prompt.shown()[0]), platform::prompt::Answer::No);
  EXPECT_EQ(files.read("a.note"), "theirs\n");
  EXPECT_TRUE(first->IsModified());
  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_TRUE(first->DoFileSave());
  EXPECT_EQ(files.read("a.note"), "alpha 3\n");
  prompt.clear();
  first->text = "alpha 4";
  EXPECT_TRUE(first->DoFileSave()) << "its own save is no change by another program";
  EXPECT_TRUE(prompt.shown().empty());
}

// A document holds its file open: no other writer of the program replaces it (an export, a
// print to a file), its own save does and holds the new file, and closing it lets go.
TEST_F(DocumentFrameworkTest, ADocumentsFileIsReplacedOnlyByItsOwnSaveWhileItIsOpen) {
  const std::string a = files.write("笔记.note", "alpha\n");
  MainFrame* frame = startMultipleDocument({a});
  ASSERT_NE(frame, nullptr);
  NoteDocument* note = noteOf(frame->MdiArea()->subWindowList()[0]);
  ASSERT_NE(note, nullptr);
  for (const char* round : {"as opened", "after its own save"}) {
    SCOPED_TRACE(round);
    for (const auto& rules : {platform::fs::userDocument(platform::fs::readsNothing()), platform::fs::intoFolder(platform::fs::readsNothing())}) {
      const platform::fs::Result exported = platform::fs::atomicSave(a, "export\n", rules);
      EXPECT_FALSE(exported);
      EXPECT_NE(exported.error.find(a), std::string::npos) << exported.error;
      EXPECT_NE(exported.error.find("it is open in this program"), std::string::npos) << exported.error;
    }
    EXPECT_NE(files.read("笔记.note"), "export\n");
    note->text = "alpha 2";
    EXPECT_TRUE(note->DoFileSave());
    EXPECT_EQ(files.read("笔记.note"), "alpha 2\n");
  }
  note->OnCloseDocument();
  EXPECT_TRUE(platform::fs::atomicSave(a, "export\n", platform::fs::userDocument(platform::fs::readsNothing())));
}

// Save As refuses a file open in this program or in another program of the suite in its
// dialog, with the reason, before any question to replace it, and the dialog stays for
// another name; the document's own file is no such refusal.
TEST_F(DocumentFrameworkTest, SaveAsRefusesAnOpenFileBeforeAnyReplaceQuestion) {
  const std::string a = files.write("笔记.note", "alpha\n");
  const std::string held = files.write("他处/测量.note", "held elsewhere\n");
  MainFrame* frame = startMultipleDocument({a});
  ASSERT_NE(frame, nullptr);
  NoteDocument* note = noteOf(frame->MdiArea()->subWindowList()[0]);
  ASSERT_NE(note, nullptr);
  note->text = "alpha 2";
  const platform::fs::testing::HeldByAnotherProgram openThere(held);
  {
    testsupport::ModalScripts scripts;
    scripts.add([&](QWidget& window) {
      testsupport::typeFileName(window, QString::fromStdString(held));
      EXPECT_TRUE(window.isVisible()) << "the open file is refused and the dialog stays";
      ASSERT_EQ(prompt.shown().size(), 1u);
      EXPECT_NE(prompt.shown().front().text.find("测量.note"), std::string::npos) << prompt.shown().front().text;
      EXPECT_NE(prompt.shown().front().text.find("open in another program"), std::string::npos)
          << prompt.shown().front().text;
      testsupport::typeFileName(window, QString::fromStdString(files.file("他处/新.note")));
    });
    prompt.clear();
    EXPECT_TRUE(note->DoSave(""));
    EXPECT_EQ(scripts.pending(), 0u);
    EXPECT_EQ(scripts.unexpected(), 0) << "a question to replace the open file was asked";
  }
  EXPECT_EQ(files.read("他处/测量.note"), "held elsewhere\n");
  EXPECT_EQ(files.read("他处/新.note"), "alpha 2\n");

  // Its own file, chosen again: no refusal, only the question whether to replace it.
  testsupport::ModalScripts again;
  again.add([&](QWidget& window) {
    testsupport::typeFileName(window, QString::fromStdString(files.file("他处/新.note")));
  });
  prompt.clear();
  prompt.queue(platform::prompt::Answer::Yes);
  note->text = "alpha 3";
  EXPECT_TRUE(note->DoSave(""));
  EXPECT_EQ(files.read("他处/新.note"), "alpha 3\n");
  EXPECT_EQ(again.pending(), 0u);
  EXPECT_EQ(again.unexpected(), 0);
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text, texts::replaceExisting(files.file("他处/新.note")));
}

// A name typed without the program's extension names the file with it: an existing file of
// that name gets the question to replace it like any other, and only Yes replaces it.
TEST_F(DocumentFrameworkTest, SaveAsAsksBeforeReplacingTheFileItsExtensionNames) {
  const std::string a = files.write("笔记.note", "alpha\n");
  files.write("他处/旧.note", "old\n");
  MainFrame* frame = startMultipleDocument({a});
  ASSERT_NE(frame, nullptr);
  NoteDocument* note = noteOf(frame->MdiArea()->subWindowList()[0]);
  ASSERT_NE(note, nullptr);
  note->text = "alpha 2";
  testsupport::ModalScripts scripts;
  scripts.add([&](QWidget& window) {
    testsupport::typeFileName(window, QString::fromStdString(files.file("他处/旧")));
  });
  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_TRUE(note->DoSave(""));
  EXPECT_EQ(scripts.pending(), 0u);
  EXPECT_EQ(scripts.unexpected(), 0);
  ASSERT_EQ(prompt.shown().size(), 1u) << "the file was replaced without a question";
  EXPECT_EQ(prompt.shown()[0].text, texts::replaceExisting(files.file("他处/旧.note")));
  EXPECT_EQ(files.read("他处/旧.note"), "alpha 2\n");
  EXPECT_FALSE(std::filesystem::exists(files.file("他处/旧")));
  EXPECT_EQ(note->GetPathName(), files.file("他处/旧.note"));
}

// File Close and File Exit on a changed document, in a multiple- and a single-document
// program, ask once whether to save it and do as answered: Cancel keeps the window, No closes
// it with the file as it was, and no question is left over.
class DocumentClosing : public DocumentFrameworkTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(DocumentClosing, AChangedDocumentAsksOnceAndDoesAsAnswered) {
  const bool multiple = std::get<0>(GetParam());
  const int command = std::get<1>(GetParam());
  const std::string a = files.write("笔记.note", "alpha\n");
  MainFrame* frame = nullptr;
  if (multiple) {
    frame = startMultipleDocument({a});
  } else {
    startSingleDocument();
    ASSERT_NE(app.OpenDocumentFile(a), nullptr);
    frame = app.GetMainWnd();
  }
  ASSERT_NE(frame, nullptr);
  auto* note = static_cast<NoteDocument*>(multiple ? noteOf(frame->MdiArea()->subWindowList()[0])
                                                   : frame->GetActiveDocument());
  ASSERT_NE(note, nullptr);
  note->text = "alpha 2";
  note->SetModifiedFlag(true);
  const auto windowShown = [&] {
    return frame->isVisible() && (!multiple || !frame->MdiArea()->subWindowList().isEmpty());
  };
  for (const platform::prompt::Answer answer : {platform::prompt::Answer::Cancel, platform::prompt::Answer::No}) {
    const bool keeps = answer == platform::prompt::Answer::Cancel;
    SCOPED_TRACE(keeps ? "Cancel" : "No");
    prompt.clear();
    prompt.queue(answer);
    frame->ExecuteCommand(command);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(windowShown(), keeps);
    EXPECT_EQ(files.read("笔记.note"), "alpha\n");
  }
}

INSTANTIATE_TEST_SUITE_P(FileCloseAndExit, DocumentClosing,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(ID_FILE_CLOSE, ID_APP_EXIT)));

// The menu entry that holds the place of the recent files is no command: disabled while the
// list is empty, gone once files take its place. Each entry names its file by its drive
// path; a file in a folder named in GBK bytes (数据/测乗) beside the folder's UTF-8 twin reads
// as its characters there with the twin's mark, and opens by its bytes.
TEST_F(DocumentFrameworkTest, TheRecentFilesTakeThePlaceOfADisabledPlaceholder) {
  platform::fs::ScopedDrive drive('N', files.path());
  const std::string a = files.write("a.note", "alpha\n");
  const std::string b = files.write("\xCA\xFD\xBE\xDD/\xB2\xE2\x81\x5C.note", "beta\n");
  files.write("数据/测乗.note", "the UTF-8 twin\n");
  const std::vector<MenuItem> menu = {
      MenuItem{0, "File", {MenuItem{ID_FILE_OPEN, "Open", {}}, MenuItem{ID_FILE_MRU_FILE1, "Recent files", {}}}}};
  MainFrame* frame = startMultipleDocument({}, menu);
  ASSERT_NE(frame, nullptr);
  QMenu* file = frame->menuBar()->actions().front()->menu();
  ASSERT_NE(file, nullptr);
  auto shown = [file] {
    emit file->aboutToShow();
    std::vector<std::pair<QString, bool>> entries;
    for (QAction* action : file->actions())
      if (action->isVisible()) entries.emplace_back(action->text(), action->isEnabled());
    return entries;
  };
  using Entries = std::vector<std::pair<QString, bool>>;
  EXPECT_EQ(shown(), (Entries{{"Open", true}, {"Recent files", false}}));

  ASSERT_NE(app.OpenDocumentFile(a), nullptr);
  ASSERT_NE(app.OpenDocumentFile(b), nullptr);
  for (QMdiSubWindow* window : frame->MdiArea()->subWindowList()) window->close();
  ASSERT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
  frame->UpdateCommandUi();
  // Each by its drive path, as the user reads every path.
  EXPECT_EQ(shown(), (Entries{{"Open", true},
                              {QStringLiteral("&1 N:\\数据 (GBK)\\测乗.note"), true},
                              {QStringLiteral("&2 N:\\a.note"), true}}));
  // The placeholder, triggered all the same, opens nothing.
  for (QAction* action : file->actions())
    if (action->text() == "Recent files") action->trigger();
  EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
  for (QAction* action : file->actions())
    if (action->isVisible() && action->text().startsWith("&2")) action->trigger();
  ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(noteOf(frame->MdiArea()->subWindowList()[0])->text, "alpha");
  for (QAction* action : file->actions())
    if (action->isVisible() && action->text().startsWith("&2")) action->trigger();
  ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(noteOf(frame->MdiArea()->subWindowList()[1])->text, "beta");
  EXPECT_EQ(frame->MdiArea()->subWindowList()[1]->windowTitle(), QStringLiteral("测乗.note"));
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
  const std::string existing = dir.write("job.frt", "x");
  const std::string folder = dir.path();
  const std::string dashed = dir.write("-dashed.frt", "x");
  // A name that is no UTF-8 (GBK bytes from another machine) keeps its bytes.
  const std::string gbkNamed = dir.write("\xB2\xE2\xC1\xBF.frt", "x");
  struct Case {
    std::vector<std::string> args;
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
      {{existing}, CommandLineInfo::FileOpen, existing, {}},
      {{folder}, CommandLineInfo::FileOpen, folder, {}},
      {{dashed}, CommandLineInfo::FileOpen, dashed, {}},
      {{gbkNamed, "/p"}, CommandLineInfo::FilePrint, gbkNamed, {"p"}},
      {{"/impdlg", "/home/u/new.tesk"}, CommandLineInfo::FileOpen, "/home/u/new.tesk", {"impdlg"}},
      // A switch's value may hold a path: only the part before the first ':' is its name.
      {{"/format:/home/u/x.frt", "-pnts", existing},
       CommandLineInfo::FileOpen,
       existing,
       {"format:/home/u/x.frt", "pnts"}},
      {{"/format:", "/FORMAT:a:b"}, CommandLineInfo::FileNew, "", {"format:", "FORMAT:a:b"}},
      {{"/home/u/x:y"}, CommandLineInfo::FileOpen, "/home/u/x:y", {}},
  };
  for (const Case& c : cases) {
    CommandLineInfo info = Application::ParseCommandLine(c.args);
    EXPECT_EQ(info.m_nShellCommand, c.command) << testing::PrintToString(c.args);
    EXPECT_EQ(info.m_strFileName, c.file) << testing::PrintToString(c.args);
    EXPECT_EQ(info.switches, c.switches) << testing::PrintToString(c.args);
  }
}

}  // namespace
