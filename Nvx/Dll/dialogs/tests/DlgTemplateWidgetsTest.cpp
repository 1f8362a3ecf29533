#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"

#include "DialogFixtureModule.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstring>
#include <memory>

namespace {

const DLGTEMPLATE* asTemplate(const std::vector<std::uint8_t>& bytes) {
  return reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
}

TEST(DlgTemplateWidgets, DialogUnitsBecomePixelsByTheFontsBaseUnits) {
  const QSize units(7, 16);
  EXPECT_EQ(QRect(12, 14, 70, 28), NvxMapDialogRect(QRect(7, 7, 40, 14), units));
  EXPECT_EQ(QRect(2, 2, 0, 0), NvxMapDialogRect(QRect(1, 1, 0, 0), units));  // 1.75 and 2 round to 2
  EXPECT_EQ(QRect(-12, -14, 2, 2), NvxMapDialogRect(QRect(-7, -7, 1, 1), units));
  const QSize measured = NvxDialogBaseUnits(QFont());
  EXPECT_GT(measured.width(), 0);
  EXPECT_GT(measured.height(), 0);
}

TEST(DlgTemplateWidgets, ClassicTemplateControlsAreMadeAndRegistered) {
  const auto& bytes = nvxtest::dialogFixture(300);
  QWidget area;
  platform::ui::ControlMap controls;
  NVX_DLG_FORM form;
  ASSERT_TRUE(NvxCreateDlgTemplateControls(asTemplate(bytes), static_cast<DWORD>(bytes.size()), &area, controls, &form));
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
  EXPECT_EQ(4u, controls.all().size());
}

TEST(DlgTemplateWidgets, ExtendedTemplateFontAndCommonControls) {
  const auto& bytes = nvxtest::dialogFixture(301);
  QWidget area;
  platform::ui::ControlMap controls;
  NVX_DLG_FORM form;
  ASSERT_TRUE(NvxCreateDlgTemplateControls(asTemplate(bytes), static_cast<DWORD>(bytes.size()), &area, controls, &form));
  EXPECT_EQ(9, form.font.pointSize());
  EXPECT_TRUE(form.font.bold());
  EXPECT_TRUE(form.font.italic());
  EXPECT_EQ(NvxDialogBaseUnits(form.font), form.baseUnits);
  EXPECT_NE(nullptr, qobject_cast<QLabel*>(controls.find(1010)));
  EXPECT_NE(nullptr, qobject_cast<QLineEdit*>(controls.find(1011)));
  EXPECT_NE(nullptr, qobject_cast<QTreeWidget*>(controls.find(1012)));
}

TEST(DlgTemplateWidgets, ADamagedTemplateMakesNoWidget) {
  const auto& bytes = nvxtest::dialogFixture(300);
  const std::size_t cut = bytes.size() - 3;
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[cut]);
  std::memcpy(block.get(), bytes.data(), cut);
  QWidget area;
  platform::ui::ControlMap controls;
  EXPECT_FALSE(NvxCreateDlgTemplateControls(reinterpret_cast<const DLGTEMPLATE*>(block.get()),
                                            static_cast<DWORD>(cut), &area, controls));
  EXPECT_TRUE(area.findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(controls.all().empty());
}

}  // namespace
