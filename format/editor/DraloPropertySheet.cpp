#include "format/editor/DraloPropertySheet.h"

#include <QPushButton>

#include "format/editor/DraloDoc.h"
#include "format/editor/DraloTexts.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/View.h"

CDraloPropertySheet::CDraloPropertySheet(unsigned captionId, QWidget* parentView, int selectPage)
    : CDraloPropertySheet(dralo::uiText(captionId), parentView, selectPage) {}

CDraloPropertySheet::CDraloPropertySheet(const QString& caption, QWidget* parentView, int selectPage)
    : CPropertySheetEx(caption, parentView, selectPage), m_pParentView(parentView) {}

CDraloPropertySheet::~CDraloPropertySheet() = default;

CDraloDoc* CDraloPropertySheet::GetDocument() const {
  auto* view = qobject_cast<platform::ui::View*>(m_pParentView.data());
  return view ? qobject_cast<CDraloDoc*>(view->GetDocument()) : nullptr;
}

format::CDocFormat* CDraloPropertySheet::GetDocFormat() const {
  CDraloDoc* document = GetDocument();
  return document ? document->GetFormat() : nullptr;
}

CDraloPropertySheet* CDraloPropertySheet::Of(const platform::ui::PropertyPage& page) {
  return qobject_cast<CDraloPropertySheet*>(page.Sheet());
}

bool CDraloPropertySheet::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  RemoveApplyButton(true);
  HelpButton()->hide();
  return CPropertySheetEx::OnInitDialog();
}
