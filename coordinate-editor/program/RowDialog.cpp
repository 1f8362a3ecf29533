/*
 * Lets the user choose the visible column groups through check boxes. The choice travels from
 * ColumnGroups into int members, through DoDataExchange to the boxes and back, and out again as
 * ColumnGroups. SetGroups therefore belongs before the dialog runs and Groups after its data has
 * been exchanged. The control ids tie BuildTemplate and DoDataExchange together, so both must use
 * the same ones.
 */
#include "coordinate-editor/program/RowDialog.h"

#include "coordinate-editor/program/MirelIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

CRowDialog::CRowDialog(QWidget* parent) : Dialog(mirel::IDD_ROW, parent) {}

void CRowDialog::SetGroups(const mirel::ColumnGroups& groups) {
  m_bXY = groups.xy;
  m_bH = groups.h;
  m_bCode = groups.code;
  for (int i = 0; i < 8; ++i) m_bAttribute[i] = groups.attributes[i];
}

// A nonzero check state counts as shown.
mirel::ColumnGroups CRowDialog::Groups() const {
  mirel::ColumnGroups groups;
  groups.xy = m_bXY != 0;
  groups.h = m_bH != 0;
  groups.code = m_bCode != 0;
  for (int i = 0; i < 8; ++i) groups.attributes[i] = m_bAttribute[i] != 0;
  return groups;
}

void CRowDialog::BuildTemplate() {
  setWindowTitle(QStringLiteral("Row"));
  auto* layout = new QVBoxLayout(TemplateArea());
  auto group = [&](const char* title) {
    auto* box = new QGroupBox(QString::fromLatin1(title), TemplateArea());
    layout->addWidget(box);
    return box;
  };
  // Places the box four to a row: position 5, Attribute 6, lands in row 1, column 1, both counted
  // from 0. SetControl files it under its id, by which DoDataExchange names it.
  auto check = [&](QWidget* box, QGridLayout* grid, int id, const QString& text, int position) {
    auto* button = new QCheckBox(text, box);
    grid->addWidget(button, position / 4, position % 4);
    SetControl(id, button);
  };
  QGroupBox* coordinates = group("Show the coordinate");
  auto* coordinateGrid = new QGridLayout(coordinates);
  check(coordinates, coordinateGrid, IDC_XY, QStringLiteral("X,Y"), 0);
  check(coordinates, coordinateGrid, IDC_H, QStringLiteral("H"), 1);
  QGroupBox* code = group("Show the code");
  auto* codeGrid = new QGridLayout(code);
  check(code, codeGrid, IDC_CODE, QStringLiteral("Code"), 0);
  QGroupBox* attributes = group("Show attribute");
  auto* attributeGrid = new QGridLayout(attributes);
  // The attribute ids run on from IDC_ATTRIBUTE1, 1007 to 1014, so that range must stay free of
  // other controls.
  for (int i = 0; i < 8; ++i)
    check(attributes, attributeGrid, IDC_ATTRIBUTE1 + i, QStringLiteral("Attribute %1").arg(i + 1), i);
  OkButton()->setText(QStringLiteral("Confirm"));
  CancelButton()->setText(QStringLiteral("Cancel"));
}

void CRowDialog::DoDataExchange(platform::ui::DataExchange& dx) {
  for (int i = 0; i < 8; ++i) platform::ui::DDX_Check(dx, IDC_ATTRIBUTE1 + i, m_bAttribute[i]);
  platform::ui::DDX_Check(dx, IDC_CODE, m_bCode);
  platform::ui::DDX_Check(dx, IDC_XY, m_bXY);
  platform::ui::DDX_Check(dx, IDC_H, m_bH);
}
