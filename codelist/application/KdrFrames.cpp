#include "codelist/application/KdrFrames.h"

#include "KdrStrings.h"
#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrCommands.h"
#include "codelist/application/KdrIds.h"
#include "codelist/application/KdrOpenFile.h"
#include "codelist/application/KdrRecentFiles.h"
#include "codelist/library/dialogs/DlgImportCodelist.h"
#include "codelist/library/views/KDRAllCodeView.h"
#include "codelist/library/views/KDRAttributeView.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRExplorerView.h"
#include "codelist/library/views/KDRFormView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/process/Clock.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/LabelEditor.h"
#include "platform/ui/StandardAccelerators.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"
#include "codelist/application/KdrDoc.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <sys/stat.h>

namespace {

namespace ui = platform::ui;

constexpr std::uint32_t kOpenPauseMs = 500;
constexpr int kPaneUpdateMs = 250;
constexpr const char* kChangedTemplateText = "SolvarTerrak";

QString text(unsigned id) {
  const char* found = KdrStrings().find(id);
  return QString::fromUtf8(found != nullptr ? found : "");
}

QKeySequence acceleratorOf(int id) {
  switch (id) {
    case kdrapp::ID_DELETE_DOCUMENT: return QKeySequence(Qt::CTRL | Qt::Key_D);
    default: {
      const QKeySequence file = ui::StandardFileAccelerator(id);
      return file.isEmpty() ? ui::StandardEditAccelerator(id) : file;
    }
  }
}

// One routed command: the tree's handler and the list view's, on the first class that matches.
enum class ListOp { Add, Insert, Delete, Properties };
enum class ListClass { Layer, Code, Attribute, Codelist };

struct Route {
  int id;
  void (CKDRTreeView::*tree)();
  ListClass list;
  ListOp op;
};

// The file commands the focused pane takes.
constexpr int kPaneFileCommands[] = {ui::ID_FILE_SAVE, ui::ID_FILE_SAVE_AS, ui::ID_FILE_PRINT, ui::ID_FILE_PAGE_SETUP};

const Route kRoutes[] = {
    {kdrapp::ID_LAYER_ADD, &CKDRTreeView::OnAddLayer, ListClass::Layer, ListOp::Add},
    {kdrapp::ID_LAYER_INSERT, &CKDRTreeView::OnInsertLayer, ListClass::Layer, ListOp::Insert},
    {kdrapp::ID_LAYER_DELETE, &CKDRTreeView::OnDeleteLayer, ListClass::Layer, ListOp::Delete},
    {kdrapp::ID_LAYER_PROPERTIES, &CKDRTreeView::OnPropertiesLayer, ListClass::Layer, ListOp::Properties},
    {kdrapp::ID_CODE_ADD, &CKDRTreeView::OnAddCode, ListClass::Code, ListOp::Add},
    {kdrapp::ID_CODE_INSERT, &CKDRTreeView::OnInsertCode, ListClass::Code, ListOp::Insert},
    {kdrapp::ID_CODE_DELETE, &CKDRTreeView::OnDeleteCode, ListClass::Code, ListOp::Delete},
    {kdrapp::ID_CODE_PROPERTIES, &CKDRTreeView::OnPropertiesCode, ListClass::Code, ListOp::Properties},
    {kdrapp::ID_ATTRIBUTE_ADD, &CKDRTreeView::OnAddAttribute, ListClass::Attribute, ListOp::Add},
    {kdrapp::ID_ATTRIBUTE_INSERT, &CKDRTreeView::OnInsertAttribute, ListClass::Attribute, ListOp::Insert},
    {kdrapp::ID_ATTRIBUTE_DELETE, &CKDRTreeView::OnDeleteAttribute, ListClass::Attribute, ListOp::Delete},
    {kdrapp::ID_ATTRIBUTE_PROPERTIES, &CKDRTreeView::OnPropertiesAttribute, ListClass::Attribute, ListOp::Properties},
    {kdrapp::ID_CODELIST_PROPERTIES, &CKDRTreeView::OnPropertiesCodelist, ListClass::Codelist, ListOp::Properties},
};

// The list view of the class the command names, in the order the classes are tried.
CKDRListView* listOf(ListClass list, ui::View* pane) {
  switch (list) {
    case ListClass::Layer: return dynamic_cast<CKDRLayerView*>(pane);
    case ListClass::Code:
      if (auto* codes = dynamic_cast<CKDRCodeView*>(pane)) return codes;
      return dynamic_cast<CKDRAllCodeView*>(pane);
    case ListClass::Attribute: return dynamic_cast<CKDRAttributeView*>(pane);
    case ListClass::Codelist: return dynamic_cast<CKDRCodelistView*>(pane);
  }
  return nullptr;
}

}  // namespace

// --- child frame --------------------------------------------------------------------------

CChildFrame::CChildFrame() {
  // Before the framework's activation, the caption is refreshed.
  connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { RefreshTitle(); });
  for (const Route& route : kRoutes) OnCommand(static_cast<int>(route.id), [this, id = route.id] { RouteToPane(id); });
  OnCommand(kdrapp::ID_DISPLAY_LAYER, [this] {
    if (CKDRTreeView* tree = FrameTreeView()) tree->OnDisplayLayer();
  });
  OnCommand(kdrapp::ID_EXPORT, [this] { OnExport(); });
  OnCommand(kdrapp::ID_CODELIST_DELETE, [this] { OnDeleteCodelist(); });
  // Saving and printing belong to the focused code-list pane (the document hands them here
  // too): the library's panes store their code lists and print them.
  for (int id : kPaneFileCommands) {
    OnCommand(id, [this, id] { RouteFileCommand(id); });
    OnUpdateCommand(id, [this](ui::CmdUI& cmd) { UpdateFileCommand(cmd); });
  }
  OnCommand(ui::ID_FILE_OPEN, [] {
    const std::string path = kdrapp::AskCodelistToOpen(QApplication::activeWindow());
    if (path.empty()) return;
    ui::Application* app = ui::Application::Instance();
    if (auto* frame = dynamic_cast<CMainFrame*>(app != nullptr ? app->GetMainWnd() : nullptr))
      frame->OpenCodelistFile(path);
  });
  // Every code-list command stays enabled while a code-list window is active.
  for (const Route& route : kRoutes) OnUpdateCommand(static_cast<int>(route.id), [](ui::CmdUI&) {});
  for (int id : {int(kdrapp::ID_CODELIST_DELETE), int(kdrapp::ID_DISPLAY_LAYER), int(kdrapp::ID_EXPORT),
                 int(ui::ID_FILE_OPEN), int(ui::ID_FILE_CLOSE)})
    OnUpdateCommand(id, [](ui::CmdUI&) {});
  OnUpdateCommand(kdrapp::ID_INDICATOR_TEMPLATE, [this](ui::CmdUI& cmd) {
    CCLObjectManager* manager = GetCLObjectManager();
    if (manager == nullptr) return;
    const QString name = QString::fromStdString(manager->GetDefVals().GetCLTemplateName());
    auto* frame = dynamic_cast<CMainFrame*>(ui::Application::Instance() ? ui::Application::Instance()->GetMainWnd()
                                                                       : nullptr);
    if (frame != nullptr && name.compare(frame->TemplatePane(), Qt::CaseInsensitive) != 0)
      cmd.SetText(QString::fromLatin1(kChangedTemplateText));
  });
}

ui::View* CChildFrame::ActivePane() const {
  // Only a focus inside this frame names its pane: another window's focus is that window's.
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && !isAncestorOf(focus)) focus = nullptr;
  for (QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
    if (widget == this) break;
    if (dynamic_cast<CKDRTreeView*>(widget) != nullptr || dynamic_cast<CKDRFormView*>(widget) != nullptr)
      return dynamic_cast<ui::View*>(widget);
  }
  // A frame whose view is itself a pane.
  ui::View* view = GetActiveView();
  if (dynamic_cast<CKDRTreeView*>(view) != nullptr || dynamic_cast<CKDRFormView*>(view) != nullptr) return view;
  return nullptr;
}

CKDRTreeView* CChildFrame::FrameTreeView() const {
  if (CKDRTreeView* tree = GetKDRTreeView()) return tree;
  auto* explorer = dynamic_cast<CKDRExplorerView*>(GetActiveView());
  return explorer != nullptr ? explorer->GetKDRTreeView() : nullptr;
}

void CChildFrame::RouteToPane(int id) {
  const Route* route = nullptr;
  for (const Route& candidate : kRoutes)
    if (static_cast<int>(candidate.id) == id) route = &candidate;
  if (route == nullptr) return;
  ui::View* pane = ActivePane();
  // A library exception that leaves a handler is dropped, as the framework drops the
  // "already reported" one (a cancelled code insert where no code is current throws it).
  try {
    if (auto* tree = dynamic_cast<CKDRTreeView*>(pane)) {
      (tree->*(route->tree))();
      return;
    }
    CKDRListView* list = listOf(route->list, pane);
    if (list == nullptr) return;
    switch (route->op) {
      case ListOp::Add: list->OnAdd(); break;
      case ListOp::Insert: list->OnInsert(); break;
      case ListOp::Delete: list->OnDelete(); break;
      case ListOp::Properties: list->OnProperties(); break;
    }
  } catch (const CCLException&) {
  } catch (const CUserException&) {
  }
}

ui::View* CChildFrame::FilePane() const {
  if (ui::View* pane = ActivePane()) return pane;
  return FrameTreeView();
}

bool CChildFrame::RouteFileCommand(int id) {
  ui::View* pane = FilePane();
  if (pane == nullptr) return false;
  ui::CmdUI state(id);
  if (pane->RunUpdate(state) && !state.enabled) return false;
  // The library reports its own errors; what is left over must not end the program.
  try {
    return pane->RunCommand(id);
  } catch (const CCLException&) {
  } catch (const CUserException&) {
  }
  return true;
}

void CChildFrame::UpdateFileCommand(ui::CmdUI& cmd) const {
  ui::View* pane = FilePane();
  if (pane == nullptr || (!pane->RunUpdate(cmd) && !pane->HasHandler(cmd.m_nID))) cmd.Enable(false);
}

void CChildFrame::OnExport() {
  CKDRTreeView* tree = FrameTreeView();
  if (tree == nullptr) return;
  try {
    tree->OnExportCodelistToIvra();
  } catch (const CCLObjectException&) {
  }
}

CKDRTreeView* CChildFrame::GetKDRTreeView() const {
  ui::View* pane = ActivePane();
  if (auto* tree = dynamic_cast<CKDRTreeView*>(pane)) return tree;
  if (auto* form = dynamic_cast<CKDRFormView*>(pane)) return form->GetKDRTreeView();
  return nullptr;
}

CCLObjectManager* CChildFrame::GetCLObjectManager() const {
  if (auto* tree = dynamic_cast<CKDRTreeView*>(ActivePane())) return tree->GetCLObjectManager();
  if (auto* form = dynamic_cast<CKDRFormView*>(ActivePane())) return form->GetCLObjectManager();
  return nullptr;
}

void CChildFrame::RefreshTitle() {
  QString caption = text(kdrapp::IDS_CODELIST_CAPTION);
  CKDRTreeView* tree = FrameTreeView();
  CCLObjectManager* manager = tree != nullptr ? tree->GetCLObjectManager() : nullptr;
  if (manager != nullptr)
    if (CDocument* document = manager->GetDocument()) {
      document->RefreshTitleOfFile();
      caption += QStringLiteral(" - ") + document->GetTitle();
    }
  setWindowTitle(caption);
}

void CChildFrame::showEvent(QShowEvent* event) {
  ChildFrame::showEvent(event);
  RefreshTitle();
}

void CChildFrame::hideEvent(QHideEvent* event) {
  ChildFrame::hideEvent(event);
  RefreshTitle();
}

void CChildFrame::focusInEvent(QFocusEvent* event) {
  ChildFrame::focusInEvent(event);
  RefreshTitle();
}

int CChildFrame::GetSelectedItemKind() const {
  std::string name;
  if (auto* tree = dynamic_cast<CKDRTreeView*>(ActivePane())) return static_cast<int>(tree->GetSelectedItem(name));
  if (auto* form = dynamic_cast<CKDRFormView*>(ActivePane())) return form->GetSelectedItem(name);
  return -1;
}

void CChildFrame::CloseCodelistFrame(bool ask) {
  if (!ask) SetCloseWithoutAsking();
  close();
}

bool CChildFrame::MayClose() {
  CKDRTreeView* tree = FrameTreeView();
  if (tree == nullptr) return true;
  // A value typed into a pane's cell belongs to the list before the question is asked.
  if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && isAncestorOf(focus))
    if (!ui::LabelEditor::commitFocusedDataCell()) return false;
  const int answer = tree->SaveCodelistBeforeDestroyingWindow();
  if (answer == ui::IDYES) return tree->SaveAll();
  return answer == ui::IDNO;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (!m_bCloseWithoutAsking && !MayClose()) {
    event->ignore();
    return;
  }
  ui::View* view = GetActiveView();
  ui::Document* document = view != nullptr ? view->GetDocument() : nullptr;
  ChildFrame::closeEvent(event);
  if (!event->isAccepted() || document == nullptr) return;
  // The explorer's panes are views of the document too: when only this frame's panes are
  // left, the document goes with the frame (else it would stay open without a window).
  const std::vector<ui::View*> views = document->Views();
  for (ui::View* pane : views)
    if (isAncestorOf(pane)) {
      document->RemoveView(pane);
      pane->SetDocument(nullptr);
    }
  if (!document->Views().empty()) return;
  if (ui::Application* app = ui::Application::Instance())
    for (const auto& docTemplate : app->DocTemplates()) {
      const auto& documents = docTemplate->Documents();
      if (std::find(documents.begin(), documents.end(), document) != documents.end())
        docTemplate->CloseDocument(document);
    }
}

void CChildFrame::OnDeleteCodelist() {
  std::string path;
  if (!kdrapp::DeleteCurrentCodelist(GetCLObjectManager(), path)) return;
  CloseCodelistFrame(false);
  // The library's path is in its code page, the recent files hold UTF-8.
  if (ui::Application* app = ui::Application::Instance(); app != nullptr && !path.empty())
    kdrapp::RemoveFromRecentFileList(app->RecentFiles(), kdr::nativePathOf(path));
}

// --- main frame ---------------------------------------------------------------------------

CMainFrame::CMainFrame(const QString& windowClass) : MainFrame(kdrapp::IDR_MAINFRAME, true) {
  if (!windowClass.isEmpty()) SetWindowClassName(windowClass);
  resize(1000, 700);
  OnCommand(ui::ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
  OnUpdateCommand(ui::ID_VIEW_TOOLBAR, [this](ui::CmdUI& cmd) { cmd.SetCheck(m_wndToolBar->isVisible()); });
  OnCommand(ui::ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommand(kdrapp::ID_IMPORT, [this] { OnImport(); });
  // With no child frame the main frame answers for the template pane: empty. The code-list
  // and file commands of a window have no handler here: without a window they are disabled.
  OnUpdateCommand(kdrapp::ID_INDICATOR_TEMPLATE, [](ui::CmdUI& cmd) { cmd.SetText(QString()); });
  addAction(AddCommand(nullptr, kdrapp::ID_DELETE_DOCUMENT, QString(), acceleratorOf(kdrapp::ID_DELETE_DOCUMENT)));
  BuildToolBar();
  BuildStatusBar();
  OnInitMenu();
  connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this] { OnInitMenu(); });
  auto* paneTimer = new QTimer(this);
  connect(paneTimer, &QTimer::timeout, this, &CMainFrame::UpdateTemplatePane);
  paneTimer->start(kPaneUpdateMs);
  setWindowTitle(text(kdrapp::IDS_APP_TITLE));
  OnUpdateFrameTitle();
}

// The imports still kept delete their files as the program ends.
CMainFrame::~CMainFrame() = default;

CChildFrame* CMainFrame::ActiveChild() const { return dynamic_cast<CChildFrame*>(MDIGetActive()); }

std::vector<ui::MenuItem> CMainFrame::MergedBar() const {
  CChildFrame* child = ActiveChild();
  const auto* registered = kdrapp::ProgramMenu(child != nullptr ? kdrapp::IDR_KDRTYPE : kdrapp::IDR_MAINFRAME);
  if (registered == nullptr) return {};
  std::vector<ui::MenuItem> bar = *registered;
  if (child != nullptr) {
    std::optional<kdrapp::ManagerState> manager;
    if (CCLObjectManager* objects = child->GetCLObjectManager())
      manager = kdrapp::ManagerState{objects->GetDefVals().m_AttrNameEditOn.GetValue() != 0};
    kdrapp::MergeDataPopup(bar, child->GetSelectedItemKind(), manager);
  }
  return bar;
}

void CMainFrame::OnInitMenu() {
  m_bar = MergedBar();
  ShowMenuBar(m_bar, acceleratorOf, ui::ID_FILE_MRU_FILE1);
  const QString data = QString::fromUtf8("数据");
  for (QAction* entry : menuBar()->actions()) {
    QMenu* menu = entry->menu();
    if (menu == nullptr || entry->text() != data) continue;
    // The popup follows the selection at the moment it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, data] {
      m_bar = MergedBar();
      for (const ui::MenuItem& item : m_bar)
        if (item.text == data && !item.subItems.empty()) {
          menu->clear();
          FillMenu(menu, item.subItems, acceleratorOf);
        }
    });
  }
}

void CMainFrame::BuildToolBar() {
  // The menus' commands come first, so that the buttons share their actions with the menus'
  // texts and shortcuts.
  for (unsigned menuId : {kdrapp::IDR_MAINFRAME, kdrapp::IDR_KDRTYPE})
    if (const auto* items = kdrapp::ProgramMenu(menuId)) AddMenuCommands(*items);
  m_wndToolBar = AddToolBarFromTable({{ui::ID_FILE_NEW, "新文件", QStyle::SP_FileIcon},
                                      {ui::ID_FILE_OPEN, "打开...", QStyle::SP_DialogOpenButton},
                                      {ui::ID_FILE_SAVE, "保存", QStyle::SP_DialogSaveButton},
                                      {ui::ID_FILE_PRINT, "打印...", QStyle::SP_ComputerIcon},
                                      {0, nullptr, QStyle::SP_CustomBase},
                                      {ui::ID_APP_ABOUT, "说明...", QStyle::SP_MessageBoxInformation}},
                                     acceleratorOf);
}

void CMainFrame::AddMenuCommands(const std::vector<ui::MenuItem>& items) {
  for (const ui::MenuItem& entry : items) {
    if (!entry.subItems.empty())
      AddMenuCommands(entry.subItems);
    else if (entry.id != 0 && !entry.text.isEmpty())
      AddCommand(nullptr, entry.id, entry.text, acceleratorOf(entry.id));
  }
}

void CMainFrame::BuildStatusBar() {
  SetIdleMessage(text(kdrapp::IDS_IDLE_MESSAGE));
  m_templatePane = new QLabel(text(kdrapp::ID_INDICATOR_TEMPLATE), statusBar());
  m_templatePane->setFrameShape(QFrame::Panel);
  m_templatePane->setFrameShadow(QFrame::Sunken);
  statusBar()->addPermanentWidget(m_templatePane);
}

QString CMainFrame::TemplatePane() const { return m_templatePane->text(); }

void CMainFrame::UpdateTemplatePane() {
  const ui::CmdUI state = QueryCommand(kdrapp::ID_INDICATOR_TEMPLATE);
  if (state.hasText) m_templatePane->setText(state.text);
}

bool CMainFrame::IsDocumentOpen(const std::string& path) const {
  ui::Application* app = ui::Application::Instance();
  return app != nullptr && app->FindOpenDocument(path) != nullptr;
}

void CMainFrame::OnImport() {
  auto import = std::make_unique<CDlgImportCodelistWrapper>(this);
  CDlgImportCodelist& dialog = *import->operator->();
  if (dialog.DoModal() != ui::IDOK) return;
  const std::filesystem::path source = dialog.GetSourcePath();
  try {
    dialog.ImportSelectedFile();
  } catch (const CCLConverterException&) {
  }
  const std::string imported = dialog.GetImportedPath();
  if (imported.empty()) return;
  // The window of an earlier import of the source closes only once the new list is made: an
  // import cancelled or failed leaves it as it was.
  if (!CloseToReimport(source)) return;
  OpenImportedList(imported, source, std::move(import));
}

ui::Document* CMainFrame::ImportOf(const std::filesystem::path& source) const {
  struct stat status {};
  if (::stat(source.c_str(), &status) != 0) return nullptr;
  for (const Import& import : m_imports)
    // A list saved since shows a file of its own: it is no longer the import.
    if (import.document != nullptr && import.document->GetPathName().empty() && import.device == status.st_dev &&
        import.inode == status.st_ino)
      return import.document;
  return nullptr;
}

bool CMainFrame::CloseToReimport(const std::filesystem::path& source) {
  QPointer<ui::Document> document = ImportOf(source);
  if (document == nullptr) return true;
  const auto bringForward = [&document] {
    if (ui::DocTemplate* docTemplate = document->GetDocTemplate()) docTemplate->ActivateDocument(document);
  };
  if (!kdrapp::AskReloadImported(kdrapp::ShownSource(source))) {
    bringForward();
    return false;
  }
  // A list changed since its import is asked about as closing it asks (是 saves it where the
  // user says, 取消 keeps the window): a reload never drops the user's changes unasked. An
  // unchanged one closes without a question.
  auto* list = dynamic_cast<CKDRNeskDoc*>(document.data());
  CKDRExplorerView* explorer = list != nullptr ? list->ExplorerView() : nullptr;
  const bool changed = explorer != nullptr && explorer->GetCLObjectManager().IsOneCodelistSaveable();
  for (QMdiSubWindow* window : MdiArea()->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(window);
        child != nullptr && child->GetActiveView() != nullptr && child->GetActiveView()->GetDocument() == document)
      child->CloseCodelistFrame(changed);
  // A closed document goes when it is deleted: now, and with it the earlier import's file.
  QCoreApplication::sendPostedEvents(document, QEvent::DeferredDelete);
  ReleaseUnusedImports();
  if (document == nullptr) return true;
  bringForward();
  return false;
}

QString CMainFrame::ImportCaption(const std::filesystem::path& source) const {
  // Two windows of one caption could not be told apart in the window menu: a source of a
  // name another window shows already is captioned with its drive path.
  const QString name = kdrapp::ShownSourceName(source);
  const std::string shownSource = kdrapp::ShownSource(source);
  for (QMdiSubWindow* window : MdiArea()->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(window); child != nullptr && child->GetActiveView() != nullptr &&
                                                         child->GetActiveView()->GetDocument()->GetTitle() == name)
      return QString::fromStdString(shownSource);
  return name;
}

ui::Document* CMainFrame::OpenImportedList(const std::string& engineFile, const std::filesystem::path& source,
                                           std::unique_ptr<CDlgImportCodelistWrapper> owner) {
  ui::Application* app = ui::Application::Instance();
  if (app == nullptr || app->DocTemplates().empty()) return nullptr;
  CKDRNeskDoc::StartNextOnImport(engineFile, ImportCaption(source));
  QPointer<ui::Document> document = app->DocTemplates().front()->OpenDocumentFile("");
  // A list that does not load closes its window (posted): the import goes with it.
  if (document == nullptr) return nullptr;
  Import import;
  import.document = document;
  struct stat status {};
  if (::stat(source.c_str(), &status) == 0) {
    import.device = status.st_dev;
    import.inode = status.st_ino;
  }
  import.owner = std::move(owner);
  m_imports.push_back(std::move(import));
  connect(document, &QObject::destroyed, this,
          [this] { QTimer::singleShot(0, this, [this] { ReleaseUnusedImports(); }); });
  return document;
}

void CMainFrame::ReleaseUnusedImports() {
  m_imports.erase(std::remove_if(m_imports.begin(), m_imports.end(),
                                 [](const Import& import) { return import.document == nullptr; }),
                  m_imports.end());
}

void CMainFrame::OpenCodelistFile(const std::string& path) {
  // A file shown already: the framework brings its window to the front.
  if (ui::Application* app = ui::Application::Instance()) app->OpenDocumentFile(path);
  RefreshCaptions();
}

void CMainFrame::RefreshCaptions() {
  for (QMdiSubWindow* window : MdiArea()->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(window)) child->RefreshTitle();
}

void CMainFrame::OnFileOpen() {
  const std::string path = kdrapp::AskCodelistToOpen(this);
  if (path.empty()) return;
  platform::process::clock().sleepMs(kOpenPauseMs);
  OpenCodelistFile(path);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (ActiveChild() != nullptr) {
    if (!kdrapp::ConfirmCloseWithoutSaving()) {
      event->ignore();
      return;
    }
    for (QMdiSubWindow* window : MdiArea()->subWindowList())
      if (auto* child = dynamic_cast<CChildFrame*>(window)) child->SetCloseWithoutAsking();
  }
  MainFrame::closeEvent(event);
}
