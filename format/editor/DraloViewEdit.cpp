#include "format/editor/DraloViewEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "format/editor/DraloApp.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloPropertySheet.h"
#include "format/editor/DraloViewPre.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/FormatStringText.h"
#include "format/engine/DocFormat.h"
#include "format/engine/DraloEditVar.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/FTAppl.h"
#include "format/engine/FTFormat.h"
#include "format/engine/FrtFormatString.h"
#include "format/engine/Utility.h"
#include "platform/ui/Printing.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Document.h"

namespace {

using namespace dralo::tokens;

constexpr unsigned short kMsgTooLong = 1102;
constexpr unsigned short kMsgListFull = 1103;
constexpr unsigned short kMsgTooManyVariables = 1107;
constexpr unsigned short kMsgFaultyString = 1117;
constexpr unsigned short kMsgInvalidVariable = 1212;
constexpr unsigned kVariableOptionsCaption = 527;
constexpr int kFileHeaderId = 14000000;
constexpr int kFileFooterId = 15000000;

bool IsTokenByte(QChar c) { return c.unicode() == kTokenStart || c.unicode() == kTokenEnd; }

}  // namespace

CDraloViewEdit::CDraloViewEdit(QWidget* parent)
    : CDraloTextView(parent, new CDraloEditControl(*this)),
      m_pControl(static_cast<CDraloEditControl*>(&TextControl())) {
  setEnabled(false);
  // The pane's commands that act as from the tree.
  for (int command : {dralo::ID_FORMAT_EXPORT_PREVIEW, dralo::ID_POOL_LOAD, dralo::ID_POOL_SAVE,
                      dralo::ID_ASSIGN_APPLICATIONS, dralo::ID_CLEAR_STRING, dralo::ID_FORMAT_PROPERTIES}) {
    OnCommand(command, [this, command] {
      if (m_pTree) m_pTree->RunCommand(command);
    });
    OnUpdateCommand(command, [this](platform::ui::CmdUI& cmd) {
      if (m_pTree) m_pTree->RunUpdate(cmd);
    });
  }
  // The settings sheets are always there: their update state is not asked of the tree.
  for (int command : {dralo::ID_VARIABLE_DEFAULTS, dralo::ID_FORMAT_SETTINGS})
    OnCommand(command, [this, command] {
      if (m_pTree) m_pTree->RunCommand(command);
    });
  OnCommand(platform::ui::ID_EDIT_PASTE, [this] { OnEditPaste(); });
  OnCommand(platform::ui::ID_EDIT_UNDO, [this] { OnEditUndo(); });
  platform::ui::addPrintCommands(*this);
}

CDraloViewEdit::~CDraloViewEdit() = default;

void CDraloViewEdit::DeleteVariables() { m_variables.clear(); }

void CDraloViewEdit::Bind(format::CDocFormat* format, CDraloViewPre* sample, CDraloViewTree* tree) {
  m_pFormat = format;
  m_pSample = sample;
  m_pTree = tree;
}

void CDraloViewEdit::ComputeLimits() {
  m_nMaxVariables = 0;
  m_nMaxLength = 0;
  format::CFormatTemplate* formatTemplate = m_pFormat ? m_pFormat->GetTemplate() : nullptr;
  if (!formatTemplate) return;
  int millions = 0, thousands = 0, units = 0;
  CUtility::SplitBlockId(m_nBlockId, millions, thousands, units);
  switch (m_nKind) {
    case kHeaderKind:
      if (thousands >= 1) {
        if (format::CFTFormat* definition = formatTemplate->FindFormat(thousands, format::kOutputKind))
          m_nMaxLength = definition->GetHeader();
      } else if (units >= 1) {
        if (format::CFTAppl* application = formatTemplate->FindApplication(units))
          m_nMaxLength = application->GetHeader();
      } else if (m_nBlockId == kFileHeaderId) {
        m_nMaxLength = formatTemplate->GetFileHeaderLength();
      } else if (m_nBlockId == kFileFooterId) {
        m_nMaxLength = formatTemplate->GetFileFooterLength();
      }
      break;
    case kInputKind:
    case kOutputKind:
      if (format::CFTFormat* definition = formatTemplate->FindFormat(
              thousands, m_nKind == kOutputKind ? format::kOutputKind : format::kInputKind)) {
        m_nMaxVariables = definition->GetVarCount();
        m_nMaxLength = definition->GetLength();
      }
      break;
    default:
      break;
  }
}

bool CDraloViewEdit::SetFormatString(int blockId, int kind, const std::string& text, const std::string& codes,
                                     const std::string& applications, bool modified) {
  m_strLoadedText = text;
  m_strLoadedCodes = codes;
  m_strLoadedApplications = applications;
  m_nBlockId = blockId;
  m_nKind = kind;
  m_strApplications = applications;
  ComputeLimits();
  DeleteVariables();
  std::string working = text;
  std::string rest = codes;
  CDraloApp& app = CDraloApp::Get();
  while (!rest.empty()) {
    bool ok = false;
    auto variable = app.m_pTemplateManager && app.m_pProfile
                        ? std::make_unique<format::CDraloEditVar>(*app.m_pTemplateManager, *app.m_pProfile, working,
                                                                  rest, &ok, kind == kOutputKind)
                        : nullptr;
    if (!ok) {
      platform::prompt::Message message;
      message.text = platform::text::gbkToUtf8(CUtility::LoadResString(kMsgFaultyString));
      message.stringId = kMsgFaultyString;
      platform::prompt::show(message);
      // Nothing of this string nor of the one shown before may reach the slot.
      ClearFormatString();
      m_strLoadedText.clear();
      m_strLoadedCodes.clear();
      m_strLoadedApplications.clear();
      m_strApplications.clear();
      m_nKind = kNone;
      DeleteVariables();
      setEnabled(false);
      return false;
    }
    m_variables.push_back(std::move(variable));
  }
  const QString shown = EditorTextFromStored(working);
  SetText(shown, static_cast<int>(shown.size()));
  UpdatePreview();
  m_bModified = modified;
  return true;
}

void CDraloViewEdit::ClearFormatString() {
  m_nKind = kNone;
  SetText(QString(), 0);
  if (m_pSample) m_pSample->SetText(QString());
  m_bModified = false;
}

std::string CDraloViewEdit::VariableCodes() const {
  std::string codes;
  for (const auto& variable : m_variables) codes += variable->BuildVariableCode();
  return codes;
}

std::vector<std::string> CDraloViewEdit::VariableNames() const {
  std::vector<std::string> names;
  for (const auto& variable : m_variables) names.push_back(variable->GetName());
  return names;
}

bool CDraloViewEdit::GetFormatString(std::string& text, std::string& codes, std::string& applications) {
  text = StoredFromEditorText(m_text);
  codes.clear();
  bool more = true;
  int count = 0;
  format::CFormatTemplate* formatTemplate = m_pFormat ? m_pFormat->GetTemplate() : nullptr;
  for (const auto& variable : m_variables) {
    if (!more) break;
    bool allowed = false;
    if (formatTemplate) {
      if (m_nKind == kOutputKind) {
        for (format::CFTExportFormat* f = formatTemplate->GetFirstExportFormat(); f && !allowed;
             f = formatTemplate->GetNextExportFormat())
          allowed = f->FindVariable(variable->m_nCode) != nullptr;
      } else {
        for (format::CFTImportFormat* f = formatTemplate->GetFirstImportFormat(); f && !allowed;
             f = formatTemplate->GetNextImportFormat())
          allowed = f->FindVariable(variable->m_nCode) != nullptr;
      }
    }
    if (!allowed) {
      CErrorMessage::Show(kMsgInvalidVariable, true, "");
      return false;
    }
    codes += variable->BuildVariableCode();
    text = ReplaceFirstToken(text, variable->BuildConversionSpec());
    more = !text.empty();
    ++count;
  }
  if (!more) {
    text.clear();
    codes.clear();
  }
  applications = m_strApplications;
  if (codes.empty() && text.empty()) applications.clear();
  const bool tooLong = static_cast<int>(text.size()) > m_nMaxLength;
  const bool tooMany = count > m_nMaxVariables;
  if (tooLong) CErrorMessage::Show(kMsgTooLong, true, "");
  if (tooMany) CErrorMessage::Show(kMsgTooManyVariables, true, CUtility::IntToString(m_nMaxVariables, 0));
  if (!tooLong && !tooMany)
    m_bModified = m_bModified || text != m_strLoadedText || codes != m_strLoadedCodes ||
                  applications != m_strLoadedApplications;
  return !tooLong && !tooMany;
}

void CDraloViewEdit::UpdatePreview() {
  if (!m_pSample) return;
  if (m_nKind == kInputKind || m_nKind == kNone || !m_pFormat) {
    m_pSample->SetText(QString());
    return;
  }
  std::string text = StoredFromEditorText(m_text);
  std::string codes;
  for (const auto& variable : m_variables) {
    codes += variable->BuildVariableCode();
    const std::string replaced = ReplaceFirstToken(text, variable->BuildConversionSpec());
    if (!replaced.empty()) text = replaced;
  }
  m_pSample->SetText(platform::text::fromGbk(m_pFormat->ParseFormatString(text, codes)));
}

// ---- selection and token tests -------------------------------------------------------

void CDraloViewEdit::Selection(int& start, int& end) const {
  const QTextCursor cursor = m_pControl->textCursor();
  start = cursor.selectionStart();
  end = cursor.selectionEnd();
}

void CDraloViewEdit::Select(int start, int end) {
  QTextCursor cursor = m_pControl->textCursor();
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  m_pControl->setTextCursor(cursor);
}

bool CDraloViewEdit::IsInToken(bool select, bool whole) {
  if (m_text.isEmpty()) return false;
  int start = 0, end = 0;
  Selection(start, end);
  for (int n = 1, name = 0, q = 0; FindToken(m_text, n, name, q); ++n) {
    const int p = name - 1;
    const bool inside = start == end ? (p + 1 <= start && start <= q) : (p < start && end <= q + 1);
    if (!inside) continue;
    if (select) Select(p, whole ? q + 1 : q);
    return true;
  }
  return false;
}

bool CDraloViewEdit::IsCaretBeforeToken(bool select, bool whole) {
  int start = 0, end = 0;
  Selection(start, end);
  if (start != end || start >= m_text.size() || m_text[start].unicode() != kTokenStart) return false;
  if (select || whole) {
    Select(start + 1, start + 1);
    return IsInToken(select, whole);
  }
  return true;
}

bool CDraloViewEdit::IsCaretAfterToken(bool select, bool whole) {
  int start = 0, end = 0;
  Selection(start, end);
  if (start != end || start <= 0 || m_text[start - 1].unicode() != kTokenEnd) return false;
  if (select || whole) {
    Select(start - 1, start - 1);
    return IsInToken(select, whole);
  }
  return true;
}

bool CDraloViewEdit::SelectionHoldsTokenByte() const {
  int start = 0, end = 0;
  Selection(start, end);
  for (int i = start; i < end; ++i)
    if (IsTokenByte(m_text[i])) return true;
  return false;
}

void CDraloViewEdit::DeleteVariableAtSelection() {
  int start = 0, end = 0;
  Selection(start, end);
  const int n = CountTokens(m_text.left(end + 1));
  if (n >= 1 && n <= static_cast<int>(m_variables.size())) m_variables.erase(m_variables.begin() + (n - 1));
}

// ---- changing the text ---------------------------------------------------------------

void CDraloViewEdit::Replace(int start, int end, const QString& with, bool undoStep) {
  int anchor = 0, position = 0;
  Selection(anchor, position);
  if (undoStep) m_undo.push_back({m_text, position});
  m_text.replace(start, end - start, with);
  m_pControl->ShowText(m_text, start + static_cast<int>(with.size()), start + static_cast<int>(with.size()));
}

void CDraloViewEdit::SetText(const QString& text, int caret) {
  m_text = text;
  m_undo.clear();
  m_pControl->ShowText(m_text, caret, caret);
}

bool CDraloViewEdit::KeepsTokens(const QString& before, int caret) {
  // Compared by name and order, not only by number: a token whose end byte went while a
  // later token kept its own would pass a count and pair the wrong model with a name.
  const auto then = TokenNames(before);
  const auto now = TokenNames(m_text);
  if (then && now && *then == *now) return true;
  SetText(before, std::min(caret, static_cast<int>(before.size())));
  return false;
}

void CDraloViewEdit::MarkDocumentModified() {
  if (platform::ui::Document* document = GetDocument()) document->SetModifiedFlag(true);
}

void CDraloViewEdit::Changed() {
  m_bModified = true;
  MarkDocumentModified();
  UpdatePreview();
}

// ---- keys, typing, paste, undo -------------------------------------------------------

bool CDraloViewEdit::OnKeyDown(QKeyEvent& event) {
  if (m_nKind == kNone) return event.key() != Qt::Key_Left && event.key() != Qt::Key_Right;
  if (event.matches(QKeySequence::Paste)) {
    OnEditPaste();
    return true;
  }
  if (event.matches(QKeySequence::Undo)) {
    OnEditUndo();
    return true;
  }
  switch (event.key()) {
    case Qt::Key_Insert:
      m_bInsertMode = !m_bInsertMode;
      m_pControl->setOverwriteMode(!m_bInsertMode);
      return true;
    case Qt::Key_Backspace:
      OnBackspace();
      return true;
    case Qt::Key_Delete:
      OnDelete();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnEnter();
      return true;
    case Qt::Key_X:
    case Qt::Key_Z:
      // The control's own cut and undo never run.
      if (event.modifiers() & Qt::ControlModifier) return true;
      break;
    default:
      break;
  }
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString typed = event.text();
  if (typed.isEmpty()) return false;
  for (QChar c : typed) OnChar(c.unicode());
  return true;
}

void CDraloViewEdit::OnBackspace() {
  int start = 0, end = 0;
  Selection(start, end);
  if (start != end) return;
  if (IsCaretAfterToken(false, false)) Select(start - 1, start - 1);
  if (IsInToken(true, true)) {
    DeleteVariableAtSelection();
    Selection(start, end);
    Replace(start, end, QString());
  } else if (start > 0) {
    Replace(start - 1, start, QString());
  }
  Changed();
}

void CDraloViewEdit::OnDelete() {
  int start = 0, end = 0;
  if (IsInToken(false, false) || IsCaretBeforeToken(false, false)) {
    if (!IsInToken(true, true)) IsCaretBeforeToken(true, true);
    DeleteVariableAtSelection();
    Selection(start, end);
    Replace(start, end, QString());
  } else if (SelectionHoldsTokenByte()) {
    return;
  } else {
    Selection(start, end);
    if (start != end)
      Replace(start, end, QString());
    else if (start < m_text.size())
      Replace(start, start + 1, QString());
  }
  Changed();
}

void CDraloViewEdit::OnEnter() {
  if (IsInToken(false, false)) {
    EditVariable();
    return;
  }
  int start = 0, end = 0;
  Selection(start, end);
  if (start != end) return;
  Replace(start, end, QStringLiteral("\n"));
  Changed();
}

void CDraloViewEdit::OnChar(char16_t c) {
  if (m_nKind == kNone) return;
  int start = 0, end = 0;
  Selection(start, end);
  const bool selected = start != end;
  if (IsInToken(false, false) || (!m_bInsertMode && IsCaretBeforeToken(false, false)) || c == kTokenStart ||
      c == kTokenEnd || (c == u'\r' && selected))
    return;
  bool special = false;
  if (c == u'\t') {
    c = kTab;
    special = true;
  } else if (c == u' ') {
    c = kSpace;
    special = true;
  } else if (c < 0x20 || !platform::text::toGbkStrict(QString(QChar(c)))) {
    // Other control characters and what code page 936 cannot hold never reach the text.
    return;
  }
  const QString typed(QChar{c});
  if (selected) {
    if (special) return;
    const QString before = m_text;
    Replace(start, end, typed);
    if (KeepsTokens(before, start + 1)) Changed();
    return;
  }
  const bool overwrite = !m_bInsertMode && start < m_text.size() && m_text[start] != QLatin1Char('\n');
  Replace(start, overwrite ? start + 1 : start, typed, !special);
  Changed();
}

void CDraloViewEdit::OnEditPaste() {
  if (!GetDocument() || m_nKind == kNone || IsInToken(false, false)) return;
  int start = 0, end = 0;
  Selection(start, end);
  if (start != end) return;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  QString pasted = data->text();
  pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  pasted.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QString text;
  for (QChar c : pasted) {
    switch (c.unicode()) {
      // Token bytes are refused (the marks they show are not text code page 936 holds):
      // a paste never forges a token.
      case kTokenStart:
      case kTokenEnd:
        break;
      case u'\t': text += QChar(kTab); break;
      case u' ': text += QChar(kSpace); break;
      case u'\n': text += c; break;
      default:
        if (c.unicode() >= 0x20 || c.unicode() == kTab || c.unicode() == kSpace) text += c;
    }
  }
  const std::optional<std::string> bytes = platform::text::toGbkStrict(text);
  if (text.isEmpty() || !bytes) return;
  // No format string holds more than the engine's longest text: a larger paste (a whole
  // file, say) is refused before it reaches the control.
  if (bytes->size() + StoredFromEditorText(m_text).size() > FrtFormatString::kMaxTextLength) {
    CErrorMessage::Show(kMsgTooLong, true, "");
    return;
  }
  const QString before = m_text;
  Replace(start, start, text);
  if (KeepsTokens(before, start)) Changed();
}

void CDraloViewEdit::OnEditUndo() {
  int start = 0, end = 0;
  Selection(start, end);
  if (start != end || m_undo.empty()) return;
  const UndoStep step = m_undo.back();
  m_undo.pop_back();
  const auto then = TokenNames(step.text);
  const auto now = TokenNames(m_text);
  if (!then || !now || *then != *now) {
    // The step would bring back or take away a token without its variable.
    SetText(m_text, start);
    return;
  }
  m_text = step.text;
  m_pControl->ShowText(m_text, step.caret, step.caret);
  Changed();
}

// ---- variables -----------------------------------------------------------------------

void CDraloViewEdit::InsertVariable(int code) {
  if (static_cast<int>(m_variables.size()) >= m_nMaxVariables) {
    CErrorMessage::Show(kMsgListFull, true, CUtility::IntToString(m_nMaxVariables, 0));
    return;
  }
  int start = 0, end = 0;
  Selection(start, end);
  if (IsInToken(false, false) || start != end) return;
  CDraloApp& app = CDraloApp::Get();
  if (!app.m_pTemplateManager || !app.m_pProfile) return;
  const int n = start == 0 ? 0 : CountTokens(m_text.left(start));
  auto variable =
      std::make_unique<format::CDraloEditVar>(*app.m_pTemplateManager, *app.m_pProfile, code, m_nKind == kOutputKind);
  // A name is shown between the token bytes, so it may hold neither.
  QString name = platform::text::fromGbk(variable->GetName());
  name.remove(QChar(kTokenStart));
  name.remove(QChar(kTokenEnd));
  m_variables.insert(m_variables.begin() + std::min<std::size_t>(n, m_variables.size()), std::move(variable));
  const QString token = QChar(kTokenStart) + name + QChar(kTokenEnd);
  SetText(m_text.left(start) + token + m_text.mid(start), start + static_cast<int>(token.size()));
  Changed();
  m_pControl->setFocus();
}

const format::CDraloEditVar* CDraloViewEdit::Variable(int index) const {
  return index >= 0 && index < static_cast<int>(m_variables.size()) ? m_variables[static_cast<std::size_t>(index)].get()
                                                                     : nullptr;
}

void CDraloViewEdit::EditVariable() {
  // Enter leaves the caret where it was: the token is selected as a double-click selects
  // it, so that the count below ends with its end byte.
  IsInToken(true, false);
  int start = 0, end = 0;
  Selection(start, end);
  const int number = CountTokens(m_text.left(end + 1));
  if (m_nKind == kOutputKind && number >= 1 && number <= static_cast<int>(m_variables.size())) {
    format::CDraloEditVar* variable = m_variables[static_cast<std::size_t>(number - 1)].get();
    CDraloPropertySheet sheet(kVariableOptionsCaption, this);
    m_pageExportVariable.Attach(variable);
    m_pageVariableFlags.SetVariable(variable);
    m_pageVariableFlags.SetShowApply(0);
    sheet.AddPage(&m_pageExportVariable);
    sheet.AddPage(&m_pageVariableFlags);
    if (sheet.DoModal() == platform::ui::IDOK) {
      m_bModified = true;
      MarkDocumentModified();
    }
  }
  UpdatePreview();
}

void CDraloViewEdit::OnDoubleClick() {
  if (IsInToken(true, false)) EditVariable();
}

void CDraloViewEdit::OnRightButton(const QPoint& screenPoint) {
  if (!m_pTree) return;
  m_pTree->m_bScreenPoint = true;
  m_pTree->ShowContextMenu(screenPoint);
  m_pTree->m_bScreenPoint = false;
}
