/*
 * Builds a status sheet of three pages and fills them from one reading of the instrument.
 * OnInitDialog makes every page and queues ReadInstrument, which runs the reading behind a wait
 * box and then hands the same report_ to each page. The pages keep a pointer to that report, so it
 * lives in the sheet beside them.
 */
#include "software-upload/application/sheets/PSView.h"

#include "platform/ui/MessageBoxType.h"
#include "software-upload/application/windows/WaitBoxRun.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "software-upload/engine/UploadTexts.h"

#include <QPushButton>
#include <QTimer>

namespace fenlo {

namespace {

constexpr unsigned kInitialising = 359;

}  // namespace

unsigned CPSView::HelpContext(unsigned pageTemplate) {
  switch (pageTemplate) {
    case CGeneralStatusPage::kTemplate:
    case CEnvironmentStatusPage::kTemplate:
    // Page 147 gives 131072 + 147 = 131219; a template that is none of the three gets the general
    // page's context.
    case CSoftwareStatusPage::kTemplate: return 0x20000 + pageTemplate;
    default: return 0x20000 + CGeneralStatusPage::kTemplate;
  }
}

CPSView::CPSView(InstrumentLink link, QWidget* parent)
    : PropertySheet(QString::fromStdString(upload::textUtf8(kCaption)), parent, 0), link_(link) {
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
  // Every page's window now: the sheet takes the size of the largest, and keeps it.
  for (int page = GetPageCount() - 1; page >= 0; --page) SetActivePage(page);
  adjustSize();
  // The zero timer fires from the event loop, after this method has returned.
  QTimer::singleShot(0, this, [this] { ReadInstrument(); });
  return true;
}

void CPSView::ReadInstrument() {
  upload::StatusReading reading(link_.port, link_.baudRate, link_.family);
  reading_ = true;
  // Both lambdas hold the local reading by reference, so the call must not return while either can
  // still run.
  runBehindWaitBox(*this, kInitialising, wait_, [&reading] { reading.Cancel(); }, [this, &reading] {
    report_ = reading.Read();
    return 0;
  });
  reading_ = false;
  read_ = true;
  general_.ShowReport(report_);
  environment_.ShowReport(report_);
  software_.ShowReport(report_);
}

}  // namespace fenlo
