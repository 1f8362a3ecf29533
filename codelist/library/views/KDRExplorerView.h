#pragma once
// CKDRExplorerView: the view through which the code-list library shows itself: a splitter
// with the code-list tree on the left and, on the right, one of five list panes (code lists,
// layers, codes of a layer, all codes, attributes). It owns the object manager, starts it
// with the host's options (InitializeView) and wires manager, tree and panes together on
// its first update. A host program derives its view from it.

#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/InitKDRExplorerView.h"
#include "maker/uxk002/ExplorerView.h"

#include <string>

class CKDRFormView;
class CKDRTreeView;

class CKDRExplorerView : public CExplorerView, public CKDRExplorerViewPort {
  Q_OBJECT

 public:
  // The right panes by their index.
  enum Pane { CodelistPane = 0, LayerPane = 1, CodePane = 2, AllCodePane = 3, AttributePane = 4 };

  // Makes its own manager (none when that fails).
  explicit CKDRExplorerView(QWidget* parent = nullptr);
  // Adopts manager: the view deletes it.
  explicit CKDRExplorerView(CCLObjectManager& manager, QWidget* parent = nullptr);
  ~CKDRExplorerView() override;

  // Makes the tree and the five panes; false when they cannot be made.
  virtual bool Create();
  void OnInitialUpdate() override;

  virtual bool TemplateCustomizing(const CKDRDefaultValues& defaults);
  // Replaces the owned manager (the old one is deleted); the same one again changes nothing.
  virtual void AddCLObjectManager(CCLObjectManager& manager);
  virtual CCLObjectManager& GetCLObjectManager() { return *manager_; }
  bool HasCLObjectManager() const { return manager_ != nullptr; }
  // Starts the explorer with the host's options; false without a manager, without a
  // usable built-in template, or after a template error (shown).
  virtual bool InitializeView(const CInitKDRExplorerView& options);

  CKDRTreeView* GetKDRTreeView() const override;
  // The right pane shown, when it is one of the list panes.
  CKDRFormView* GetKDRFormView() const;
  // Whether the explorer may close: asks about unsaved code lists and saves as answered.
  bool CanClose();

  // What the manager asks of its view.
  bool SetDocumentTitle(const std::string& title) override;
  CDocument* GetDocument() const override { return CExplorerView::GetDocument(); }
  bool SetSpreadFlag(int flag) override;
  void AddToRecentFileList(const std::string& path) override;

 protected:
  // The tree the explorer makes as its left pane.
  virtual CKDRTreeView* NewTreeView() const;
  // The list pane the explorer makes at pane's place on the right.
  virtual CKDRFormView* NewPane(Pane pane) const;

 private:
  void Wire();

  CCLObjectManager* manager_ = nullptr;
  bool wired_ = false;
};
