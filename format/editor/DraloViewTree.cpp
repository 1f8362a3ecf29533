/*
 * Shows the strings of a format as a tree of sections, definitions and slots, and moves the
 * selected string between the format and the editor pane. SyncEditor is the centre: it stores the
 * edited string under m_nSelectedId, then loads the slot now selected. Selection changes run it,
 * and so do the commands that need the format to be current, which stop when it fails. The tree is
 * filled once, in OnInitialUpdate, from the template; the slot images then follow what the format
 * holds. Pool strings and cleared strings go into the editor marked as modified and reach the
 * format at the next SyncEditor.
 */
#include "format/editor/DraloViewTree.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "format/editor/BlockIds.h"
#include "format/editor/DraloApp.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloPropertySheet.h"
#include "format/editor/DraloTexts.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewFormatPreview.h"
#include "format/editor/AssignApplicationDlg.h"
#include "format/editor/ExportPreview.h"
#include "format/editor/FormatPropertiesDlg.h"
#include "format/editor/StringPoolDlg.h"
#include "format/editor/InsertVariableDlg.h"
#include "format/editor/MainFrame.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatStringPool.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/LongDate.h"
#include "format/engine/Utility.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MenuResource.h"

namespace {

namespace ui = platform::ui;
namespace id = dralo::blockid;
using dralo::uiText;

constexpr unsigned short kMsgStringsWithoutApplications = 1108;
constexpr unsigned short kMsgEmptyPoolString = 1110;
constexpr unsigned short kMsgOtherInstrument = 1149;
constexpr unsigned short kMsgReplaceEditedString = 1150;
constexpr unsigned kEditionText = 20;
constexpr unsigned kCurrentFormat = 1257;
constexpr unsigned kFormatSettingsCaption = 523;
constexpr unsigned kVariableDefaultsCaption = 524;
// Level 0 holds the sections, level 1 the definitions and groups, level 2 the slots. Only nodes at
// this level are loaded into the editor.
constexpr int kSlotLevel = 2;

QString Numbered(unsigned textId, int number) { return uiText(textId) + QLatin1Char(' ') + QString::number(number); }

}  // namespace

// m_pTreeCtrl is not created here but in OnInitialUpdate, so the handlers connected here must cope
// with it being null.
CDraloViewTree::CDraloViewTree(QWidget* parent) : View(parent), m_pTree(new QTreeWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pTree);
  m_pTree->setHeaderHidden(true);
  m_pTree->setRootIsDecorated(true);
  m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter see the Delete key before the tree widget does.
  m_pTree->installEventFilter(this);
  connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
  connect(m_pTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { ShowContextMenu(pos); });

  OnCommand(dralo::ID_FORMAT_EXPORT_PREVIEW, [this] { OnExportPreview(); });
  OnCommand(dralo::ID_CLEAR_STRING, [this] { OnClearString(); });
  OnUpdateCommand(dralo::ID_CLEAR_STRING, [this](ui::CmdUI& cmd) { cmd.Enable(CanClearString()); });
  OnCommand(dralo::ID_ASSIGN_APPLICATIONS, [this] { OnAssignApplications(); });
  OnUpdateCommand(dralo::ID_ASSIGN_APPLICATIONS, [this](ui::CmdUI& cmd) { cmd.Enable(CanAssignApplications()); });
  OnCommand(dralo::ID_POOL_LOAD, [this] { OnPoolLoad(); });
  OnUpdateCommand(dralo::ID_POOL_LOAD, [this](ui::CmdUI& cmd) { cmd.Enable(CanUsePool()); });
  OnCommand(dralo::ID_POOL_SAVE, [this] { OnPoolSave(); });
  OnUpdateCommand(dralo::ID_POOL_SAVE, [this](ui::CmdUI& cmd) { cmd.Enable(CanUsePool()); });
  OnCommand(dralo::ID_FORMAT_PROPERTIES, [this] { OnProperties(); });
  OnUpdateCommand(dralo::ID_FORMAT_PROPERTIES, [this](ui::CmdUI& cmd) { cmd.Enable(m_pFormat != nullptr); });
  OnCommand(dralo::ID_FORMAT_SETTINGS, [this] { OnFormatSettings(); });
  OnCommand(dralo::ID_VARIABLE_DEFAULTS, [this] { OnVariableDefaults(); });
}

// The tree widget is a child and is deleted by the base class, after this class's own part is
// gone. The filter comes off first so that no event reaches it then.
CDraloViewTree::~CDraloViewTree() { m_pTree->removeEventFilter(this); }

CDraloDoc* CDraloViewTree::Doc() const { return static_cast<CDraloDoc*>(GetDocument()); }

// An editor set in m_pEditor wins over the edit view of the document. The result can be null, so
// callers check it.
CDraloViewEdit* CDraloViewTree::Editor() const {
  if (m_pEditor) return m_pEditor;
  return Doc() ? Doc()->GetEditView() : nullptr;
}

// Takes format and template from the document and builds the tree. Without a template the tree
// stays empty, though m_pTreeCtrl exists.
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
  // Must come after the sections are built, since it walks the nodes that are there.
  MarkStrings();
  // Opens the sections so that their definitions show; the slots below those stay folded.
  m_pTree->expandToDepth(0);
  if (CMainFrame* frame = CDraloApp::Get().MainFrame(); frame && frame->MdiArea())
    // The variable list belongs to its edit window: it shows only while that is active.
    connect(frame->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
      if (m_pVariableList) m_pVariableList->setVisible(window && window->isAncestorOf(this));
    });
  if (CMainFrame* frame = CDraloApp::Get().MainFrame()) {
    const QString name = platform::text::fromGbk(m_pTemplate->GetName());
    if (frame->GetPaneText(CMainFrame::kTemplatePane).compare(name, Qt::CaseInsensitive) != 0)
      frame->SetPaneText(CMainFrame::kTemplatePane, name);
  }
}

// The section and its group nodes share the id kHeaderSection; the slots have ids of their own.
// AddItem is given a level and no parent, so the calls run in tree order, each parent before its
// children.
void CDraloViewTree::AddHeaderSection() {
  m_pTreeCtrl->AddItem(0, id::kHeaderSection, uiText(500), dralo::kImageSection);
  m_pTreeCtrl->AddItem(1, id::kHeaderSection, uiText(501), dralo::kImageSection);
  if (m_pTemplate->GetFileHeader() == 1)
    m_pTreeCtrl->AddItem(kSlotLevel, id::kFileHeader, uiText(505), dralo::kImageSlotEmpty);
  if (m_pTemplate->GetFileFooter() == 1)
    m_pTreeCtrl->AddItem(kSlotLevel, id::kFileFooter, uiText(506), dralo::kImageSlotEmpty);
  // The group node appears as soon as the template has one application, even when none of them has
  // a header. The loop starts again with GetFirstApplication because the template itself keeps the
  // place in the walk.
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

// Adds one node per import definition with its slots below it. A definition with two strings and a
// restriction gets inputString(number, 1), inputString(number, 2) and restriction(number).
void CDraloViewTree::AddInputSection() {
  if (m_pTemplate->GetImportFormatCount() == 0) return;
  m_pTreeCtrl->AddItem(0, id::kInputSection, uiText(507), dralo::kImageSection);
  for (format::CFTImportFormat* definition = m_pTemplate->GetFirstImportFormat(); definition;
       definition = m_pTemplate->GetNextImportFormat()) {
    const int number = definition->GetBlockType();
    m_pTreeCtrl->AddItem(1, id::inputDefinition(number), platform::text::fromGbk(definition->GetName()),
                         dralo::kImageDefinition);
    // Strings count from 1, in the ids as in the shown names.
    for (int i = 1; i <= definition->GetStrCount(); ++i)
      m_pTreeCtrl->AddItem(kSlotLevel, id::inputString(number, i), Numbered(509, i), dralo::kImageSlotEmpty);
    if (definition->GetRestriction() == 1)
      m_pTreeCtrl->AddItem(kSlotLevel, id::restriction(number), uiText(511), dralo::kImageSlotEmpty);
    if (definition->GetHeader() == 1)
      m_pTreeCtrl->AddItem(kSlotLevel, id::inputHeader(number), uiText(512), dralo::kImageSlotEmpty);
  }
}

// Built like the input section, but with a default slot per definition when the template asks for
// default strings.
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
    // The default slot has its own label when the definition has numbered strings too. When it
    // stands alone it takes the plain string label, without a number.
    if (m_pTemplate->GetPrintFDefaultStrings() == 1)
      m_pTreeCtrl->AddItem(kSlotLevel, id::defaultOutput(number),
                           definition->GetStrCount() > 0 ? uiText(515) : uiText(510), dralo::kImageSlotEmpty);
  }
}

// False when there is no format, when the slot cannot be described or when its text is empty. In
// these cases applications is left as it was.
bool CDraloViewTree::HasText(int blockId, std::string* applications) const {
  std::string text, codes, assigned;
  if (!m_pFormat || !m_pFormat->DescribeFormatString(blockId, text, codes, assigned, nullptr) || text.empty())
    return false;
  if (applications) *applications = assigned;
  return true;
}

// Gives each slot with text its image: one for text with applications, another for text alone.
// Nodes without text keep the image they were added with.
void CDraloViewTree::MarkStrings() {
  int data = 0;
  for (bool more = m_pTreeCtrl->GetFirstData(data); more; more = m_pTreeCtrl->GetNextData(data)) {
    std::string applications;
    if (HasText(data, &applications))
      m_pTreeCtrl->SetItemImage(applications.empty() ? dralo::kImageSlotText : dralo::kImageSlotApplications, data);
  }
}

// The id check also stops a loop: when SyncEditor puts the selection back on the slot being
// edited, the ids are equal and nothing runs again.
void CDraloViewTree::OnSelChanged() {
  if (!m_pTreeCtrl || m_pTreeCtrl->GetSelectedData() == m_nSelectedId) return;
  SyncEditor();
}

// The section id of the selected node. For a definition (level 1) the parent is the section; for a
// slot it is the root.
int CDraloViewTree::SectionOfSelection() const {
  return m_pTreeCtrl->GetSelectedLevel() == 1 ? m_pTreeCtrl->GetParentData() : m_pTreeCtrl->GetRootData();
}

// Stores the string being edited, then loads the selected slot. False means the old string could
// not be stored: it stays in the editor and the tree goes back to its slot. False also comes back
// when editor, tree or format is not there. With the selection unchanged it stores and reloads the
// same slot, which is how the commands bring the format up to date.
bool CDraloViewTree::SyncEditor() {
  CDraloViewEdit* editor = Editor();
  if (!editor || !m_pTreeCtrl || !m_pFormat) return false;
  // A positive id means that a slot is loaded. GetFormatString runs even for an unmodified string,
  // so its limits are checked before the editor is left.
  if (m_nSelectedId > 0) {
    std::string text, codes, applications;
    if (!editor->GetFormatString(text, codes, applications)) {
      // m_nSelectedId still names the old slot here, so OnSelChanged sees equal ids and returns.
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
      // Applications count before text: a string with both gets the applications image, one with
      // text alone the text image, and one with neither the empty image.
      const int image = !applications.empty() ? dralo::kImageSlotApplications
                        : !text.empty()       ? dralo::kImageSlotText
                                              : dralo::kImageSlotEmpty;
      m_pTreeCtrl->SetItemImage(image, m_nSelectedId);
    }
    // Nothing is loaded from here on. If the new node is a section or definition the id stays -1,
    // and the next call has nothing to store.
    m_nSelectedId = -1;
  }
  // Off until a slot has been loaded; the paths below that load nothing leave it so.
  editor->setEnabled(false);
  if (m_pTreeCtrl->GetSelectedLevel() != kSlotLevel) {
    editor->ClearFormatString();
    return true;
  }
  const int section = m_pTreeCtrl->GetRootData();
  m_nSelectedId = m_pTreeCtrl->GetSelectedData();
  // Header slots have no variable list, so the window is destroyed here and created anew at the
  // next input or output slot.
  if (section == id::kHeaderSection)
    m_pVariableList.reset();
  else
    ShowVariableList(section, m_nSelectedId);
  std::string text, codes, applications;
  // A slot the format cannot describe is edited as an empty string.
  if (!m_pFormat->DescribeFormatString(m_nSelectedId, text, codes, applications, nullptr)) {
    text.clear();
    codes.clear();
    applications.clear();
  }
  // A string whose variables cannot be set up stays out of the editor, which stays off.
  if (editor->SetFormatString(m_nSelectedId, section, text, codes, applications, false)) editor->setEnabled(true);
  return true;
}

// Creates the variable list at its first use and then reuses it, showing the variables of the
// block the slot belongs to. The second part of a slot id is the definition number:
// outputString(4, 2) leads to block 4.
void CDraloViewTree::ShowVariableList(int section, int blockId) {
  if (!m_pVariableList) {
    m_pVariableList = std::make_unique<CInsertVariableDlg>(this, m_pTemplate);
    m_pVariableList->Create(CInsertVariableDlg::IDD, this);
  }
  if (section == id::kInputSection)
    m_pVariableList->ShowInputBlock(id::secondPart(blockId));
  else
    m_pVariableList->ShowOutputBlock(id::secondPart(blockId));
}

// Stores the edited string, then checks each output definition: as many of its numbered strings
// must have applications as have text. With text in three strings and applications in two, the
// definition is selected, a message is shown and the result is false. The default slot is not
// counted. Without a template there is nothing to check and the result is true.
bool CDraloViewTree::CommitAndCheck() {
  if (!SyncEditor()) return false;
  if (!m_pTemplate) return true;
  // Collected first, so that the template's own first/next walk is finished before the checks
  // begin.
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
      // A string that cannot be described counts on neither side.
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

// The string being edited is stored first, so the preview is built from a format that includes it.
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

// Empties the editor rather than the format. Loading with modified set to true makes the next
// SyncEditor hand the empty string over; with false it would be skipped and the old string would
// stay. The image and the document flag are set at once, since the user has to see the change now.
void CDraloViewTree::OnClearString() {
  CDraloViewEdit* editor = Editor();
  if (!editor || !CanClearString()) return;
  // The string leaves the format when the editor is stored next: an empty text removes it.
  editor->SetFormatString(m_nSelectedId, SectionOfSelection(), "", "", "", true);
  m_pTreeCtrl->SetItemImage(dralo::kImageSlotEmpty, m_nSelectedId);
  Doc()->SetModifiedFlag(true);
}

// The pool commands need a loaded slot and a string pool in the application.
bool CDraloViewTree::CanUsePool() const {
  return m_nSelectedId >= 1 && CDraloApp::Get().m_pStringPool && m_pTreeCtrl &&
         m_pTreeCtrl->GetSelectedLevel() == kSlotLevel;
}

// True for an output definition, or a slot below one, when at least one numbered string of that
// definition has text. A slot leads to its definition through its parent, so both cases end in the
// same check.
bool CDraloViewTree::CanAssignApplications() const {
  if (!m_pTreeCtrl || !m_pTemplate) return false;
  int definitionId = -1;
  const int level = m_pTreeCtrl->GetSelectedLevel();
  if (level == 1 && m_pTreeCtrl->GetParentData() == id::kOutputSection)
    definitionId = m_pTreeCtrl->GetSelectedData();
  else if (level == kSlotLevel && m_pTreeCtrl->GetRootData() == id::kOutputSection)
    definitionId = m_pTreeCtrl->GetParentData();
  // Still -1 for sections and for nodes outside the output section.
  if (definitionId < 0) return false;
  const int number = id::secondPart(definitionId);
  format::CFTFormat* definition = m_pTemplate->FindFormat(number, format::kOutputKind);
  if (!definition) return false;
  for (int i = 1; i <= definition->GetStrCount(); ++i)
    if (HasText(id::outputString(number, i))) return true;
  return false;
}

// Builds the menu from the first popup of the resource. The enabled states are worked out once,
// here, so the menu is built afresh for each right click. Without the resource an empty menu comes
// back.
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
        // Clearing depends on the loaded slot alone and replaces the frame's answer.
        enabled = m_nSelectedId >= 1;
        break;
      default:
        break;
    }
    action->setEnabled(enabled);
    // Copied for the lambda, which runs after this loop step has ended.
    const int command = entry.id;
    connect(action, &QAction::triggered, this, [frame, command] {
      if (frame) frame->ExecuteCommand(command);
    });
  }
  return menu;
}

// exec returns when the menu closes, so the menu may be released at the end of this method. The
// tree reports the position in viewport coordinates, which need mapping unless m_bScreenPoint says
// they are screen coordinates already.
void CDraloViewTree::ShowContextMenu(const QPoint& pos) {
  std::unique_ptr<QMenu> menu = BuildContextMenu();
  menu->exec(m_bScreenPoint ? pos : m_pTree->viewport()->mapToGlobal(pos));
}

// Delete clears the selected string. The key is consumed even when OnClearString finds nothing to
// clear; other events go on to the base class.
bool CDraloViewTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pTree && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    OnClearString();
    return true;
  }
  return View::eventFilter(watched, event);
}

// The edited string is stored before the dialog opens, so the dialog starts from the current
// format.
void CDraloViewTree::OnAssignApplications() {
  if (!SyncEditor() || !m_pTreeCtrl) return;
  const int selected = m_pTreeCtrl->GetSelectedData();
  CAssignApplicationDlg dialog(this, selected, id::kOutputBase);
  if (dialog.DoModal() == ui::IDOK) Doc()->SetModifiedFlag(true);
  // The third part is the string number, from 1, so this holds for a single string but not for a
  // definition. The editor keeps its own copy of the application codes and returns it from
  // GetFormatString; without this refresh a later store could write the old codes back.
  if (id::thirdPart(selected) > 0) {
    std::string text, codes, applications;
    m_pFormat->DescribeFormatString(selected, text, codes, applications, nullptr);
    if (CDraloViewEdit* editor = Editor()) editor->SetApplicationCodes(applications);
  }
}

// Puts a string from the pool into the editor for the selected slot. The format does not get it
// here: the string is loaded as modified and the next SyncEditor stores it. Each early return
// comes before the editor is touched, so a cancelled or refused load leaves the edited text alone.
void CDraloViewTree::OnPoolLoad() {
  CDraloViewEdit* editor = Editor();
  format::CFormatStringPool* pool = CDraloApp::Get().m_pStringPool;
  if (!editor || !pool || !CanUsePool()) return;
  FrtFormatString slot;
  // Fills slot with an empty string made for the selected id, which tells the dialog what kind of
  // place the string is for.
  m_pFormat->AddFormatString(m_nSelectedId, "", "", "", &slot);
  CStringPoolDlg dialog(pool, m_pTemplate->GetName(), slot, CStringPoolDlg::kLoad, this);
  if (dialog.DoModal() != ui::IDOK || !dialog.GetSelectedName()) return;
  // An empty editor has nothing to lose, so no question is asked.
  if (!editor->DisplayText().isEmpty()) {
    // Yes throws the edited text away: Enter keeps it.
    TERRAK_QUESTION(kReplaceEdited, "Dralo", "1150", YesNo, No, System);
    platform::prompt::Message question;
    question.text = platform::text::gbkToUtf8(CUtility::LoadResString(kMsgReplaceEditedString));
    question.stringId = kMsgReplaceEditedString;
    question.question = &kReplaceEdited;
    question.icon = platform::prompt::Icon::Error;
    if (platform::prompt::show(question) != platform::prompt::Answer::Yes) return;
  }
  FrtFormatString* pooled = nullptr;
  if (pool->Lookup(dialog.GetSelectedName(), pooled) != kFrtOk || !pooled) return;
  std::string text, codes, applications, unused;
  // Two reads on purpose. The first fetches the applications of the slot; the second replaces text
  // and codes by those of the pooled string and drops its applications into unused. The slot thus
  // keeps its own assignments.
  m_pFormat->DescribeFormatString(m_nSelectedId, text, codes, applications, nullptr);
  m_pFormat->DescribeFormatString(m_nSelectedId, text, codes, unused, pooled);
  // Description 4 is the template name, written as the fifth entry by OnPoolSave. A string saved
  // under the same template is taken as it is; for another one each variable code must be known to
  // this template's manager, and the first unknown code refuses the whole string.
  if (pooled->GetDescriptions()[4] != m_pTemplate->GetName()) {
    for (const FrtVarRef& reference : pooled->Variables())
      if (!m_pTemplate->GetManager().FindPoolVariable(reference.code)) {
        CErrorMessage::Show(kMsgOtherInstrument, true, "");
        return;
      }
  }
  const int section = m_pTreeCtrl->GetSelectedLevel() == 1 ? m_pTreeCtrl->GetParentData() : m_pTreeCtrl->GetRootData();
  if (editor->SetFormatString(m_nSelectedId, section, text, codes, applications, true)) editor->setEnabled(true);
  Doc()->SetModifiedFlag(true);
}

// Saves the selected string to the pool under a name chosen in the dialog. SyncEditor runs first,
// so a string that breaks a limit or that the format refuses never gets as far as the dialog.
void CDraloViewTree::OnPoolSave() {
  format::CFormatStringPool* pool = CDraloApp::Get().m_pStringPool;
  if (!pool || !CanUsePool()) return;
  const std::string date = LongDateText(std::chrono::system_clock::now());
  auto string = std::make_unique<FrtFormatString>();
  // Remembered here because SyncEditor resets m_nSelectedId and sets it again.
  const int slot = m_nSelectedId;
  if (!SyncEditor()) return;
  CDraloViewEdit* editor = Editor();
  std::string text, codes, applications;
  if (!editor || !editor->GetFormatString(text, codes, applications)) return;
  if (text.empty()) {
    CErrorMessage::Show(kMsgEmptyPoolString, false, "");
    return;
  }
  // Built into the new object with no applications: a pooled string carries none, and OnPoolLoad
  // keeps those of the slot it loads into.
  m_pFormat->AddFormatString(slot, text, codes, "", string.get());
  CStringPoolDlg dialog(pool, m_pTemplate->GetName(), *string, CStringPoolDlg::kSave, this);
  if (dialog.DoModal() != ui::IDOK || !dialog.GetSelectedName()) return;
  const std::string name = dialog.GetSelectedName();
  // The order matters: OnPoolLoad reads the template name back as entry 4, counted from 0.
  string->SetDescriptions({name, CUtility::LoadResString(kEditionText), "Dralo", date, m_pTemplate->GetName()});
  // The pool owns the string from here on and the local pointer is empty, so the descriptions have
  // to be set before.
  pool->Add(std::move(string));
  CDraloApp::Get().SaveStringPool(this);
}

// Works on the format file's properties and leaves the edited string alone, so no SyncEditor is
// needed. A format without a name is shown under a general caption.
void CDraloViewTree::OnProperties() {
  if (!m_pFormat || !m_pFormat->GetFormat()) return;
  CFormatPropertiesDlg dialog(nullptr);
  const std::string& name = m_pFormat->GetFormat()->GetName();
  dialog.SetContext(m_pFormat->GetFormat(), name.empty() ? CUtility::LoadResString(kCurrentFormat) : name);
  // The texts it stores belong to the file: the document must be saved again.
  if (dialog.DoModal() == ui::IDOK && dialog.Changed()) Doc()->SetModifiedFlag(true);
}

// The pages are members, so they outlive the sheet that borrows them. After OK the document counts
// as modified and the sample is made again, since the edited string is the same but the settings
// behind its sample may not be.
void CDraloViewTree::OnFormatSettings() {
  if (!SyncEditor()) return;
  CDraloPropertySheet sheet(kFormatSettingsCaption, this);
  sheet.AddPage(&m_pageScales);
  sheet.AddPage(&m_pageUnits);
  sheet.AddPage(&m_pageDefaults);
  sheet.RemoveApplyButton(true);
  if (sheet.DoModal() != ui::IDOK) return;
  Doc()->SetModifiedFlag(true);
  if (CDraloViewEdit* editor = Editor()) editor->UpdatePreview();
}

// As with the format settings, the sheet does not open while the editor holds a string that cannot
// be stored.
void CDraloViewTree::OnVariableDefaults() {
  if (!SyncEditor()) return;
  CDraloPropertySheet sheet(kVariableDefaultsCaption, this);
  sheet.AddPage(&m_pageExportDefaults);
  sheet.AddPage(&m_pageFlags);
  sheet.DoModal();
}
