#include "format/editor/DraloDoc.h"

#include "format/editor/DraloApp.h"
#include "format/editor/DraloViewTree.h"
#include "format/engine/DocFormat.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtEngine.h"

namespace {

constexpr unsigned short kMsgTemplateInvalid = 1202;
constexpr unsigned short kMsgFileInvalid = 1203;

}  // namespace

CDraloDoc::CDraloDoc() {
  CDraloApp& app = CDraloApp::Get();
  m_pFormat = std::make_unique<format::CDocFormat>(*app.m_pProfile, *app.m_pTemplateManager, app.Engine());
  OnCommand(platform::ui::ID_FILE_SAVE, [this] {
    if (CommitAndCheck()) DoFileSave();
  });
  OnUpdateCommand(platform::ui::ID_FILE_SAVE, [](platform::ui::CmdUI& ui) { ui.Enable(true); });
  OnCommand(platform::ui::ID_FILE_SAVE_AS, [this] {
    if (CommitAndCheck()) DoSave("", true);
  });
}

CDraloDoc::~CDraloDoc() = default;

void CDraloDoc::SetPanes(CDraloViewTree* tree, CDraloViewEdit* edit, CDraloViewPre* sample) {
  m_pTree = tree;
  m_pEdit = edit;
  m_pSample = sample;
}

bool CDraloDoc::CommitAndCheck() { return !m_pTree || m_pTree->CommitAndCheck(); }

bool CDraloDoc::OnNewDocument() {
  m_pTemplate = CDraloApp::Get().m_pCurrentTemplate;
  if (!Document::OnNewDocument()) return false;
  m_pFormat->SetTemplate(m_pTemplate);
  if (!m_pFormat->InitNew()) return false;
  // A new format counts as changed from the start, so closing it asks to save it.
  SetModifiedFlag(true);
  m_bNumberNextTitle = true;
  return true;
}

bool CDraloDoc::OnOpenDocument(const std::string& path) {
  std::string templateName;
  if (!m_pFormat->Load(path, templateName)) {
    // The reader says nothing itself: name the file and the line it stopped at.
    std::string where = "\n" + path;
    if (const FrtFormat* model = m_pFormat->GetFormat(); model && model->ReadState().lineNumber > 0)
      where += ":" + std::to_string(model->ReadState().lineNumber);
    CErrorMessage::Show(kMsgFileInvalid, true, where);
    return false;
  }
  if (templateName.empty()) {
    CErrorMessage::Show(kMsgTemplateInvalid, true, "");
    return false;
  }
  m_pTemplate = CDraloApp::Get().m_pTemplateManager->FindTemplate(templateName);
  if (!m_pTemplate) {
    CErrorMessage::Show(kMsgTemplateInvalid, true, "\n" + templateName);
    return false;
  }
  m_pFormat->SetTemplate(m_pTemplate);
  if (!m_pFormat->LoadAndCheck(path)) return false;
  SetModifiedFlag(false);
  return true;
}

bool CDraloDoc::OnSaveDocument(const std::string& path) {
  if (!CommitAndCheck()) return false;
  if (!m_pFormat->Save(path)) return false;
  SetModifiedFlag(false);
  return true;
}

void CDraloDoc::SetTitle(const QString& title) {
  if (!m_bNumberNextTitle) {
    Document::SetTitle(title);
    return;
  }
  m_bNumberNextTitle = false;
  Document::SetTitle(title + QString::number(CDraloApp::Get().NextUntitledNumber()));
}
