// The wizard's first two pages: lines and format, then separators or column breaks.
#include "coordinate-editor/program/UserAsciiWizard.h"

#include "coordinate-editor/program/MirelTexts.h"
#include "coordinate-editor/program/UserAsciiWizardRules.h"
#include "maker/uxk002/PicEdit.h"
#include "platform/text/qt/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// Reads a fixed-size character field up to its first zero or its full size, so the field need not
// be terminated.
std::string fieldOf(const char* field, std::size_t size) { return std::string(field, ::strnlen(field, size)); }

// Writes text into a fixed-size field and always leaves a closing zero: with size 4, "abcdef"
// becomes "abc" and a zero. The size must be at least 1, or size - 1 would wrap around.
void copyField(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Gives null if the id has no control or the control is of another type. The callers use the
// result at once, so an id passed here must have been registered by BuildTemplate with that widget
// type.
template <typename Widget>
Widget* control(const platform::ui::PropertyPage* page, int id) {
  return qobject_cast<Widget*>(page->GetDlgItem(id));
}

}  // namespace

// --- page 1 --------------------------------------------------------------------------------

CUserAsciiWizardPage1::CUserAsciiWizardPage1()
    : CUserAsciiWizardPage(mirel::IDD_WIZARD_PAGE1, "User Defined ASCII File Import Wizard - Step 1 of 4") {}

void CUserAsciiWizardPage1::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  auto* grid = new QGridLayout();
  layout->addLayout(grid);
  auto* free = new QRadioButton(QStringLiteral("Free"), TemplateArea());
  auto* fixed = new QRadioButton(QStringLiteral("Fixed format"), TemplateArea());
  grid->addWidget(free, 0, 0);
  grid->addWidget(fixed, 1, 0);
  const std::pair<int, const char*> edits[] = {
      {mirel::IDC_START_ROW, "Start row"}, {mirel::IDC_KEYWORD, "Keyword"}, {mirel::IDC_END_LINE, "End line"}};
  int row = 0;
  for (const auto& [id, label] : edits) {
    grid->addWidget(new QLabel(QString::fromLatin1(label), TemplateArea()), row, 1);
    auto* edit = new QLineEdit(TemplateArea());
    grid->addWidget(edit, row++, 2);
    SetControl(id, edit);
  }
  SetControl(mirel::IDC_FREE, free);
  SetControl(mirel::IDC_FIXED, fixed);
  AddPreviewPlaceholder(layout);
  // The clicked signal comes from the user only. OnSetActive sets the buttons with setChecked,
  // which does not emit it, so showing the page never runs OnFormat and never clears the columns.
  connect(free, &QRadioButton::clicked, this, [this] { OnFormat(false); });
  connect(fixed, &QRadioButton::clicked, this, [this] { OnFormat(true); });
}

bool CUserAsciiWizardPage1::OnInitDialog() {
  const bool result = CUserAsciiWizardPage::OnInitDialog();
  // At least 1, so that a file without data lines still gives the valid range 1 to 1.
  const int lines = std::max(WizardSheet()->DataLineCount(), 1);
  CPicEdit* start = AddPicEdit(mirel::IDC_START_ROW, CPicEdit::kWholeNumber, 1, lines, 0);
  CPicEdit* keyword = AddPicEdit(mirel::IDC_KEYWORD, std::string(UserAsciiFile::kMaxKeywordLength, 'X').c_str());
  CPicEdit* end = AddPicEdit(mirel::IDC_END_LINE, CPicEdit::kWholeNumber, 1, lines, 0);
  // All three edits use textEdited, which setText does not emit. The handlers can therefore write
  // corrected values back into the fields without calling themselves.
  if (start) connect(start, &QLineEdit::textEdited, this, [this] { OnChangeStartRow(); });
  if (keyword) connect(keyword, &QLineEdit::textEdited, this, [this] { OnChangeKeyword(); });
  if (end) connect(end, &QLineEdit::textEdited, this, [this] { OnChangeEndLine(); });
  return result;
}

// Shows the lines of the current range with their row numbers, counted from the start row. The
// titles are set last, since they name both the number column and the data column.
void CUserAsciiWizardPage1::fillPreview() {
  CUserAsciiWizardSheet* sheet = WizardSheet();
  if (!m_pView) return;
  m_pView->SetLines(sheet->m_previewLines);
  m_pView->AddLineNumbers(sheet->m_nStartRow);
  m_pView->SetColumnTitle(0, mirel::programText(mirel::IDS_LINE));
  m_pView->SetColumnTitle(1, mirel::programText(mirel::IDS_FILE_DATA));
}

bool CUserAsciiWizardPage1::OnSetActive() {
  const bool result = CUserAsciiWizardPage::OnSetActive();
  CUserAsciiWizardSheet* sheet = WizardSheet();
  UserAsciiFile::_USERDEFTEMPLATE& record = sheet->m_template;
  if (record.format != UserAsciiFile::kFormatFixed && record.format != UserAsciiFile::kFormatSeparated)
    record.format = UserAsciiFile::kFormatSeparated;
  control<QRadioButton>(this, mirel::IDC_FREE)->setChecked(record.format != UserAsciiFile::kFormatFixed);
  control<QRadioButton>(this, mirel::IDC_FIXED)->setChecked(record.format == UserAsciiFile::kFormatFixed);
  m_strKeyword = fieldOf(record.keyword, sizeof record.keyword);
  // Cleared on each visit, so that OnKillActive drops the columns only for a keyword changed
  // during this visit.
  m_bKeywordChanged = false;
  PicEdit(mirel::IDC_KEYWORD)->setText(platform::text::fromGbk(m_strKeyword));
  const int lines = sheet->DataLineCount();
  // Turns the stored counts of skipped lines into row numbers. With 100 lines, 2 skipped at the
  // start and 5 at the end, the range is 3 to 95. If the end count would leave no line, the range
  // runs to the last line instead.
  const int start = std::max(record.skipAtStart + 1, 1);
  const int end = lines - record.skipAtEnd > 0 ? lines - record.skipAtEnd : lines;
  sheet->SetPreviewRange(start, end);
  // The fields are filled from the sheet's values after SetPreviewRange, not from the local ones,
  // so they show the range the preview really uses.
  PicEdit(mirel::IDC_START_ROW)->SetInt(sheet->m_nStartRow);
  PicEdit(mirel::IDC_END_LINE)->SetInt(sheet->m_nEndLine);
  fillPreview();
  sheet->SetWizardButtons(CPropertySheetEx::PSWIZB_BACK | CPropertySheetEx::PSWIZB_NEXT);
  return result;
}

// Runs at each keystroke. A keyword that occurs in none of the file's lines is put back to the
// last accepted one. Typing letter by letter still works, as each beginning of a text that occurs
// in a line occurs there too. An empty keyword is accepted.
void CUserAsciiWizardPage1::OnChangeKeyword() {
  CUserAsciiWizardSheet* sheet = WizardSheet();
  CPicEdit* edit = PicEdit(mirel::IDC_KEYWORD);
  const std::string keyword = platform::text::toGbk(edit->text());
  const bool found = keyword.empty() || std::any_of(sheet->m_lines.begin(), sheet->m_lines.end(), [&](const std::string& line) {
                       return line.find(keyword) != std::string::npos;
                     });
  if (!found) {
    edit->setText(platform::text::fromGbk(m_strKeyword));
    return;
  }
  // Stays set even if the user types the old keyword again before leaving the page.
  if (keyword != m_strKeyword) m_bKeywordChanged = true;
  m_strKeyword = keyword;
  sheet->SetKeyword(keyword);
  // A new keyword changes which lines count as data, so the start row begins again at 1 and the
  // end line is taken from the sheet after SetKeyword.
  PicEdit(mirel::IDC_START_ROW)->SetInt(1);
  PicEdit(mirel::IDC_END_LINE)->SetInt(sheet->m_nEndLine);
  sheet->m_bPreviewsValid = false;
  fillPreview();
}

// Half-typed values are skipped without a message: an empty field reads as 0, and a start behind
// the end line is not applied. The preview then keeps its last valid range.
void CUserAsciiWizardPage1::OnChangeStartRow() {
  CUserAsciiWizardSheet* sheet = WizardSheet();
  const int start = PicEdit(mirel::IDC_START_ROW)->text().toInt();
  if (start < 1 || start > sheet->m_nEndLine) return;
  sheet->SetPreviewRange(start, sheet->m_nEndLine);
  // The end line may not lie before the new start row, so its lower limit moves along.
  PicEdit(mirel::IDC_END_LINE)->SetValidRange(start, std::max(sheet->DataLineCount(), 1));
  sheet->m_bPreviewsValid = false;
  fillPreview();
}

void CUserAsciiWizardPage1::OnChangeEndLine() {
  CUserAsciiWizardSheet* sheet = WizardSheet();
  const int end = PicEdit(mirel::IDC_END_LINE)->text().toInt();
  // With start row 20, typing 95 passes through 9, which is ignored, and the range changes only at
  // the second digit.
  if (end < sheet->m_nStartRow || end > sheet->DataLineCount()) return;
  sheet->SetPreviewRange(sheet->m_nStartRow, end);
  sheet->m_bPreviewsValid = false;
  fillPreview();
}

void CUserAsciiWizardPage1::OnFormat(bool fixed) {
  UserAsciiFile::_USERDEFTEMPLATE& record = WizardSheet()->m_template;
  record.format = fixed ? UserAsciiFile::kFormatFixed : UserAsciiFile::kFormatSeparated;
  // Columns of a separated file hold their index as start and no width, as MatchSeparatedColumns
  // writes them. They are no character positions, so a fixed layout has to begin with an empty
  // list.
  if (fixed) record.columns.clear();
  WizardSheet()->m_bPreviewsValid = false;
}

// Writes the page back into the template, but only if the base class lets the page go.
bool CUserAsciiWizardPage1::OnKillActive() {
  if (!CUserAsciiWizardPage::OnKillActive()) return false;
  CUserAsciiWizardSheet* sheet = WizardSheet();
  UserAsciiFile::_USERDEFTEMPLATE& record = sheet->m_template;
  // The reverse of the sum in OnSetActive: rows 3 to 95 of 100 give 2 lines skipped at the start
  // and 100 - 95 = 5 at the end.
  record.skipAtStart = sheet->m_nStartRow - 1;
  record.skipAtEnd = sheet->DataLineCount() - sheet->m_nEndLine;
  // Another keyword selects other lines, so the columns found for the old ones are dropped.
  if (m_bKeywordChanged) record.columns.clear();
  copyField(record.keyword, sizeof record.keyword, m_strKeyword);
  return true;
}

// There is no page before this one, so Back ends the whole dialog with kWizardBack.
int CUserAsciiWizardPage1::OnWizardBack() {
  WizardSheet()->EndDialog(mirel::kWizardBack);
  return -1;
}

// --- page 2 --------------------------------------------------------------------------------

CUserAsciiWizardPage2::CUserAsciiWizardPage2()
    : CUserAsciiWizardPage(mirel::IDD_WIZARD_PAGE2, "User Defined ASCII File Import Wizard - Step 2 of 4") {}

void CUserAsciiWizardPage2::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  auto* grid = new QGridLayout();
  layout->addLayout(grid);
  const std::pair<int, const char*> checks[] = {{mirel::IDC_SEP_TAB, "Tab"},       {mirel::IDC_SEP_SEMICOLON, "Semicolon"},
                                                {mirel::IDC_SEP_COMMA, "Comma"},   {mirel::IDC_SEP_SPACE, "Space"},
                                                {mirel::IDC_SEP_OTHER, "Other:"},  {mirel::IDC_MERGE, "Treat consecutive delimiters as one"}};
  int position = 0;
  for (const auto& [id, text] : checks) {
    auto* box = new QCheckBox(QString::fromLatin1(text), TemplateArea());
    // Three boxes to a row: position 4, "Other:", lands in row 1, column 1. The six boxes fill
    // rows 0 and 1, which leaves row 2 for the text field.
    grid->addWidget(box, position / 3, position % 3);
    ++position;
    SetControl(id, box);
    // Unlike clicked, toggled is also emitted when code changes a box, which is why showSeparators
    // has to set m_bUpdating.
    connect(box, &QCheckBox::toggled, this, [this] { OnSeparatorsChanged(); });
  }
  auto* other = new QLineEdit(TemplateArea());
  grid->addWidget(other, 2, 0);
  SetControl(mirel::IDC_SEP_OTHER_TEXT, other);
  connect(other, &QLineEdit::textEdited, this, [this] { OnSeparatorsChanged(); });
  const std::pair<int, const char*> texts[] = {
      {mirel::IDC_SEPARATED_TEXT1, "Choose the delimiters that separate the fields."},
      {mirel::IDC_SEPARATED_TEXT2, "The preview shows the fields as columns."},
      {mirel::IDC_FIXED_TEXT1, "Lines with arrows mark the column breaks."},
      {mirel::IDC_FIXED_TEXT2, "Click to insert a break."},
      {mirel::IDC_FIXED_TEXT3, "Double-click a break to delete it."},
      {mirel::IDC_FIXED_TEXT4, "Drag a header divider to move a break."},
      {mirel::IDC_FIXED_TEXT5, "Column widths are counted in characters."}};
  for (const auto& [id, text] : texts) {
    auto* label = new QLabel(QString::fromLatin1(text), TemplateArea());
    layout->addWidget(label);
    SetControl(id, label);
  }
  AddPreviewPlaceholder(layout);
}

bool CUserAsciiWizardPage2::OnInitDialog() {
  const bool result = CUserAsciiWizardPage::OnInitDialog();
  CUserAsciiWizardSheet* sheet = WizardSheet();
  if (sheet->m_template.format == UserAsciiFile::kFormatFixed) {
    // A stored fixed layout may be wider than this file. The longest data line, counted in bytes,
    // sets the limit, and DropColumnsBeyond cuts the list there.
    std::size_t longest = 0;
    for (const std::string& line : sheet->m_dataLines) longest = std::max(longest, line.size());
    mirel::DropColumnsBeyond(sheet->m_template.columns, static_cast<int>(longest));
  }
  return result;
}

// Both sets of controls exist on the page all the time, and exactly one of them is visible.
void CUserAsciiWizardPage2::showControls(bool separated) {
  for (const int id : {mirel::IDC_SEP_TAB, mirel::IDC_SEP_SEMICOLON, mirel::IDC_SEP_COMMA, mirel::IDC_SEP_SPACE,
                       mirel::IDC_SEP_OTHER, mirel::IDC_SEP_OTHER_TEXT, mirel::IDC_MERGE, mirel::IDC_SEPARATED_TEXT1,
                       mirel::IDC_SEPARATED_TEXT2})
    GetDlgItem(id)->setVisible(separated);
  for (const int id : {mirel::IDC_FIXED_TEXT1, mirel::IDC_FIXED_TEXT2, mirel::IDC_FIXED_TEXT3, mirel::IDC_FIXED_TEXT4,
                       mirel::IDC_FIXED_TEXT5})
    GetDlgItem(id)->setVisible(!separated);
}

bool CUserAsciiWizardPage2::OnSetActive() {
  const bool result = CUserAsciiWizardPage::OnSetActive();
  CUserAsciiWizardSheet* sheet = WizardSheet();
  UserAsciiFile::_USERDEFTEMPLATE& record = sheet->m_template;
  const bool separated = record.format != UserAsciiFile::kFormatFixed;
  showControls(separated);
  sheet->SetWizardButtons(CPropertySheetEx::PSWIZB_BACK | CPropertySheetEx::PSWIZB_NEXT);
  if (!m_pView) return result;
  if (separated) {
    // A template without separators starts with semicolon and comma, so the first preview already
    // splits. This comes before showSeparators, so that the boxes show the default.
    if (record.separators[0] == '\0') copyField(record.separators, sizeof record.separators, ";,");
    showSeparators(record);
    m_pView->DisableBreakEditing();
    m_pView->SplitLines(fieldOf(record.separators, sizeof record.separators), sheet->m_previewLines,
                        record.format == UserAsciiFile::kFormatMerged);
  } else {
    m_pView->SetLines(sheet->m_previewLines);
    for (const int position : mirel::FixedBreaks(record.columns)) m_pView->InsertBreak(position);
    m_pView->NumberColumns();
    // Discards the operations left by the breaks inserted above and has to come before editing is
    // enabled. OnKillActive would otherwise apply them to a list that already contains these
    // columns and insert them a second time.
    m_pView->TakeBreakOperations();
    m_pView->EnableBreakEditing();
  }
  sheet->m_bPreviewsValid = true;
  return result;
}

void CUserAsciiWizardPage2::showSeparators(const UserAsciiFile::_USERDEFTEMPLATE& record) {
  const mirel::SeparatorChoice choice = mirel::ChoiceOfSeparators(fieldOf(record.separators, sizeof record.separators));
  // Each setChecked that changes a box fires OnSeparatorsChanged. Without the flag it would read
  // boxes that are only partly set and overwrite the very record being shown.
  m_bUpdating = true;
  control<QCheckBox>(this, mirel::IDC_SEP_TAB)->setChecked(choice.tab);
  control<QCheckBox>(this, mirel::IDC_SEP_COMMA)->setChecked(choice.comma);
  control<QCheckBox>(this, mirel::IDC_SEP_SEMICOLON)->setChecked(choice.semicolon);
  control<QCheckBox>(this, mirel::IDC_SEP_SPACE)->setChecked(choice.blank);
  control<QCheckBox>(this, mirel::IDC_SEP_OTHER)->setChecked(!choice.other.empty());
  control<QLineEdit>(this, mirel::IDC_SEP_OTHER_TEXT)->setText(platform::text::fromGbk(choice.other));
  control<QCheckBox>(this, mirel::IDC_MERGE)->setChecked(record.format == UserAsciiFile::kFormatMerged);
  m_bUpdating = false;
}

void CUserAsciiWizardPage2::OnSeparatorsChanged() {
  // Besides updates by showSeparators, this ignores signals that arrive before the page has its
  // window.
  if (m_bUpdating || !IsWindowCreated()) return;
  CUserAsciiWizardSheet* sheet = WizardSheet();
  UserAsciiFile::_USERDEFTEMPLATE& record = sheet->m_template;
  mirel::SeparatorChoice choice;
  choice.tab = control<QCheckBox>(this, mirel::IDC_SEP_TAB)->isChecked();
  choice.comma = control<QCheckBox>(this, mirel::IDC_SEP_COMMA)->isChecked();
  choice.blank = control<QCheckBox>(this, mirel::IDC_SEP_SPACE)->isChecked();
  choice.semicolon = control<QCheckBox>(this, mirel::IDC_SEP_SEMICOLON)->isChecked();
  // Text in the field counts only while its box is checked.
  if (control<QCheckBox>(this, mirel::IDC_SEP_OTHER)->isChecked())
    choice.other = platform::text::toGbk(control<QLineEdit>(this, mirel::IDC_SEP_OTHER_TEXT)->text());
  // The copy is taken before the record changes, so a cancelled split can be undone. A result of 0
  // counts as cancelled only if there are preview lines, since an empty preview has no columns to
  // report.
  const UserAsciiFile::_USERDEFTEMPLATE before = record;
  copyField(record.separators, sizeof record.separators, mirel::SeparatorsOfChoice(choice));
  record.format = UserAsciiFile::kFormatSeparated;
  // A split the user cancelled changes nothing: the preview, the template and the boxes stay.
  if (m_pView &&
      m_pView->SplitLines(fieldOf(record.separators, sizeof record.separators), sheet->m_previewLines,
                          control<QCheckBox>(this, mirel::IDC_MERGE)->isChecked()) == 0 &&
      !sheet->m_previewLines.empty()) {
    record = before;
    showSeparators(record);
  }
}

// Brings the column list in line with the preview. For separated files the merge box decides here
// whether the format becomes kFormatMerged. For fixed ones the user's break edits are replayed and
// the widths taken over. Without a view the list stays as it is.
bool CUserAsciiWizardPage2::OnKillActive() {
  if (!CUserAsciiWizardPage::OnKillActive()) return false;
  UserAsciiFile::_USERDEFTEMPLATE& record = WizardSheet()->m_template;
  if (!m_pView) return true;
  if (record.format != UserAsciiFile::kFormatFixed) {
    if (control<QCheckBox>(this, mirel::IDC_MERGE)->isChecked()) record.format = UserAsciiFile::kFormatMerged;
    mirel::MatchSeparatedColumns(record.columns, m_pView->columnCount());
  } else {
    mirel::ApplyFixedLayout(record.columns, m_pView->TakeBreakOperations(), m_pView->CharacterWidths());
  }
  return true;
}
