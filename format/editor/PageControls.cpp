/*
 * Builds the rows of settings pages from Qt widgets, with list contents coming from the string
 * table through CUtility::FillComboBox. AddFormatOptionRows creates each control, places it with
 * AddLabelledRow and then hands it to the caller's callback under the page's own id.
 */
#include "format/editor/PageControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "format/editor/DraloComboBox.h"
#include "format/engine/Utility.h"

namespace dralo::pages {

// The first call gives the area its vertical layout; later calls find that layout and append below
// the earlier groups.
QGridLayout* AddGroup(QWidget* area, const char* title) {
  auto* layout = qobject_cast<QVBoxLayout*>(area->layout());
  if (!layout) layout = new QVBoxLayout(area);
  auto* group = new QGroupBox(QString::fromUtf8(title), area);
  layout->addWidget(group);
  return new QGridLayout(group);
}

void AddLabelledRow(QGridLayout* grid, const char* label, QWidget* control) {
  // An empty QGridLayout already reports one row, so the first pair lands in row 1.
  const int row = grid->rowCount();
  auto* text = new QLabel(QString::fromUtf8(label), grid->parentWidget());
  text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(text, row, 0);
  grid->addWidget(control, row, 1);
}

void AddFormatOptionRows(QGridLayout* grid, const FormatOptionIds& ids,
                         const std::function<void(int id, QWidget* control)>& registerControl) {
  const struct {
    int id;
    const char* label;
    unsigned list;  // 0: a digits edit
  } rows[] = {{ids.align, "排列：", kAlignList},          {ids.representation, "表达式：", kRepresentationList},
              {ids.sign, "符号：", kSignList},            {ids.alternate, "可选格式：", kAlternateList},
              {ids.width, "长度：", 0},                   {ids.precision, "精度：", 0},
              {ids.fill, "填充符：", kFillList}};
  QWidget* parent = grid->parentWidget();
  for (const auto& row : rows) {
    QWidget* control = row.list ? static_cast<QWidget*>(NewListBox(parent, row.list)) : NewDigitsEdit(parent);
    AddLabelledRow(grid, row.label, control);
    registerControl(row.id, control);
  }
}

QComboBox* NewListBox(QWidget* parent, unsigned listId) {
  auto* box = new QComboBox(parent);
  CDraloComboBox port(*box);
  // The adapter is needed just for filling; the box itself belongs to parent.
  CUtility::FillComboBox(port, listId);
  return box;
}

QLineEdit* NewDigitsEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // The pattern also accepts an empty edit, and it restricts typing, not setText.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  return edit;
}

void SelectIndex(QComboBox* box, int index) {
  // With 3 items, index 3 becomes -1, which clears the selection.
  if (box) box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

}  // namespace dralo::pages
