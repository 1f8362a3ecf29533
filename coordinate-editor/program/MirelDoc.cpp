/*
 * Ties the framework's document steps to the point file, which holds the data. Both ways of saving
 * go through SaveThroughFramework, which calls DoSave; the writing itself happens in
 * OnSaveDocument. Changes are looked for in the views, because an entry still being typed is known
 * only there.
 */
#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelTexts.h"

#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/ProgramSettings.h"
#include "platform/prompt/Prompt.h"

namespace {
mirel::PointFileHost* g_host = nullptr;
}

CMirelDoc::CMirelDoc(mirel::PointFileHost* host) : m_pointFile(host) {}

CMirelDoc::~CMirelDoc() = default;

void CMirelDoc::SetPointFileHost(mirel::PointFileHost* host) { g_host = host; }

mirel::PointFileHost* CMirelDoc::CurrentPointFileHost() { return g_host; }

bool CMirelDoc::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  m_pointFile.m_unitSettings = mirel::ReadUnitSettings();
  m_nLoadHint = 0;
  UpdateAllViews(nullptr, 0);
  return true;
}

bool CMirelDoc::OnOpenDocument(const std::string& path) {
  // The point file has told the user why it could not open the file.
  if (!m_pointFile.Open(path)) return false;
  m_nLoadHint = m_pointFile.m_nKind;
  UpdateAllViews(nullptr, m_nLoadHint);
  return true;
}

void CMirelDoc::DeleteContents() { m_pointFile.Clear(); }

int CMirelDoc::SaveToFile() { return SaveThroughFramework({m_pointFile.m_szFileName, m_pointFile.m_nKind}); }

int CMirelDoc::SaveToNewFile() {
  const std::optional<mirel::SaveTarget> target = m_pointFile.ChooseSaveAsTarget();
  return target ? SaveThroughFramework(*target) : 0;
}

// DoSave takes only a path, so the kind waits in m_saveKind for OnSaveDocument and is cleared
// afterwards; a save that arrives another way uses the file's own kind. An empty path, as for a
// document without a file, gives 0.
int CMirelDoc::SaveThroughFramework(const mirel::SaveTarget& target) {
  if (target.path.empty()) return 0;
  m_saveKind = target.kind;
  const bool saved = DoSave(target.path, true);
  m_saveKind.reset();
  return saved ? 1 : 0;
}

bool CMirelDoc::OnSaveDocument(const std::string& path) {
  // The point file's writers say why a file was not written.
  if (!m_pointFile.SaveTo({path, m_saveKind.value_or(m_pointFile.m_nKind)})) return false;
  SetModifiedFlag(false);
  return true;
}

// Commits each grid's pending entry before asking it, and stops at the first modified one.
CMirelView* CMirelDoc::ModifiedView() {
  for (platform::ui::View* view : Views())
    if (auto* grid = dynamic_cast<CMirelView*>(view); grid != nullptr && grid->CommitAndIsModified()) return grid;
  return nullptr;
}

// True lets the close go on. Cancel gives false, and after Yes the result of the save decides.
bool CMirelDoc::SaveModified() {
  CMirelView* view = ModifiedView();
  if (view == nullptr) return true;
  const std::string question = mirel::programText(mirel::IDS_SAVE_QUESTION) + " " +
                               GetTitle().toStdString() + " ?";
  // Enter saves: the values typed are what the question is about.
  TERRAK_QUESTION(kSaveChanges, "Mirel", "IDS_SAVE_QUESTION", YesNoCancel, Yes, System);
  switch (platform::prompt::ask(kSaveChanges, question, "", platform::prompt::Icon::Question)) {
    case platform::prompt::Answer::Yes: {
      // False goes to SavePoints only when the file has a name and the view reports HasSavedAs; a
      // file merely opened gets true.
      const bool sameName = !m_pointFile.m_szFileName.empty() && view->HasSavedAs();
      return view->SavePoints(!sameName);
    }
    case platform::prompt::Answer::No: return true;
    default: return false;
  }
}
