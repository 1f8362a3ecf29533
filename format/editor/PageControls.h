#pragma once
// The controls the editor's settings pages are made of: labelled rows in groups, combo
// boxes filled from the comma-separated lists of the string table (a box's selection is
// the stored value) and edits that take digits only.

#include <QComboBox>
#include <QLineEdit>
#include <functional>

class QGridLayout;
class QGroupBox;

namespace dralo::pages {

// String-table lists of the boxes.
enum : unsigned {
  kAlignList = 516,
  kRepresentationList = 517,
  kFillList = 518,
  kAlternateList = 519,
  kSignList = 522,
};

// A group box with a grid, added to the page's area below what it holds already.
QGridLayout* AddGroup(QWidget* area, const char* title);
// The label (right-aligned) and the control in the next row of the grid.
void AddLabelledRow(QGridLayout* grid, const char* label, QWidget* control);

// The ids a page's template gives the controls of its format options.
struct FormatOptionIds {
  int align, representation, sign, alternate, width, precision, fill;
};
// The format options in their rows: alignment, representation, sign and alternate format
// boxes, width and precision edits, the fill character box; registerControl takes each.
void AddFormatOptionRows(QGridLayout* grid, const FormatOptionIds& ids,
                         const std::function<void(int id, QWidget* control)>& registerControl);

QComboBox* NewListBox(QWidget* parent, unsigned listId);
QLineEdit* NewDigitsEdit(QWidget* parent);
// Selects index, or nothing when the box has no such item.
void SelectIndex(QComboBox* box, int index);

}  // namespace dralo::pages
