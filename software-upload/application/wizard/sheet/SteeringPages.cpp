/*
 * Holds the wizard pages that choose the route through the flow instead of scanning folders.
 * Activating a page sets the sheet's buttons and brings its controls into line with the state;
 * Next and Back then pass a page to SetActivePage, mostly one the flow works out. The software
 * page writes its ticks straight into the flow's selected slots, and the summary page reads the
 * flow back as text and withholds Finish while the flow does not allow it.
 */
#include "software-upload/application/wizard/sheet/SteeringPages.h"

#include "platform/text/qt/QtText.h"
#include "software-upload/application/wizard/sheet/InstWizardPropertySheet.h"
#include "software-upload/engine/ShownHeaderText.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fenlo {

using wizard::WizardPage;
using Sheet = CInstWizardPropertySheet;

CInstWizardPageMain::CInstWizardPageMain(Sheet& sheet)
    : CInstWizardPage(sheet, WizardPage::Choice, QStringLiteral("软件安装向导")) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("欢迎使用软件安装向导。本向导将指示您软件的安装。"), this));
  layout->addWidget(new QLabel(QStringLiteral("选择您想安装的软件。"), this));
  firmware_ = new QRadioButton(QStringLiteral("系统固件"), this);
  other_ = new QRadioButton(QStringLiteral("其它的软件"), this);
  layout->addWidget(firmware_);
  layout->addWidget(other_);
  layout->addWidget(new QLabel(QStringLiteral("击取消按钮退出软件安装向导。"), this));
  layout->addWidget(new QLabel(QStringLiteral("击下一步按钮继续软件的安装。"), this));
  SetControl(kSystemFirmware, firmware_);
  SetControl(kOtherSoftware, other_);
  connect(firmware_, &QRadioButton::clicked, this, [this] { systemFirmwareChoice_ = 1; });
  connect(other_, &QRadioButton::clicked, this, [this] { systemFirmwareChoice_ = 0; });
}

// Each activation starts again at system firmware, so coming Back to this page drops an earlier
// choice of other software.
void CInstWizardPageMain::OnSetActive() {
  sheet_.SetWizardButtons(Sheet::kNext);
  firmware_->setChecked(true);
  // setChecked emits no clicked signal, so the handler that records the choice does not run and
  // the value has to be set here too.
  systemFirmwareChoice_ = 1;
}

void CInstWizardPageMain::OnWizardNext() {
  sheet_.SetActivePage(sheet_.Flow().ChoiceNext(systemFirmwareChoice_ == 1));
}

CInstWizardPageOtherSensorSoftware::CInstWizardPageOtherSensorSoftware(Sheet& sheet)
    : CInstWizardPage(sheet, WizardPage::Software, QString()) {
  struct Box {
    int id;
    int slot;
    const char* text;
  };
  // The rows give the order on screen, the slot gives the index in boxes_. Each slot below
  // kSystemFirmwareSlot needs a row, because OnSetActive uses those entries without a null check.
  static const Box kBoxes[] = {{kLanguage, wizard::kLanguageSlot, "系统语言"},
                               {kEdm, wizard::kEdmSlot, "EDM 固件"},
                               {kKrex, wizard::kKrexSlot, "Krex 固件"},
                               {kSqr, wizard::kSqrSlot, "Scanra固件"},
                               {kApplications, wizard::kApplicationsSlot, "软件"},
                               {kConfiguration, wizard::kConfigurationSlot, "配置"}};
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("软件安装向导将引导您软件的安装。"), this));
  layout->addWidget(new QLabel(QStringLiteral("选择您想安装的软件。"), this));
  for (const Box& b : kBoxes) {
    auto* box = new QCheckBox(QString::fromUtf8(b.text), this);
    layout->addWidget(box);
    SetControl(b.id, box);
    boxes_[b.slot] = box;
    const int slot = b.slot;
    // The slot is captured by value, as the handler runs long after the loop. Listening to clicked
    // rather than toggled keeps the setChecked calls in OnSetActive from writing back into the
    // flow.
    connect(box, &QCheckBox::clicked, this, [this, slot](bool on) { sheet_.Flow().selected[slot] = on ? 1 : 0; });
  }
  layout->addWidget(new QLabel(QStringLiteral("击取消按钮退出软件安装向导。"), this));
  layout->addWidget(new QLabel(QStringLiteral("击下一步按钮继续软件的安装。"), this));
}

void CInstWizardPageOtherSensorSoftware::OnSetActive() {
  // The loop ends before kSystemFirmwareSlot, which has no box on this page.
  for (int slot = 0; slot < wizard::kSystemFirmwareSlot; ++slot) {
    boxes_[slot]->setChecked(sheet_.Flow().selected[slot] != 0);
  }
  sheet_.Flow().SoftwareActivated();
  boxes_[wizard::kSqrSlot]->setEnabled(sheet_.Flow().HasSqrPage());
  sheet_.SetWizardButtons(Sheet::kBack | Sheet::kNext);
}

void CInstWizardPageOtherSensorSoftware::OnWizardNext() {
  const WizardPage next = sheet_.Flow().SoftwareNext();
  // The flow answers with Software itself when there is nowhere to go, as with no box ticked; the
  // page then stays without being activated again.
  if (next != WizardPage::Software) sheet_.SetActivePage(next);
}

void CInstWizardPageOtherSensorSoftware::OnWizardBack() { sheet_.SetActivePage(WizardPage::Choice); }

CInstWizardPageSelection::CInstWizardPageSelection(Sheet& sheet)
    : CInstWizardPage(sheet, WizardPage::Summary, QStringLiteral("Fenlo － 当前选择")) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("软件安装向导已收集了足够的信息完成安装。\n如您想检查或改变选择请击后退按钮。"), this));
  layout->addWidget(new QLabel(QStringLiteral("当前选项："), this));
  summary_ = new QPlainTextEdit(this);
  summary_->setReadOnly(true);
  summary_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(summary_);
  layout->addWidget(new QLabel(QStringLiteral("如您确认当前选项，请确认仪器电量足够"), this));
  SetControl(kSummary, summary_);
}

void CInstWizardPageSelection::OnSetActive() {
  // This has to come before UpdateSummary, which may take Finish away again; in the other order
  // Finish would be enabled even for an empty selection.
  sheet_.SetWizardButtons(Sheet::kBack | Sheet::kFinish);
  UpdateSummary();
}

// Rebuilds the whole text from the flow on each call, so a selection changed after going Back
// shows up here. The flow's line ends are turned from \r\n into \n for the text widget.
void CInstWizardPageSelection::UpdateSummary() {
  // Each line as its page's list shows it (a header name's bytes that are no GBK text as they
  // are, never a '?').
  summary_->setPlainText(QString::fromStdString(upload::ShownHeaderText(sheet_.Flow().Summary()))
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The flags describe the full button state, so passing kBack alone disables Finish.
  if (!sheet_.Flow().FinishEnabled()) sheet_.SetWizardButtons(Sheet::kBack);
}

void CInstWizardPageSelection::OnWizardBack() {
  const WizardPage back = sheet_.Flow().Back(WizardPage::Summary);
  sheet_.SetActivePage(back);
  // Set after SetActivePage so that it overrides the buttons the page's activation left: Next is
  // open at once, and the user can return to the summary without selecting the lines again.
  sheet_.SetWizardButtons(Sheet::kBack | Sheet::kNext);
}

}  // namespace fenlo
