/*
 * Builds the code-list explorer and ties its object manager, tree and list panes together. Control
 * enters through OnInitialUpdate: Create makes the tree and panes from factories, Wire gives them
 * the manager, their peers and the template defaults, and the base class update comes last.
 * InitializeView separately hands the host's options to the manager and tells it which view it
 * serves. The view owns the manager while the panes point to it, so the panes must be gone before
 * it is deleted.
 */
#include "codelist/library/views/KDRExplorerView.h"

#include "codelist/library/views/KDRAllCodeView.h"
#include "codelist/library/views/KDRAttributeView.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Document.h"

#include <QSplitter>
#include <new>

CKDRExplorerView::CKDRExplorerView(QWidget* parent) : CExplorerView(parent) {
  // A failed allocation leaves manager_ null instead of throwing; InitializeView and Wire test for
  // that.
  manager_ = new (std::nothrow) CCLObjectManager();
}

CKDRExplorerView::CKDRExplorerView(CCLObjectManager& manager, QWidget* parent)
    : CExplorerView(parent), manager_(&manager) {}

CKDRExplorerView::~CKDRExplorerView() {
  // The panes go before the manager they point to.
  delete Splitter();
  delete manager_;
}

void CKDRExplorerView::AddCLObjectManager(CCLObjectManager& manager) {
  // Without this test, passing the manager already held would delete it and then store the dead
  // pointer.
  if (manager_ == &manager) return;
  delete manager_;
  manager_ = &manager;
}

bool CKDRExplorerView::Create() {
  if (IsCreated()) return true;
  std::vector<PaneFactory> right;
  // The order here fixes the pane indexes: Wire reads the panes back with GetRightView(i, 0), and
  // its peer table counts on the values of Pane.
  for (Pane pane : {CodelistPane, LayerPane, CodePane, AllCodePane, AttributePane})
    right.emplace_back([this, pane] { return NewPane(pane); });
  Panes([this] { return NewTreeView(); }, std::move(right));
  if (!CExplorerView::Create()) return false;
  if (CKDRTreeView* tree = GetKDRTreeView()) tree->SetExplorer(this);
  return true;
}

CKDRTreeView* CKDRExplorerView::NewTreeView() const { return new CKDRTreeView(); }

CKDRFormView* CKDRExplorerView::NewPane(Pane pane) const {
  switch (pane) {
    case CodelistPane:
      return new CKDRCodelistView();
    case LayerPane:
      return new CKDRLayerView();
    case CodePane:
      return new CKDRCodeView();
    case AllCodePane:
      return new CKDRAllCodeView();
    case AttributePane:
      return new CKDRAttributeView();
  }
  return nullptr;
}

bool CKDRExplorerView::InitializeView(const CInitKDRExplorerView& options) {
  if (!manager_) return false;
  // The host's options are const and must also carry this view, so a copy goes to the manager.
  CInitKDRExplorerView stored = options;
  stored.SetCKDRExplorerView(this);
  manager_->SetInitKDRExplorerView(stored);
  try {
    // Opening existing code lists skips the template choice; otherwise a SelectTemplate result of
    // 0 ends in false and InitializeFromView is not called.
    if (stored.GetOpenExistingCodelists() || manager_->GetDefVals().SelectTemplate() != 0) {
      manager_->InitializeFromView();
      return true;
    }
  } catch (const CCLTemplateException& error) {
    error.ReportError();
  }
  return false;
}

CKDRTreeView* CKDRExplorerView::GetKDRTreeView() const { return qobject_cast<CKDRTreeView*>(GetLeftPane()); }

CKDRFormView* CKDRExplorerView::GetKDRFormView() const { return qobject_cast<CKDRFormView*>(GetRightPane()); }

void CKDRExplorerView::Wire() {
  CKDRTreeView* tree = GetKDRTreeView();
  // A pane's AddView appends without looking for duplicates, so a second run would double its
  // peers. wired_ stays false while the tree or manager is absent, so a later update can still
  // wire.
  if (!tree || !manager_ || wired_) return;
  wired_ = true;
  CKDRFormView* panes[5] = {};
  for (int i = 0; i < 5; ++i) panes[i] = qobject_cast<CKDRFormView*>(GetRightView(i, 0));
  tree->AddCLObjectManager(*manager_);
  for (CKDRFormView* pane : panes) tree->AddView(pane);
  // The peers of each pane, in the order the panes look them up.
  const std::vector<int> peers[5] = {{1, 2, 3}, {0, 2}, {0, 1, 4}, {0, 4}, {2, 3}};
  for (int i = 0; i < 5; ++i) {
    if (!panes[i]) continue;
    panes[i]->AddCLObjectManager(*manager_);
    // The tree goes in ahead of the peers. For LayerPane, starting from an empty list, that gives
    // tree 0, CodelistPane 1, CodePane 2.
    panes[i]->AddView(tree);
    for (int peer : peers[i]) panes[i]->AddView(panes[peer]);
  }
  TemplateCustomizing(manager_->GetDefVals());
  tree->ReportView(GetRightPane());
}

void CKDRExplorerView::OnInitialUpdate() {
  // The panes build themselves from the manager: they are wired before they are updated. The
  // tree's update fills the shown pane, which keeps those rows through its own update.
  Create();
  Wire();
  CExplorerView::OnInitialUpdate();
}

bool CKDRExplorerView::TemplateCustomizing(const CKDRDefaultValues& defaults) {
  if (CKDRTreeView* tree = GetKDRTreeView()) tree->TemplateCustomizing(defaults);
  for (int i = 0; i < GetRightViewCount(); ++i)
    if (auto* pane = qobject_cast<CKDRFormView*>(GetRightView(i, 0))) pane->TemplateCustomizing(defaults);
  return true;
}

bool CKDRExplorerView::CanClose() {
  CKDRTreeView* tree = GetKDRTreeView();
  // Without a tree there is nobody to ask, so closing is allowed.
  return !tree || tree->DestroyWindow();
}

bool CKDRExplorerView::SetDocumentTitle(const std::string& title) {
  platform::ui::Document* document = GetDocument();
  if (!document) return false;
  document->SetTitle(platform::text::fromGbk(title));
  return true;
}

bool CKDRExplorerView::SetSpreadFlag(int flag) {
  CKDRFormView* pane = GetKDRFormView();
  if (!pane) return false;
  pane->SetSpreadFlag(static_cast<CCLObjectManager::SpreadFlags>(flag));
  return true;
}

void CKDRExplorerView::AddToRecentFileList(const std::string&) {}
