/*
 * Runs the wizard as one dialog over a stack of pages. AddWizardPages fixes the flow,
 * BuildTemplate makes a widget for each page of it, and SetActivePage brings one to the front. The
 * sheet does not choose the next page itself: Back and Next are passed to the active page's
 * handlers. The flow must exist before the template is built, which DoModal ensures.
 */
#include "software-upload/application/wizard/sheet/InstWizardPropertySheet.h"

#include "platform/ui/MessageBoxType.h"
#include "software-upload/application/wizard/sheet/DirectoryPage.h"
#include "software-upload/application/wizard/sheet/SteeringPages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fenlo {

using wizard::WizardPage;

namespace {

// DirectoryPageRowOf gives nullptr for steering pages and the default branch dereferences its
// result, so each steering page needs a case of its own here.
CInstWizardPage* makePage(CInstWizardPropertySheet& sheet, WizardPage page) {
  switch (page) {
    case WizardPage::Choice: return new CInstWizardPageMain(sheet);
    case WizardPage::Software: return new CInstWizardPageOtherSensorSoftware(sheet);
    case WizardPage::Summary: return new CInstWizardPageSelection(sheet);
    default: return new CInstWizardDirectoryPage(sheet, *DirectoryPageRowOf(page));
  }
}

}  // namespace

CInstWizardPropertySheet::CInstWizardPropertySheet(CFenloCurrentFolder& folder, std::string profileFile, int family,
                                                   QWidget* parent)
    : Dialog(0, parent), folder_(folder), profileFile_(std::move(profileFile)), family_(family) {}

CInstWizardPropertySheet::~CInstWizardPropertySheet() = default;

// fullWizard_ and instrumentClass_ are read here, so they must be set before this call or, failing
// that, before DoModal.
void CInstWizardPropertySheet::AddWizardPages() {
  flow_ = std::make_unique<wizard::WizardFlow>(fullWizard_ != 0, instrumentClass_);
}

int CInstWizardPropertySheet::DoModal() {
  if (!flow_) AddWizardPages();
  const int result = Dialog::DoModal();
  return result == kWizardFinish ? kWizardFinish : platform::ui::IDCANCEL;
}

// The stack owns the page widgets; pages_ only holds plain pointers for lookup by kind.
void CInstWizardPropertySheet::BuildTemplate() {
  pages_.clear();
  auto* layout = new QVBoxLayout(TemplateArea());
  stack_ = new QStackedWidget(TemplateArea());
  layout->addWidget(stack_);
  for (WizardPage page : flow_->Pages()) {
    CInstWizardPage* widget = makePage(*this, page);
    stack_->addWidget(widget);
    pages_[page] = widget;
  }
  auto* buttons = new QHBoxLayout();
  back_ = new QPushButton(QStringLiteral("< 上一步"), TemplateArea());
  next_ = new QPushButton(QStringLiteral("下一步 >"), TemplateArea());
  finish_ = new QPushButton(QStringLiteral("完成"), TemplateArea());
  cancel_ = new QPushButton(QStringLiteral("取消"), TemplateArea());
  buttons->addStretch();
  for (QPushButton* button : {back_, next_, finish_, cancel_}) buttons->addWidget(button);
  buttons->insertSpacing(buttons->indexOf(cancel_), back_->fontMetrics().averageCharWidth());
  layout->addLayout(buttons);
  OkButton()->parentWidget()->hide();
  connect(finish_, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(back_, &QPushButton::clicked, this, [this] {
    if (CInstWizardPage* page = ActivePage(); page && back_->isEnabled()) page->OnWizardBack();
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    if (CInstWizardPage* page = ActivePage(); page && next_->isEnabled()) page->OnWizardNext();
  });
}

// SetActivePage works on the stack and the page map, so the template must be built by the time it
// is called.
bool CInstWizardPropertySheet::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Dialog::OnInitDialog();
  SetActivePage(flow_->Pages().front());
  return true;
}

void CInstWizardPropertySheet::OnOK() {
  if (FinishButton()->isEnabled()) EndDialog(kWizardFinish);
}

CInstWizardPage* CInstWizardPropertySheet::Page(WizardPage page) const {
  const auto found = pages_.find(page);
  return found == pages_.end() ? nullptr : found->second;
}

CInstWizardPage* CInstWizardPropertySheet::ActivePage() const {
  return stack_ == nullptr ? nullptr : qobject_cast<CInstWizardPage*>(stack_->currentWidget());
}

// The page is in front and titled before its handlers run. The initialised flag is set ahead of
// OnInitDialog, so activating the page again from inside that handler would not run it twice. A
// kind outside the flow changes nothing and gives false.
bool CInstWizardPropertySheet::SetActivePage(WizardPage kind) {
  CInstWizardPage* page = Page(kind);
  if (page == nullptr) return false;
  stack_->setCurrentWidget(page);
  setWindowTitle(page->Caption());
  if (!page->initialised) {
    page->initialised = true;
    page->OnInitDialog();
  }
  page->OnSetActive();
  return true;
}

// The flags replace the whole state: a button not named is disabled. With kFinish Next is hidden
// as well, while Finish stays visible even when disabled.
void CInstWizardPropertySheet::SetWizardButtons(int flags) {
  back_->setEnabled((flags & kBack) != 0);
  next_->setEnabled((flags & kNext) != 0);
  FinishButton()->setEnabled((flags & kFinish) != 0);
  next_->setVisible((flags & kFinish) == 0);
}

QPushButton* CInstWizardPropertySheet::FinishButton() const { return finish_; }

}  // namespace fenlo
