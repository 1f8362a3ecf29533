/*
 * Reads dialog template fixtures and checks the widgets, geometry and font that come out of them.
 * BuiltTemplate passes a fixture's bytes to the builder, which parents the widgets to an area,
 * registers them by control id and fills in a form. The tests then look controls up by id and
 * compare their rectangles with dialog units mapped by the form's own base units, so the
 * expectations hold for whatever font is measured. The combo cases also drop the list and measure
 * it on screen, and the last test feeds in a truncated template.
 */
#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"

#include "DialogFixtureModule.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Reinterprets the bytes in place without copying, so the vector must outlive the pointer. The
// pointer carries no length, which is why callers pass the size separately.
const DLGTEMPLATE* asTemplate(const std::vector<std::uint8_t>& bytes) {
  return reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
}

// The widgets the builder makes from a fixture template, in an area of their own.
struct BuiltTemplate {
  // Declared first and so destroyed last: the control map goes away before the widgets that this
  // area owns as their parent.
  QWidget area;
  platform::ui::ControlMap controls;
  NVX_DLG_FORM form;

  bool build(int id) {
    const auto& bytes = nvxtest::dialogFixture(id);
    return NvxCreateDlgTemplateControls(asTemplate(bytes), static_cast<DWORD>(bytes.size()), &area, controls, &form);
  }
};

TEST(DlgTemplateWidgets, DialogUnitsBecomePixelsByTheFontsBaseUnits) {
  const QSize units(7, 16);
  // Horizontal units are quarters of the base width and vertical ones eighths of the base height:
  // 7 * 7 / 4 = 12.25 gives 12, 7 * 16 / 8 = 14, 40 * 7 / 4 = 70 and 14 * 16 / 8 = 28.
  EXPECT_EQ(QRect(12, 14, 70, 28), NvxMapDialogRect(QRect(7, 7, 40, 14), units));
  EXPECT_EQ(QRect(2, 2, 0, 0), NvxMapDialogRect(QRect(1, 1, 0, 0), units));  // 1.75 and 2 round to 2
  // Negative positions round to the nearest pixel too: -12.25 becomes -12, while the width of 1.75
  // becomes 2.
  EXPECT_EQ(QRect(-12, -14, 2, 2), NvxMapDialogRect(QRect(-7, -7, 1, 1), units));
  const QSize measured = NvxDialogBaseUnits(QFont());
  EXPECT_GT(measured.width(), 0);
  EXPECT_GT(measured.height(), 0);
}

TEST(DlgTemplateWidgets, ClassicTemplateControlsAreMadeAndRegistered) {
  BuiltTemplate built;
  ASSERT_TRUE(built.build(300));
  // The names refer to the members of built and are not copies, so &area below is the very parent
  // the builder was given.
  auto& [area, controls, form] = built;
  EXPECT_EQ("Template classic", form.caption);
  auto* label = qobject_cast<QLabel*>(controls.find(1000));
  ASSERT_NE(nullptr, label);
  EXPECT_EQ("Name:", label->text());
  auto* edit = qobject_cast<QLineEdit*>(controls.find(1001));
  ASSERT_NE(nullptr, edit);
  auto* go = qobject_cast<QPushButton*>(controls.find(1002));
  ASSERT_NE(nullptr, go);
  EXPECT_EQ("Go", go->text());
  EXPECT_FALSE(go->isDefault());
  auto* ok = qobject_cast<QPushButton*>(controls.find(1));
  ASSERT_NE(nullptr, ok);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(NvxMapDialogRect(QRect(40, 7, 100, 14), form.baseUnits), edit->geometry());
  EXPECT_EQ(NvxMapDialogRect(QRect(129, 74, 50, 14), form.baseUnits), ok->geometry());
  EXPECT_EQ(NvxMapDialogRect(QRect(0, 0, 186, 95), form.baseUnits).size(), form.size);
  EXPECT_EQ(&area, edit->parentWidget());
  // Ids 1000, 1001, 1002 and 1, with nothing registered besides them.
  EXPECT_EQ(4u, controls.all().size());
}

TEST(DlgTemplateWidgets, ExtendedTemplateFontAndCommonControls) {
  BuiltTemplate built;
  ASSERT_TRUE(built.build(301));
  auto& [area, controls, form] = built;
  EXPECT_EQ(9, form.font.pointSize());
  EXPECT_TRUE(form.font.bold());
  EXPECT_TRUE(form.font.italic());
  // The base units must come from the template's font, not the default one, or every rectangle
  // would be scaled for the wrong text size.
  EXPECT_EQ(NvxDialogBaseUnits(form.font), form.baseUnits);
  EXPECT_NE(nullptr, qobject_cast<QLabel*>(controls.find(1010)));
  EXPECT_NE(nullptr, qobject_cast<QLineEdit*>(controls.find(1011)));
  EXPECT_NE(nullptr, qobject_cast<QTreeWidget*>(controls.find(1012)));
}

// A drop-down list (subclassed as host programs do) and a simple combo box (left as the
// template made it) from a template, with more entries than the rectangle has room for: the
// window is the field, and the list drops below the field with the rows the rest of the
// rectangle leaves, over nothing else of the dialog.
struct TemplateComboCase {
  const char* name;
  int templateId;
  // Must agree with the template, because the test recomputes the rectangle from it instead of
  // reading it back.
  int heightInDialogUnits;  // of the combo's rectangle
  bool subclassed;
};

class TemplateCombo : public testing::TestWithParam<TemplateComboCase> {};

TEST_P(TemplateCombo, ShowsTheRowsOfItsRectangle) {
  BuiltTemplate built;
  ASSERT_TRUE(built.build(GetParam().templateId));
  auto& [area, controls, form] = built;
  auto* combo = qobject_cast<QComboBox*>(controls.find(1020));
  ASSERT_NE(nullptr, combo);
  const QRect rectangle = NvxMapDialogRect(QRect(7, 7, 120, GetParam().heightInDialogUnits), form.baseUnits);
  EXPECT_EQ(rectangle.topLeft(), combo->pos());
  EXPECT_LT(combo->height(), rectangle.height() / 2) << "the window is the field";
  area.resize(form.size);
  area.show();
  CComboBox formats;
  if (GetParam().subclassed) {
    ASSERT_TRUE(formats.SubclassWindow(platform::ui::windowHandle(combo)));
    for (int n = 0; n < 32; ++n) formats.AddString("format " + std::to_string(n));
    // A selection far down the list may scroll it, so the visible rows need not start at row 0.
    formats.SetCurSel(20);
    formats.ShowDropDown(TRUE);
  } else {
    for (int n = 0; n < 32; ++n) combo->addItem(QString("format %1").arg(n));
    combo->setCurrentIndex(20);
    combo->showPopup();
  }
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  // Measures the popup window around the view, frame included, in global coordinates like the two
  // rectangles below.
  const QRect dropped(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
  const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
  const QRect whole(area.mapToGlobal(rectangle.topLeft()), rectangle.size());
  // QRect::bottom() is top + height - 1, so a list starting on the field's last pixel row still
  // passes.
  EXPECT_GE(dropped.top(), field.bottom()) << "the list drops below its field";
  int rows = 0;
  // Rows scrolled out of sight have rectangles outside the viewport; a partly visible row counts.
  for (int row = 0; row < combo->count(); ++row)
    if (list->viewport()->rect().intersects(list->visualRect(list->model()->index(row, 0)))) ++rows;
  const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
  // With a field ending at 23, a rectangle ending at 199 and rows 16 high, 176 / 16 - 1 asks for
  // at least 10 rows. The spare row leaves room for the frame and rounding.
  EXPECT_GE(rows, (whole.bottom() - field.bottom()) / rowHeight - 1) << "the rows the rectangle leaves";
  EXPECT_LE(dropped.bottom(), whole.bottom() + rowHeight) << "and no more";
  combo->hidePopup();
  // Detached while the combo still exists; the widget itself belongs to the area.
  if (GetParam().subclassed) formats.UnsubclassWindow();
}

INSTANTIATE_TEST_SUITE_P(DlgTemplateWidgets, TemplateCombo,
                         testing::Values(TemplateComboCase{"DropDownList", 304, 100, true},
                                         TemplateComboCase{"Simple", 305, 60, false}),
                         [](const testing::TestParamInfo<TemplateComboCase>& info) {
                           // Becomes the last part of the test's name, so it may hold only
                           // letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST(DlgTemplateWidgets, ADamagedTemplateMakesNoWidget) {
  const auto& bytes = nvxtest::dialogFixture(300);
  const std::size_t cut = bytes.size() - 3;
  // A heap block of exactly the cut size lets a memory checker catch a read past the end. In the
  // fixture's own vector the missing three bytes would still be there to read.
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[cut]);
  std::memcpy(block.get(), bytes.data(), cut);
  QWidget area;
  platform::ui::ControlMap controls;
  EXPECT_FALSE(NvxCreateDlgTemplateControls(reinterpret_cast<const DLGTEMPLATE*>(block.get()),
                                            static_cast<DWORD>(cut), &area, controls));
  // The cut is at the very end of the template, so the controls described before it must not be
  // left behind either.
  EXPECT_TRUE(area.findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(controls.all().empty());
}

}  // namespace
