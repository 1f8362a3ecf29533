/*
 * Sets up and drives the window of panes the tests work on. build writes a template file, makes a
 * manager from it, creates four panes and a recording tree as children of one host widget and
 * registers them with each other; show, typeIntoCell and column then act on those panes. The pane
 * pointers are owned by the host widget, so they hold only until the next build or the fixture's
 * end. FileDialogScripts works beside this on a timer, answering modal file dialogs while the
 * command that opened them still waits.
 */
#include "PaneHost.h"

#include "platform/registry/AppProfile.h"
#include "platform/text/qt/QtText.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace kdrtest {

FileDialogScripts::FileDialogScripts() {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
  timer_.start(5);
}

void FileDialogScripts::choose(const std::string& path) {
  add([path](platform::ui::FileDialog& dialog) {
    dialog.setFileName(path);
    dialog.accept();
  });
}

void FileDialogScripts::chooseRefused(const std::string& path) {
  add([path](platform::ui::FileDialog& dialog) {
    dialog.setFileName(path);
    dialog.accept();
    // Without this the dialog would stay up: poll skips the dialog it has just answered, so no
    // later script could close it.
    if (dialog.isVisible()) dialog.reject();
  });
}

void FileDialogScripts::cancel() {
  add([](platform::ui::FileDialog& dialog) { dialog.reject(); });
}

void FileDialogScripts::poll() {
  auto* dialog = qobject_cast<platform::ui::FileDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->isVisible() || dialog == last_) return;
  // Set, and the script taken off the queue, before the script runs: a tick served inside accept
  // then neither answers this dialog again nor reuses its script.
  last_ = dialog;
  ++shown_;
  if (scripts_.empty()) {
    ++unexpected_;
    dialog->reject();
    return;
  }
  auto script = std::move(scripts_.front());
  scripts_.pop_front();
  script(*dialog);
  // The next dialog may be made at the same address.
  if (!dialog->isVisible()) last_ = nullptr;
}

PaneTest::PaneTest() = default;

PaneTest::~PaneTest() {
  host.reset();
  manager.reset();
}

std::string PaneTest::smallTemplate(int layerMaxCount, bool defaultAttributes) {
  return "[InstrumentClasses]\nList=OstraD\n\n[Template_OstraD]\nList=测试\n\n[Template_IDs]\n3000=OstraD_测试\n\n"
         "[OstraD_测试]\nID=3000\nCodelistNameLength=8\nLayerOn=1\nLayerNameLength=30\nLayerMaxCount=" +
         std::to_string(layerMaxCount) +
         "\nCodeObjectType=1\nCodeObjectTypeList=1,2,3,0\nCodeIdLength=8\nCodeMaxCount=50\nCodeShortCutOn=1\n"
         "CodeDescriptionOn=1\nCodeDescriptionMaxLength=30\nCodeObjectTypeOn=1\nAttrMaxCount=8\nAttrNameLength=16\n" +
         std::string(defaultAttributes ? "AttrNameEditOn=0\nAttrDefNameList=Date,Time\n" : "AttrNameEditOn=1\n");
}

void PaneTest::build(bool singleView, const std::string& templateBody, unsigned templateId) {
  platform::registry::setProfileName("Kdr");
  platform::registry::setRegistryKey("Terrak\\Gradia");
  // On a second build the old panes must go before their manager, which the assignment to manager
  // below destroys.
  host.reset();
  writeTemplate(templateText(templateBody.empty() ? smallTemplate() : templateBody));
  manager = makeManager(singleView);
  manager->GetDefVals().ReadTemplate(templateId);
  manager->UpdateEnvironment();
  host = std::make_unique<QWidget>();
  host->resize(720, 420);
  tree = new RecordingTree;
  tree->setParent(host.get());
  tree->hide();
  codelists = new Watched<CKDRCodelistView>(host.get());
  layers = new Watched<CKDRLayerView>(host.get());
  codes = new Watched<CKDRCodeView>(host.get());
  allCodes = new Watched<CKDRAllCodeView>(host.get());
  // The peers as the explorer gives them (no attribute pane here).
  codelists->AddView(tree);
  codelists->AddView(layers);
  codelists->AddView(codes);
  codelists->AddView(allCodes);
  layers->AddView(tree);
  layers->AddView(codelists);
  layers->AddView(codes);
  codes->AddView(tree);
  codes->AddView(codelists);
  codes->AddView(layers);
  // The wiring is not symmetric: the all-code pane knows the tree and the code lists, and of the
  // other panes only the code-list pane knows it.
  allCodes->AddView(tree);
  allCodes->AddView(codelists);
  for (CKDRListView* pane : std::initializer_list<CKDRListView*>{codelists, layers, codes, allCodes}) {
    pane->AddCLObjectManager(*manager);
    pane->TemplateCustomizing(manager->GetDefVals());
    pane->setGeometry(0, 0, 720, 420);
    pane->OnInitialUpdate();
    pane->hide();
  }
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
}

void PaneTest::show(CKDRListView& pane) {
  for (CKDRListView* other : std::initializer_list<CKDRListView*>{codelists, layers, codes, allCodes}) other->hide();
  // Tests often change the manager directly, so the grid is filled again before it is seen.
  pane.UpdateSpreadSheet();
  pane.show();
  QApplication::processEvents();
}

void typeIntoCell(CKDRListView& pane, long col, long row, const QString& text) {
  CKDRSpreadSheet& sheet = pane.Sheet();
  sheet.SetActiveCell(col, row);
  sheet.SetCellEditMode(col, row, true);
  // A closed editor may still await deletion as a child of the viewport; findChild could return it
  // instead of the new one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* editor = sheet.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "no editor on " << col << ", " << row;
  editor->selectAll();
  // An empty text sends no characters in the loop below, so Delete clears the selected old text.
  if (text.isEmpty()) {
    QTest::keyClick(editor, Qt::Key_Delete);
  }
  for (const QChar c : text) {
    // The character travels as the event's text, with no key code of its own, so Chinese can be
    // typed too: 测试 goes as two presses.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &press);
  }
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
}

std::vector<std::string> PaneTest::column(CKDRListView& pane, long col) {
  std::vector<std::string> texts;
  for (long r = 1; r <= pane.Sheet().GetMaxRows(); ++r) texts.push_back(cell(pane, col, r));
  return texts;
}

void PaneTest::screenshot(const std::string& name) {
  host->grab().save(QString::fromStdString(testsupport::artifactPath(name)));
}

}  // namespace kdrtest
