// CCLObjectManager: construction, environment, the links to the explorer view and the
// storage connection.
#include "codelist/library/model/CLObjectManager.h"

#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/KdrConstants.h"
#include "maker/uxk002/SharedPath.h"

CCLObjectManager::CCLObjectManager() {
  noneText_ = defaultNoneText();
  UpdateEnvironment();
}

CCLObjectManager::~CCLObjectManager() {
  ClearCurrentCLObject();
  ClearPreChoosenCLObject();
  codelists_.DeleteAll();
  deletedCodelists_.DeleteAll();
  storage_.reset();
}

void CCLObjectManager::UpdateEnvironment() {
  environment_.layerViewEnabled = defVals_.m_LayerOn.GetValue() != 0 ? 1 : 0;
  environment_.storageKind = 0;
  // The shared folder is a path; the model keeps engine text, which must lead back to it.
  environment_.databasePath = kdr::enginePathOf(UxkGetSharedPath(2)).text.value_or(std::string());
}

bool CCLObjectManager::IsLayerViewPossible() const { return defVals_.m_LayerOn.GetValue() == 1; }

CDocument* CCLObjectManager::GetDocument() const {
  const CKDRExplorerViewPort* view = initExplorerView_.GetCKDRExplorerView();
  return view != nullptr ? view->GetDocument() : nullptr;
}

CKDRTreeView* CCLObjectManager::GetKDRTreeView() const {
  const CKDRExplorerViewPort* view = initExplorerView_.GetCKDRExplorerView();
  return view != nullptr ? view->GetKDRTreeView() : nullptr;
}

bool CCLObjectManager::SetDocumentTitle(const std::string& name) {
  if (CKDRExplorerViewPort* view = initExplorerView_.GetCKDRExplorerView())
    view->SetDocumentTitle(name + "." + kdr::EXT_CODELIST);
  return true;
}

void CCLObjectManager::SetSpreadFlag(SpreadFlags flag) {
  if (CKDRExplorerViewPort* view = initExplorerView_.GetCKDRExplorerView()) view->SetSpreadFlag(flag);
}

void CCLObjectManager::InitializeFromView() {
  UpdateEnvironment();
  if (!initExplorerView_.GetOpenExistingCodelists() || initExplorerView_.GetIsSingleCodelistView()) return;
  try {
    LoadAllCodelist(true);
  } catch (const CCLObjectException&) {
    // What was loaded stays; the failure is not shown, as the explorer has no window yet.
  }
}

void CCLObjectManager::AttachDatabase() {
  switch (environment_.storageKind) {
    case 0: {
      const auto& factory = GetCLDatabaseStorageFactory();
      std::unique_ptr<CCLStorage> storage = factory ? factory(this) : nullptr;
      // A refused office database leaves no storage: nothing may go on without one.
      if (!storage) ThrowCLObjectException(0, 180, {});
      storage_ = std::move(storage);
      break;
    }
    case 1:
    case 2: storage_ = std::make_unique<CCLEmptyStorage>(this); break;
    default: break;
  }
}

void CCLObjectManager::DetachDatabase() { storage_.reset(); }

void CCLObjectManager::EndConnection() {
  if (storage_) storage_->Close();
  DetachDatabase();
}
