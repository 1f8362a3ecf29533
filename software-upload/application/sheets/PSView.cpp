#include "software-upload/application/sheets/PSView.h"

#include "platform/ui/MessageBoxType.h"
#include "software-upload/engine/UploadTexts.h"

#include <QPushButton>

namespace fenlo {

unsigned CPSView::HelpContext(unsigned pageTemplate) {
  switch (pageTemplate) {
    case CGeneralStatusPage::kTemplate:
    case CEnvironmentStatusPage::kTemplate:
    case CSoftwareStatusPage::kTemplate: return 0x20000 + pageTemplate;
    default: return 0x20000 + CGeneralStatusPage::kTemplate;
  }
}

CPSView::CPSView(InstrumentLink link, QWidget* parent)
    : PropertySheet(QString::fromStdString(upload::textUtf8(kCaption)), parent, 0),
      link_(link),
      general_(link_),
      environment_(link_),
      software_(link_) {
  AddPage(&general_);
  AddPage(&environment_);
  AddPage(&software_);
  SetApplyButtonShown(false);
}

CPSView::~CPSView() = default;

bool CPSView::OnInitDialog() {
  PropertySheet::OnInitDialog();
  OkButton()->setText(QStringLiteral("Close"));
  if (QWidget* cancel = GetDlgItem(platform::ui::IDCANCEL)) cancel->hide();
  return true;
}

}  // namespace fenlo
