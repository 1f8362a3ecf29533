/*
 * Lets the user choose what an ASCII export contains, on two pages held by one sheet. Each page
 * loads its stored settings into plain members when constructed, builds its controls and registers
 * them under ids, and DoDataExchange then moves values between controls and members by those ids.
 * OnOK writes the members back. An id used in DoDataExchange therefore needs a matching SetControl
 * in BuildTemplate.
 */
#include "coordinate-editor/program/ExportAsciiSheet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kTextLimit = static_cast<int>(mirel::kAsciiExportTextLimit);

// Lays boxes out four to a row: position 5 lands in row 1, column 1. Positions start at 0.
QCheckBox* addCheck(QWidget* parent, QGridLayout* grid, const QString& text, int position) {
  auto* box = new QCheckBox(text, parent);
  grid->addWidget(box, position / 4, position % 4);
  return box;
}

}  // namespace

CExportASCIIGenPropPage::CExportASCIIGenPropPage() : PropertyPage(mirel::IDD_EXPORT_ASCII_GENERAL) {
  SetCaption(QStringLiteral("General status"));
  // The settings are read here, before any control exists; the later exchange carries them from
  // the members into the controls.
  mirel::AsciiExportSettings settings;
  mirel::ReadAsciiExportGeneral(settings);
  m_bHeading = settings.heading ? 1 : 0;
  m_strHeading = settings.headText;
  m_strFooter = settings.endText;
}

void CExportASCIIGenPropPage::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* heading = new QCheckBox(QStringLiteral("Row mark"), TemplateArea());
  auto* head = new QLineEdit(TemplateArea());
  auto* end = new QLineEdit(TemplateArea());
  // The edit fields stop typing at the same limit that DoDataExchange checks, so both must use
  // kTextLimit.
  head->setMaxLength(kTextLimit);
  end->setMaxLength(kTextLimit);
  layout->addWidget(heading, 0, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Head of list"), TemplateArea()), 1, 0);
  layout->addWidget(head, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("End of list"), TemplateArea()), 2, 0);
  layout->addWidget(end, 2, 1);
  SetControl(mirel::IDC_EXPORT_HEADING, heading);
  SetControl(mirel::IDC_EXPORT_HEAD_TEXT, head);
  SetControl(mirel::IDC_EXPORT_END_TEXT, end);
}

void CExportASCIIGenPropPage::DoDataExchange(platform::ui::DataExchange& dx) {
  platform::ui::DDX_Check(dx, mirel::IDC_EXPORT_HEADING, m_bHeading);
  platform::ui::DDX_Text(dx, mirel::IDC_EXPORT_END_TEXT, m_strFooter);
  // The check names no control, so it stays directly behind the DDX_Text of its own text, the
  // order MFC's exchange uses to know which field is at fault.
  platform::ui::DDV_MaxChars(dx, m_strFooter, kTextLimit);
  platform::ui::DDX_Text(dx, mirel::IDC_EXPORT_HEAD_TEXT, m_strHeading);
  platform::ui::DDV_MaxChars(dx, m_strHeading, kTextLimit);
}

// Reads the members, not the controls, so the exchange must have copied the user's input in
// beforehand. Only the general fields are filled in; the column choices in this local object are
// just defaults and must not be written from here.
void CExportASCIIGenPropPage::OnOK() {
  mirel::AsciiExportSettings settings;
  settings.heading = m_bHeading == 1;
  settings.headText = m_strHeading;
  settings.endText = m_strFooter;
  mirel::WriteAsciiExportGeneral(settings);
}

CExportASCIIPointsPropPage::CExportASCIIPointsPropPage() : PropertyPage(mirel::IDD_EXPORT_ASCII_POINTS) {
  SetCaption(QStringLiteral("Point"));
  mirel::AsciiExportSettings settings;
  mirel::ReadAsciiExportColumns(settings);
  m_bXY = settings.xy ? 1 : 0;
  m_bH = settings.h ? 1 : 0;
  m_bCode = settings.code ? 1 : 0;
  for (int i = 0; i < 8; ++i) m_bAttribute[i] = settings.attributes[static_cast<std::size_t>(i)] ? 1 : 0;
}

void CExportASCIIPointsPropPage::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  // Makes a titled box with its own grid and stacks it below the earlier ones. Qt's parent
  // ownership frees both, so the raw pointers need no delete.
  auto group = [&](const char* title) {
    auto* box = new QGroupBox(QString::fromLatin1(title), TemplateArea());
    layout->addWidget(box);
    return std::make_pair(box, new QGridLayout(box));
  };
  const auto [coordinates, coordinateGrid] = group("Export Coordinates");
  SetControl(mirel::IDC_EXPORT_XY, addCheck(coordinates, coordinateGrid, QStringLiteral("X,Y"), 0));
  SetControl(mirel::IDC_EXPORT_H, addCheck(coordinates, coordinateGrid, QStringLiteral("H"), 1));
  const auto [codes, codeGrid] = group("Export Codes");
  SetControl(mirel::IDC_EXPORT_CODE, addCheck(codes, codeGrid, QStringLiteral("Code"), 0));
  const auto [attributes, attributeGrid] = group("Export Attributes");
  // Ids and array indexes count from 0 but labels from 1: i = 7 is "Attribute 8" with id 1007 + 7
  // = 1014. The ids must stay consecutive, as DoDataExchange computes them the same way.
  for (int i = 0; i < 8; ++i)
    SetControl(mirel::IDC_EXPORT_ATTRIBUTE1 + i,
               addCheck(attributes, attributeGrid, QStringLiteral("Attribute %1").arg(i + 1), i));
}

bool CExportASCIIPointsPropPage::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  return PropertyPage::OnInitDialog();
}

void CExportASCIIPointsPropPage::DoDataExchange(platform::ui::DataExchange& dx) {
  for (int i = 0; i < 8; ++i) platform::ui::DDX_Check(dx, mirel::IDC_EXPORT_ATTRIBUTE1 + i, m_bAttribute[i]);
  platform::ui::DDX_Check(dx, mirel::IDC_EXPORT_CODE, m_bCode);
  platform::ui::DDX_Check(dx, mirel::IDC_EXPORT_XY, m_bXY);
  platform::ui::DDX_Check(dx, mirel::IDC_EXPORT_H, m_bH);
}

void CExportASCIIPointsPropPage::OnOK() {
  mirel::AsciiExportSettings settings;
  settings.xy = m_bXY == 1;
  settings.h = m_bH == 1;
  settings.code = m_bCode == 1;
  // Only the value 1 counts as checked; any other is stored as off.
  for (int i = 0; i < 8; ++i) settings.attributes[static_cast<std::size_t>(i)] = m_bAttribute[i] == 1;
  mirel::WriteAsciiExportColumns(settings);
}

CExpASCIIPropSheet::CExpASCIIPropSheet(const QString& caption, QWidget* parent, int selectPage)
    : PropertySheet(caption, parent, selectPage) {
  // The pages are members, already constructed when this body runs, so their addresses can be
  // passed on. The general page comes first, matching the default selectPage of 0.
  AddPage(&m_generalPage);
  AddPage(&m_pointsPage);
}

int CExpASCIIPropSheet::OnCreate() {
  // Changing the flags of a visible window makes Qt hide it, so this is done while the sheet is
  // still being created.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  return PropertySheet::OnCreate();
}
