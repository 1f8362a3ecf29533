#pragma once
// The code-list program's frames. CChildFrame frames one document's explorer and answers
// for its active pane (the tree or a list view): the selection kind and the object
// manager. CMainFrame opens code-list files, warns before closing with code lists open,
// shows the template pane and replaces the menu bar's "数据" entry with the popup that fits
// the active window's selection.

#include "codelist/application/KdrMenus.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class CCLObjectManager;
class CDlgImportCodelistWrapper;
class CKDRFormView;
class CKDRTreeView;
class QLabel;
class QToolBar;

class CChildFrame : public platform::ui::ChildFrame {
  Q_OBJECT

 public:
  CChildFrame();

  // The pane of the explorer that holds the focus (a tree or a list view), else null.
  platform::ui::View* ActivePane() const;
  // The tree of the frame's explorer: the active pane's, else the explorer's own.
  CKDRTreeView* FrameTreeView() const;
  // Runs a code-list command on the active pane: the tree's handler, or the list view's
  // whose class the command names; nothing when no pane matches.
  void RouteToPane(int id);
  // The pane that takes the file commands (save, save as, print, page setup): the focused
  // tree or list view, else the frame's tree.
  platform::ui::View* FilePane() const;
  // Runs a file command on that pane; false when it takes none.
  bool RouteFileCommand(int id);
  // The file command's state as that pane gives it; disabled without a pane that takes it.
  void UpdateFileCommand(platform::ui::CmdUI& cmd) const;
  virtual CKDRTreeView* GetKDRTreeView() const;
  virtual CCLObjectManager* GetCLObjectManager() const;
  // The active pane's selection kind (1 to 10), -1 when nothing is selected or no tree or
  // list view is active.
  int GetSelectedItemKind() const;
  // Closes the frame; with ask, a code list that needs saving is asked about first.
  void CloseCodelistFrame(bool ask);
  // The caption: "代码块", with " - " and the title of the tree's code-list document, which
  // first takes its file's twin mark as the folder holds it now.
  void RefreshTitle();
  // The frame's caption is always RefreshTitle's.
  void OnUpdateFrameTitle() override { RefreshTitle(); }
  // The program closes without saving: the frame goes without its question.
  void SetCloseWithoutAsking() { m_bCloseWithoutAsking = true; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Shown, hidden and focused, the frame refreshes its caption.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnDeleteCodelist();
  void OnExport();
  // Whether the frame may close: the tree's save question, Yes saving all first.
  bool MayClose();
  bool m_bCloseWithoutAsking = false;
};

class CMainFrame : public platform::ui::MainFrame {
  Q_OBJECT

 public:
  explicit CMainFrame(const QString& windowClass = QString());
  ~CMainFrame() override;

  // The menu bar as now merged (for tests and the popup's refresh).
  const std::vector<platform::ui::MenuItem>& MenuBarItems() const { return m_bar; }
  // Rebuilds the menu bar: the program's menu, with a child frame the merged "数据" popup.
  void OnInitMenu();
  QString TemplatePane() const;
  // Whether a document of the file at path is open in some template (the same file, however
  // the path is spelled).
  virtual bool IsDocumentOpen(const std::string& path) const;
  void OnFileOpen();
  // Opens a code-list file as a document, or brings the window already showing it to the
  // front.
  void OpenCodelistFile(const std::string& path);
  // Every code-list window's caption, after a save or an open (a twin may have appeared
  // beside any window's file).
  void RefreshCaptions();
  // Import: the library's import dialog, the chosen file converted into a private file of
  // its own, and its list opened as a new one (OpenImportedList).
  void OnImport();
  // A window still showing an import of source (the same file: device and inode), unsaved,
  // asks whether to reload the list: on Yes closes that window without the save question;
  // on No brings it to the front. True when no such window is left.
  bool CloseToReimport(const std::filesystem::path& source);
  // Opens the list of an import in a window of its own: a new list, loaded from the
  // import's private file (engineFile, the library's text), titled with the source's name;
  // saving asks where it goes, and the private file is named nowhere (no recent file). owner
  // (the import's dialog, which deletes the private file when it goes) is kept while the
  // window is open. The document, or null when the list did not open.
  platform::ui::Document* OpenImportedList(const std::string& engineFile, const std::filesystem::path& source,
                                           std::unique_ptr<CDlgImportCodelistWrapper> owner);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CChildFrame* ActiveChild() const;
  std::vector<platform::ui::MenuItem> MergedBar() const;
  void BuildToolBar();
  // Makes the action of every command of items with the menu's text and shortcut.
  void AddMenuCommands(const std::vector<platform::ui::MenuItem>& items);
  void BuildStatusBar();
  void UpdateTemplatePane();
  // The window's document of an unsaved import of source, else null.
  platform::ui::Document* ImportOf(const std::filesystem::path& source) const;
  // The caption of an import's window: its source's name, told from another window's.
  QString ImportCaption(const std::filesystem::path& source) const;
  // Lets go the imports whose windows are gone: their dialogs delete their private files.
  void ReleaseUnusedImports();

  // An import's window: its document, the source (device and inode) and the dialog that
  // owns the private file.
  struct Import {
    QPointer<platform::ui::Document> document;
    dev_t device = 0;
    ino_t inode = 0;
    std::unique_ptr<CDlgImportCodelistWrapper> owner;
  };

  std::vector<platform::ui::MenuItem> m_bar;
  QToolBar* m_wndToolBar = nullptr;
  QLabel* m_templatePane = nullptr;
  std::vector<Import> m_imports;
};
