#include "format/editor/DraloDoc.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include "format/editor/DraloApp.h"
#include "format/editor/DraloViewTree.h"
#include "format/engine/DocFormat.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtEngine.h"
#include "format/engine/Utility.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/Codepage.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/text/ShownName.h"

namespace {

constexpr unsigned short kMsgTemplateInvalid = 1202;
constexpr unsigned short kMsgFileInvalid = 1203;
constexpr unsigned short kMsgFileNotFound = 1122;
constexpr unsigned short kMsgFileLoadError = 1146;
constexpr std::uint32_t kTypeLine = 1;

// The headline for a header that could not be read: a file that is not there is not found;
// an empty file, or one whose first line is no full format file's type line, is no format
// file; any other file that could not be read at all (a folder, FIFO or device, one larger
// than any format file, one this user may not read) could not be loaded; anything else is
// the engine's own message for its code.
unsigned short HeaderFailureMessage(const format::CDocFormat& document) {
  const int code = document.LastEngineCode();
  if (code == kFrtCannotOpen) return document.LastFileErrorNumber() == ENOENT ? kMsgFileNotFound : kMsgFileLoadError;
  if (code == kFrtFileEmpty || (code == kFrtInvalidFile && document.LastLine() == kTypeLine)) return kMsgFileInvalid;
  return static_cast<unsigned short>(CUtility::kEngineMessageBase + code);
}

// Tells why the header of path could not be read, naming the file and, once reading had
// begun, the line it stopped at; a file that could not be read at all is named with the
// platform's reason, in the program's language.
void ShowHeaderFailure(const format::CDocFormat& document, const std::string& path) {
  const std::uint32_t line = document.LastLine();
  // The file by its drive path, a part in GBK bytes beside its UTF-8 twin marked.
  std::string where = "\n" + platform::text::utf8ToGbk(platform::fs::shownPathMarked(path));
  if (line > 0) where += ":" + std::to_string(line);
  if (!document.LastFileError().empty())
    where = "\n" + platform::text::utf8ToGbk(
                       platform::ui::shownReason(platform::fs::reasonShowing(document.LastFileError(), path)));
  CErrorMessage::Show(HeaderFailureMessage(document), true, where);
}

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

bool CDraloDoc::CommitAndCheck() {
  // Every window of the document stores its editor's string before the file is written.
  for (platform::ui::View* view : Views())
    if (auto* tree = qobject_cast<CDraloViewTree*>(view); tree && !tree->CommitAndCheck()) return false;
  return true;
}

bool CDraloDoc::OnNewDocument() {
  m_pTemplate = CDraloApp::Get().m_pCurrentTemplate;
  if (!Document::OnNewDocument()) return false;
  m_pFormat->SetTemplate(m_pTemplate);
  if (!m_pFormat->InitNew()) return false;
  // A new format counts as changed from the start, so closing it asks to save it.
  SetModifiedFlag(true);
  SetTitle(GetTitle());
  return true;
}

bool CDraloDoc::OnOpenDocument(const std::string& path) {
  std::string templateName;
  if (!m_pFormat->Load(path, templateName)) {
    ShowHeaderFailure(*m_pFormat, path);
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
