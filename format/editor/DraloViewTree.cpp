#include "format/editor/DraloViewTree.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "format/editor/BlockIds.h"
#include "format/editor/DraloApp.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloTexts.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewFormatPreview.h"
#include "format/editor/ExportPreview.h"
#include "format/editor/MainFrame.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatTemplate.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MenuResource.h"

namespace {

namespace ui = platform::ui;
namespace id = dralo::blockid;
using dralo::uiText;

constexpr unsigned short kMsgStringsWithoutApplications = 1108;
constexpr int kSlotLevel = 2;

QString Numbered(unsigned textId, int number) { return uiText(textId) + QLatin1Char(' ') + QString::number(number); }

}  // namespace

CDraloViewTree::CDraloViewTree(QWidget* parent) : View(parent), m_pTree(new QTreeWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pTree);
  m_pTree->setHeaderHidden(true);
  m_pTree->setRootIsDecorated(true);
  m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
  m_pTree->installEventFilter(this);
  connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
  connect(m_pTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { ShowContextMenu(pos); });

  OnCommand(dralo::ID_FORMAT_EXPORT_PREVIEW, [this] { OnExportPreview(); });
  OnCommand(dralo::ID_CLEAR_STRING, [this] { OnClearString(); });
  OnUpdateCommand(dralo::ID_CLEAR_STRING, [this](ui::CmdUI& cmd) { cmd.Enable(CanClearString()); });
}

CDraloViewTree::~CDraloViewTree() { m_pTree->removeEventFilter(this); }

CDraloDoc* CDraloViewTree::Doc() const { return static_cast<CDraloDoc*>(GetDocument()); }

CDraloViewEdit* CDraloViewTree::Editor() const { return Doc() ? Doc()->GetEditView() : nullptr; }

void CDraloViewTree::OnInitialUpdate() {
  View::OnInitialUpdate();
  if (!Doc()) return;
  m_pFormat = Doc()->GetFormat();
  m_pTemplate = Doc()->GetTemplate();
  m_pTreeCtrl = std::make_unique<CUTreeCtrl>(m_pTree);
  if (!m_pTemplate) return;
  {
    // Building the tree moves the current node; the editor follows only the user.
    const QSignalBlocker quiet(m_pTree);
    AddHeaderSection();
    AddInputSection();
    AddOutputSection();
  }
  MarkStrings();
  m_pTree->expandToDepth(0);
  if (CMainFrame* frame = CDraloApp::Get().MainFrame()) {
    const QString name = platform::text::fromGbk(m_pTemplate->GetName());
    if (frame->GetPaneText(CMainFrame::kTemplatePane).compare(name, Qt::CaseInsensitive) != 0)
      frame->SetPaneText(CMainFrame::kTemplatePane, name);
  }
}

void CDraloViewTree::AddHeaderSection() {
  m_pTreeCtrl->AddItem(0, id::kHeaderSection, uiText(500), dralo::kImageSection);
  m_pTreeCtrl->AddItem(1, id::kHeaderSection, uiText(501), dralo::kImageSection);
  if (m_pTemplate->GetFileHeader() == 1)
    m_pTreeCtrl->AddItem(kSlotLevel, id::kFileHeader, uiText(505), dralo::kImageSlotEmpty);
  if (m_pTemplate->GetFileFooter() == 1)
    m_pTreeCtrl->AddItem(kSlotLevel, id::kFileFooter, uiText(506), dralo::kImageSlotEmpty);
  if (m_pTemplate->GetFirstApplication()) {
    m_pTreeCtrl->AddItem(1, id::kHeaderSection, uiText(502), dralo::kImageSection);
    for (format::CFTAppl* application = m_pTemplate->GetFirstApplication(); application;
         application = m_pTemplate->GetNextApplication())
      if (application->GetHeader() > 0)
        m_pTreeCtrl->AddItem(kSlotLevel, id::applicationHeader(application->GetId()),
                             platform::text::fromGbk(application->GetName()), dralo::kImageSlotEmpty);
  }
  m_pTreeCtrl->AddItem(1, id::kHeaderSection, uiText(503), dralo::kImageSection);
  for (format::CFTExportFormat* definition = m_pTemplate->GetFirstExportFormat(); definition;
       definition = m_pTemplate->GetNextExportFormat())
    if (definition->GetHeader() > 0)
      m_pTreeCtrl->AddItem(kSlotLevel, id::blockHeader(definition->GetBlockType()),
                           platform::text::fromGbk(definition->GetName()), dralo::kImageSlotEmpty);
}

void CDraloViewTree::AddInputSection() {
  if (m_pTemplate->GetImportFormatCount() == 0) return;
  m_pTreeCtrl->AddItem(0, id::kInputSection, uiText(507), dralo::kImageSection);
  for (format::CFTImportFormat* definition = m_pTemplate->GetFirstImportFormat(); definition;
       definition = m_pTemplate->GetNextImportFormat()) {
    const int number = definition->GetBlockType();
    m_pTreeCtrl->AddItem(1, id::inputDefinition(number), platform::text::fromGbk(definition->GetName()),
                         dralo::kImageDefinition);
    for (int i = 1; i <= definition->GetStrCount(); ++i)
      m_pTreeCtrl->AddItem(kSlotLevel, id::inputString(number, i), Numbered(509, i), dralo::kImageSlotEmpty);
    if (definition->GetRestriction() == 1)
      m_pTreeCtrl->AddItem(kSlotLevel, id::restriction(number), uiText(511), dralo::kImageSlotEmpty);
    if (definition->GetHeader() == 1)
      m_pTreeCtrl->AddItem(kSlotLevel, id::inputHeader(number), uiText(512), dralo::kImageSlotEmpty);
  }
}

void CDraloViewTree::AddOutputSection() {
  if (m_pTemplate->GetExportFormatCount() == 0) return;
  m_pTreeCtrl->AddItem(0, id::kOutputSection, uiText(508), dralo::kImageSection);
  for (format::CFTExportFormat* definition = m_pTemplate->GetFirstExportFormat(); definition;
       definition = m_pTemplate->GetNextExportFormat()) {
    const int number = definition->GetBlockType();
    m_pTreeCtrl->AddItem(1, id::outputDefinition(number), platform::text::fromGbk(definition->GetName()),
                         dralo::kImageDefinition);
    for (int i = 1; i <= definition->GetStrCount(); ++i)
      m_pTreeCtrl->AddItem(kSlotLevel, id::outputString(number, i), Numbered(510, i), dralo::kImageSlotEmpty);
    if (m_pTemplate->GetPrintFDefaultStrings() == 1)
      m_pTreeCtrl->AddItem(kSlotLevel, id::defaultOutput(number),
                           definition->GetStrCount() > 0 ? uiText(515) : uiText(510), dralo::kImageSlotEmpty);
  }
}

bool CDraloViewTree::HasText(int blockId, std::string* applications) const {
  std::string text, codes, assigned;
  if (!m_pFormat || !m_pFormat->DescribeFormatString(blockId, text, codes, assigned, nullptr) || text.empty())
    return false;
  if (applications) *applications = assigned;
  return true;
}

void CDraloViewTree::MarkStrings() {
  int data = 0;
  for (bool more = m_pTreeCtrl->GetFirstData(data); more; more = m_pTreeCtrl->GetNextData(data)) {
    std::string applications;
    if (HasText(data, &applications))
      m_pTreeCtrl->SetItemImage(applications.empty() ? dralo::kImageSlotText : dralo::kImageSlotApplications, data);
  }
}

void CDraloViewTree::OnSelChanged() {
  if (!m_pTreeCtrl || m_pTreeCtrl->GetSelectedData() == m_nSelectedId) return;
  SyncEditor();
}

int CDraloViewTree::SectionOfSelection() const {
  return m_pTreeCtrl->GetSelectedLevel() == 1 ? m_pTreeCtrl->GetParentData() : m_pTreeCtrl->GetRootData();
}

bool CDraloViewTree::SyncEditor() {
  CDraloViewEdit* editor = Editor();
  if (!editor || !m_pTreeCtrl || !m_pFormat) return false;
  if (m_nSelectedId > 0) {
    std::string text, codes, applications;
    if (!editor->GetFormatString(text, codes, applications)) {
      m_pTreeCtrl->SelectByData(m_nSelectedId);
      return false;
    }
    if (editor->IsModified()) {
      // A string the format cannot take stays in the editor, on its slot, rather than
      // being dropped on the way to the next one.
      if (!m_pFormat->AddFormatString(m_nSelectedId, text, codes, applications, nullptr)) {
        m_pTreeCtrl->SelectByData(m_nSelectedId);
        return false;
      }
      Doc()->SetModifiedFlag(true);
      const int image = !applications.empty() ? dralo::kImageSlotApplications
                        : !text.empty()       ? dralo::kImageSlotText
                                              : dralo::kImageSlotEmpty;
      m_pTreeCtrl->SetItemImage(image, m_nSelectedId);
    }
    m_nSelectedId = -1;
  }
  editor->setEnabled(false);
  if (m_pTreeCtrl->GetSelectedLevel() != kSlotLevel) {
    editor->ClearFormatString();
    return true;
  }
  const int section = m_pTreeCtrl->GetRootData();
  m_nSelectedId = m_pTreeCtrl->GetSelectedData();
  std::string text, codes, applications;
  if (!m_pFormat->DescribeFormatString(m_nSelectedId, text, codes, applications, nullptr)) {
    text.clear();
    codes.clear();
    applications.clear();
  }
  editor->SetFormatString(m_nSelectedId, section, text, codes, applications, false);
  editor->setEnabled(true);
  return true;
}

bool CDraloViewTree::CommitAndCheck() {
  if (!SyncEditor()) return false;
  if (!m_pTemplate) return true;
  std::vector<format::CFTExportFormat*> definitions;
  for (format::CFTExportFormat* definition = m_pTemplate->GetFirstExportFormat(); definition;
       definition = m_pTemplate->GetNextExportFormat())
    definitions.push_back(definition);
  for (format::CFTExportFormat* definition : definitions) {
    const int number = definition->GetBlockType();
    int withText = 0;
    int withApplications = 0;
    for (int i = 1; i <= definition->GetStrCount(); ++i) {
      std::string text, codes, applications;
      if (!m_pFormat->DescribeFormatString(id::outputString(number, i), text, codes, applications, nullptr)) continue;
      withText += text.empty() ? 0 : 1;
      withApplications += applications.empty() ? 0 : 1;
    }
    if (withText != withApplications) {
      m_pTreeCtrl->SelectByData(id::outputDefinition(number));
      CErrorMessage::Show(kMsgStringsWithoutApplications, true, "");
      return false;
    }
  }
  return true;
}

void CDraloViewTree::OnExportPreview() {
  if (!SyncEditor() || !m_pFormat || !m_pTemplate) return;
  CDraloViewFormatPreview* preview =
      CDraloApp::Get().OpenFormatPreview(QStringLiteral("Export Preview: ") + Doc()->GetTitle());
  if (!preview) return;
  preview->SetWindowText(platform::text::fromGbk(dralo::BuildExportPreview(*m_pFormat, *m_pTemplate)));
}

bool CDraloViewTree::CanClearString() const {
  return m_nSelectedId > 0 && m_pTreeCtrl && m_pTreeCtrl->GetSelectedLevel() == kSlotLevel;
}

void CDraloViewTree::OnClearString() {
  CDraloViewEdit* editor = Editor();
  if (!editor || !CanClearString()) return;
  // The string leaves the format when the editor is stored next: an empty text removes it.
  editor->SetFormatString(m_nSelectedId, SectionOfSelection(), "", "", "", true);
  m_pTreeCtrl->SetItemImage(dralo::kImageSlotEmpty, m_nSelectedId);
  Doc()->SetModifiedFlag(true);
}

bool CDraloViewTree::CanUsePool() const {
  return m_nSelectedId >= 1 && CDraloApp::Get().m_pStringPool && m_pTreeCtrl &&
         m_pTreeCtrl->GetSelectedLevel() == kSlotLevel;
}

bool CDraloViewTree::CanAssignApplications() const {
  if (!m_pTreeCtrl || !m_pTemplate) return false;
  int definitionId = -1;
  const int level = m_pTreeCtrl->GetSelectedLevel();
  if (level == 1 && m_pTreeCtrl->GetParentData() == id::kOutputSection)
    definitionId = m_pTreeCtrl->GetSelectedData();
  else if (level == kSlotLevel && m_pTreeCtrl->GetRootData() == id::kOutputSection)
    definitionId = m_pTreeCtrl->GetParentData();
  if (definitionId < 0) return false;
  const int number = id::secondPart(definitionId);
  format::CFTFormat* definition = m_pTemplate->FindFormat(number, format::kOutputKind);
  if (!definition) return false;
  for (int i = 1; i <= definition->GetStrCount(); ++i)
    if (HasText(id::outputString(number, i))) return true;
  return false;
}

std::unique_ptr<QMenu> CDraloViewTree::BuildContextMenu() {
  auto menu = std::make_unique<QMenu>(this);
  const auto* resource = ui::findMenu(dralo::IDR_TREE_CONTEXT);
  if (!resource || resource->empty()) return menu;
  ui::MainFrame* frame = CDraloApp::Get().GetMainWnd();
  for (const ui::MenuItem& entry : resource->front().subItems) {
    if (entry.separator()) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(entry.text);
    action->setData(entry.id);
    // A command only some later window offers stays disabled until it is there.
    bool enabled = frame ? frame->QueryCommand(entry.id).enabled : false;
    switch (entry.id) {
      case dralo::ID_ASSIGN_APPLICATIONS:
        enabled = enabled && CanAssignApplications();
        break;
      case dralo::ID_POOL_LOAD:
      case dralo::ID_POOL_SAVE:
        enabled = enabled && CanUsePool();
        break;
      case dralo::ID_CLEAR_STRING:
        enabled = m_nSelectedId >= 1;
        break;
      default:
        break;
    }
    action->setEnabled(enabled);
    const int command = entry.id;
    connect(action, &QAction::triggered, this, [frame, command] {
      if (frame) frame->ExecuteCommand(command);
    });
  }
  return menu;
}

void CDraloViewTree::ShowContextMenu(const QPoint& pos) {
  std::unique_ptr<QMenu> menu = BuildContextMenu();
  menu->exec(m_bScreenPoint ? pos : m_pTree->viewport()->mapToGlobal(pos));
}

bool CDraloViewTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pTree && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    OnClearString();
    return true;
  }
  return View::eventFilter(watched, event);
}
