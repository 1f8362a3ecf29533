/*
 * Compares the sizes CNvxDialogMetrics reports with dialog units mapped through its own font, so
 * that no pixel count is fixed here. The static calls share one hidden view: two tests call
 * Margin() first so that the view exists, then watch it through ViewHidden(). A display change
 * only marks that view, and the next measurement replaces it.
 */
#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"

#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

TEST(DialogMetrics, MarginIsSevenDialogUnitsOfTheDialogFont) {
  const QFont* font = CNvxDialogMetrics::Font();
  ASSERT_NE(nullptr, font);
  const QSize units = NvxDialogBaseUnits(*font);
  EXPECT_EQ(NvxMapDialogRect(QRect(7, 0, 0, 0), units).x(), CNvxDialogMetrics::Margin());
  EXPECT_GT(CNvxDialogMetrics::Margin(), 0);
  const CSize edit = CNvxDialogMetrics::Edit();
  EXPECT_EQ(NvxMapDialogRect(QRect(0, 0, 40, 14), units).width(), edit.cx);
  EXPECT_EQ(NvxMapDialogRect(QRect(0, 0, 40, 14), units).height(), edit.cy);
  // A combo box measures its field, not its dropped list of 30 dialog units.
  EXPECT_GT(CNvxDialogMetrics::Combobox().cy, 0);
  // The upper bound is the full 30 units, so a result that included the dropped list would fail
  // here.
  EXPECT_LT(CNvxDialogMetrics::Combobox().cy, NvxMapDialogRect(QRect(0, 0, 48, 30), units).height());
  for (const CSize size : {CNvxDialogMetrics::Static(), CNvxDialogMetrics::Checkbox(), CNvxDialogMetrics::Radiobutton(),
                           CNvxDialogMetrics::Spin(), CNvxDialogMetrics::Slider(), CNvxDialogMetrics::DateTime(),
                           CNvxDialogMetrics::IpAddress(), CNvxDialogMetrics::ComboboxEx()}) {
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
  }
  EXPECT_GT(CNvxDialogMetrics::ListCtrlHeaderHeight(), 0);
  EXPECT_GT(CNvxDialogMetrics::ListCtrlRVItemHeight(), 0);
  EXPECT_GE(CNvxDialogMetrics::ListCtrlRVItemHeightCheckAndIcon(), CNvxDialogMetrics::ListCtrlRVItemHeight());
}

TEST(DialogMetrics, TwoMeasurementsMakeOneView) {
  CNvxDialogMetrics::Margin();
  // A QPointer turns null when its widget is deleted, so a replaced view cannot pass as the same
  // one.
  QPointer<QWidget> first = CNvxDialogMetrics::ViewHidden();
  CNvxDialogMetrics::Margin();
  EXPECT_EQ(first.data(), CNvxDialogMetrics::ViewHidden());
  EXPECT_FALSE(first->isVisible());
}

// A display change must not leave the old view behind: the next measurement deletes it.
TEST(DialogMetrics, ADisplayChangeReplacesAndDeletesTheView) {
  CNvxDialogMetrics::Margin();
  QPointer<CNvxDialogMetrics::CViewHidden> old = CNvxDialogMetrics::ViewHidden();
  ASSERT_FALSE(old.isNull());
  old->OnDisplayChange();
  // This call has to come before the null check: OnDisplayChange() leaves the old view in place,
  // and measuring again deletes it.
  const int margin = CNvxDialogMetrics::Margin();
  EXPECT_TRUE(old.isNull()) << "the marked view still lives";
  EXPECT_GT(margin, 0);
  EXPECT_TRUE(CNvxDialogMetrics::ViewHidden()->IsCreated());
}

TEST(DialogMetrics, AControlTheTemplateLacksMeasuresZero) {
  // An id without a control yields a zero size, not a failure.
  EXPECT_EQ(CSize(0, 0), CNvxDialogMetrics::GetSize(26552));
  EXPECT_EQ(0, CNvxDialogMetrics::ListCtrlRVItemHeight(26552));
  EXPECT_EQ(0, CNvxDialogMetrics::ListCtrlRVItemHeight(26540));  // an edit has no rows
}

}  // namespace
