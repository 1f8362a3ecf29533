/*
 * Builds and runs a two-page modal sheet that edits an object manager's page setup. The sheet
 * creates both pages in its constructor and holds the manager pointer, and each page reaches the
 * settings through its sheet whenever it needs them. Data flows from the settings into the
 * controls in OnInitDialog and back in OnOK, so cancelling changes nothing. With no manager set,
 * the pages fill in nothing and store nothing. Each page notes its template's size hint on
 * creation, and the sheet passes these sizes on when it fits itself to its pages.
 */
#include "codelist/library/dialogs/PSPageSetup.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/FitPage.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/text/Numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

constexpr unsigned IDS_PAGE_SETUP = 61254;

// Gives null when the page sits in another kind of sheet or the sheet has no manager yet, so
// callers must test the result before use.
CCLPageSetup* PageSetupOf(const platform::ui::PropertyPage& page) {
  auto* sheet = qobject_cast<CPSPageSetup*>(page.Sheet());
  return sheet && sheet->GetCLObjectManager() ? &sheet->GetCLObjectManager()->GetCLPageSetup() : nullptr;
}

QString marginText(double value) { return QString::fromStdString(platform::text::doubleToText(value)); }

}  // namespace

// --- "Size" ----------------------------------------------------------------------------

void CPPPageSetupMargins::BuildTemplate() {
  // The grid has four columns: labels stand in columns 0 and 2, and each edit goes one column to
  // the right of its label. The Right margin, for example, has its label at row 3, column 2 and
  // its edit at row 3, column 3.
  auto* layout = new QGridLayout(TemplateArea());
  auto* inch = new QRadioButton(QStringLiteral("Inch"), TemplateArea());
  auto* centimeter = new QRadioButton(QStringLiteral("Centimeter"), TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Units"), TemplateArea()), 0, 0, 1, 4);
  layout->addWidget(inch, 1, 0, 1, 2);
  layout->addWidget(centimeter, 1, 2, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Size"), TemplateArea()), 2, 0, 1, 4);
  SetControl(IDC_INCH, inch);
  SetControl(IDC_CENTIMETER, centimeter);
  const struct {
    int id;
    const char* label;
    int row, col;
  } edits[] = {{IDC_LEFT, "Left：", 3, 0}, {IDC_RIGHT, "Right：", 3, 2}, {IDC_TOP, "Top：", 4, 0}, {IDC_BOTTOM, "Bottom：", 4, 2}};
  for (const auto& e : edits) {
    auto* edit = new QLineEdit(TemplateArea());
    layout->addWidget(new QLabel(QString::fromUtf8(e.label), TemplateArea()), e.row, e.col);
    layout->addWidget(edit, e.row, e.col + 1);
    SetControl(e.id, edit);
  }
}

int CPPPageSetupMargins::OnCreate() {
  // Noted for the sheet's FitPage; without a template area the size stays an invalid QSize.
  m_sizeCreate = TemplateArea() ? TemplateArea()->sizeHint() : QSize();
  return CPropertyPageEx::OnCreate();
}

CCLPageSetup* CPPPageSetupMargins::PageSetup() const { return PageSetupOf(*this); }

bool CPPPageSetupMargins::OnInitDialog() {
  CPropertyPageEx::OnInitDialog();
  CCLPageSetup* setup = PageSetup();
  if (!setup) return true;
  // Unit 1 selects inches and any other value centimetres, so exactly one of the two buttons
  // starts checked.
  qobject_cast<QRadioButton*>(GetDlgItem(setup->GetUnit() == 1 ? IDC_INCH : IDC_CENTIMETER))->setChecked(true);
  const struct {
    int id;
    double value;
  } margins[] = {{IDC_LEFT, setup->GetLeftMargin()},
                 {IDC_RIGHT, setup->GetRightMargin()},
                 {IDC_TOP, setup->GetTopMargin()},
                 {IDC_BOTTOM, setup->GetBottomMargin()}};
  // The number edits accept reals from 0 to 50. They are created here, not in BuildTemplate, so a
  // page without settings has none of them.
  for (const auto& m : margins)
    if (CPicEdit* edit = AddPicEdit(m.id, CPicEdit::kReal, 0.0, 50.0, -1)) edit->setText(marginText(m.value));
  return true;
}

void CPPPageSetupMargins::OnOK() {
  CCLPageSetup* setup = PageSetup();
  if (setup) {
    // Stores 1 or 2, whatever number the unit held before.
    setup->SetUnit(qobject_cast<QRadioButton*>(GetDlgItem(IDC_INCH))->isChecked() ? 1 : 2);
    // A margin whose edit was not created keeps its stored value.
    if (CPicEdit* e = PicEdit(IDC_LEFT)) setup->SetLeftMargin(e->GetValue());
    if (CPicEdit* e = PicEdit(IDC_RIGHT)) setup->SetRightMargin(e->GetValue());
    if (CPicEdit* e = PicEdit(IDC_TOP)) setup->SetTopMargin(e->GetValue());
    if (CPicEdit* e = PicEdit(IDC_BOTTOM)) setup->SetBottomMargin(e->GetValue());
  }
  CPropertyPageEx::OnOK();
}

// --- "Page" ----------------------------------------------------------------------------

void CPPPageSetupSheet::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* header = new QLineEdit(TemplateArea());
  auto* footer = new QLineEdit(TemplateArea());
  layout->addWidget(new QLabel(QString::fromUtf8("Head："), TemplateArea()), 0, 0);
  layout->addWidget(header, 0, 1, 1, 2);
  layout->addWidget(new QLabel(QString::fromUtf8("End："), TemplateArea()), 1, 0);
  layout->addWidget(footer, 1, 1, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Codelist"), TemplateArea()), 2, 0, 1, 3);
  SetControl(IDC_HEADER, header);
  SetControl(IDC_FOOTER, footer);
  const struct {
    int id;
    const char* text;
    int row, col;
  } checks[] = {{IDC_ABOUT_CODE, "About code", 3, 0},
                {IDC_ATTRIBUTE, "Attribute", 4, 0},
                {IDC_ATTRIBUTE_VALUE, "Attribute value", 5, 0},
                {IDC_LINE, "Line", 3, 2},
                {IDC_ICON, "Icon", 4, 2}};
  for (const auto& c : checks) {
    auto* box = new QCheckBox(QString::fromUtf8(c.text), TemplateArea());
    // Boxes in column 0 span two columns, while those in column 2 take just one.
    layout->addWidget(box, c.row, c.col, 1, c.col == 0 ? 2 : 1);
    SetControl(c.id, box);
  }
  // Connected after the loop because Check finds the box by the id registered there. The clicked
  // signal comes from the user's clicks and not from setChecked.
  connect(Check(IDC_ATTRIBUTE), &QCheckBox::clicked, this, [this] { OnClickAttribute(); });
}

int CPPPageSetupSheet::OnCreate() {
  m_sizeCreate = TemplateArea() ? TemplateArea()->sizeHint() : QSize();
  return CPropertyPageEx::OnCreate();
}

CCLPageSetup* CPPPageSetupSheet::PageSetup() const { return PageSetupOf(*this); }

QCheckBox* CPPPageSetupSheet::Check(int id) const { return qobject_cast<QCheckBox*>(GetDlgItem(id)); }

bool CPPPageSetupSheet::OnInitDialog() {
  CPropertyPageEx::OnInitDialog();
  // Both texts are optional, so a blank header or footer must not hold up OK.
  AllowEmptyField(IDC_HEADER, true);
  AllowEmptyField(IDC_FOOTER, true);
  CCLPageSetup* setup = PageSetup();
  if (!setup) return true;
  if (CPicEdit* e = AddPicEdit(IDC_HEADER, QString::fromLatin1(kdr::STR_WIDTH_40), 0)) e->setText(kdr::widgetText(setup->GetHeader()));
  if (CPicEdit* e = AddPicEdit(IDC_FOOTER, QString::fromLatin1(kdr::STR_WIDTH_40), 0)) e->setText(kdr::widgetText(setup->GetFooter()));
  Check(IDC_ABOUT_CODE)->setChecked(setup->IsAboutCodeOn() != 0);
  Check(IDC_ATTRIBUTE_VALUE)->setChecked(setup->IsAttributeValueOn() != 0);
  Check(IDC_ATTRIBUTE)->setChecked(setup->IsAttributeOn() != 0);
  // Set by hand, since the setChecked call above does not emit clicked and so does not run
  // OnClickAttribute.
  Check(IDC_ATTRIBUTE_VALUE)->setEnabled(setup->IsAttributeOn() != 0);
  Check(IDC_LINE)->setChecked(setup->IsLineOn() != 0);
  Check(IDC_ICON)->setChecked(setup->IsIconOn() != 0);
  return true;
}

// Switches only the enabled state. The dependent box keeps its tick, which shows again when the
// attribute box is ticked once more.
void CPPPageSetupSheet::OnClickAttribute() { Check(IDC_ATTRIBUTE_VALUE)->setEnabled(Check(IDC_ATTRIBUTE)->isChecked()); }

void CPPPageSetupSheet::OnOK() {
  if (CCLPageSetup* setup = PageSetup()) {
    // Blanks at either end are dropped: "  Roads " is stored as "Roads", and a text of blanks
    // alone as an empty one.
    setup->SetHeader(kdr::engineText(GetDlgItemText(IDC_HEADER).trimmed()));
    setup->SetFooter(kdr::engineText(GetDlgItemText(IDC_FOOTER).trimmed()));
    setup->SetAboutCodeOn(Check(IDC_ABOUT_CODE)->isChecked() ? 1 : 0);
    setup->SetAttributeOn(Check(IDC_ATTRIBUTE)->isChecked() ? 1 : 0);
    // Stored from the tick even while the box is disabled, so the choice survives a period with
    // attributes off.
    setup->SetAttributeValueOn(Check(IDC_ATTRIBUTE_VALUE)->isChecked() ? 1 : 0);
    setup->SetLineOn(Check(IDC_LINE)->isChecked() ? 1 : 0);
    setup->SetIconOn(Check(IDC_ICON)->isChecked() ? 1 : 0);
  }
  CPropertyPageEx::OnOK();
}

// --- the sheet -------------------------------------------------------------------------

CPSPageSetup::CPSPageSetup() : CPropertySheetEx(kdr::libraryText(IDS_PAGE_SETUP), nullptr, 0) {
  // The pages write back only in OnOK, so the sheet offers no Apply button.
  RemoveApplyButton(true);
  AddAllPage();
}

// The pages are made by the delegated constructor before the manager is known. That works because
// they ask for it only once they initialise.
CPSPageSetup::CPSPageSetup(CCLObjectManager& manager) : CPSPageSetup() { m_pCLObjectManager = &manager; }

// The sheet owns the pages it points to at this moment, including one put in by a setter.
CPSPageSetup::~CPSPageSetup() {
  delete m_pPPMargins;
  delete m_pPPSheet;
}

void CPSPageSetup::AddAllPage() {
  kdr::LibraryResources scope;
  m_pPPMargins = new CPPPageSetupMargins;
  m_pPPSheet = new CPPPageSetupSheet;
  // The order of these calls fixes the page order: "Size" comes first, then "Page".
  AddPage(m_pPPMargins);
  AddPage(m_pPPSheet);
}

int CPSPageSetup::DoModal() {
  // Stays alive until the modal run has returned, so it covers all that happens while the sheet is
  // open.
  kdr::LibraryResources scope;
  return CPropertySheetEx::DoModal();
}

bool CPSPageSetup::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  bool result;
  {
    // The inner block ends this scope before the sheet is fitted to its pages.
    kdr::LibraryResources scope;
    result = CPropertySheetEx::OnInitDialog();
  }
  FitPage();
  return result;
}

// Only pages that exist contribute a size, so a page pointer set to null is skipped.
void CPSPageSetup::FitPage() {
  std::vector<QSize> sizes;
  if (m_pPPMargins) sizes.push_back(m_pPPMargins->CreatedSize());
  if (m_pPPSheet) sizes.push_back(m_pPPSheet->CreatedSize());
  kdr::fitSheetToPages(*this, sizes);
}
