/*
 * Shows the instrument's memory figures and carries out the chosen memory action through an engine
 * the dialog owns. OnInitDialog connects, reads the figures, sets the choices from them and
 * disconnects again, so no connection is held while the user decides. OnApply asks for
 * confirmation, reconnects, runs the action on a worker, reads the figures anew over the same
 * connection and disconnects. Failures of the status query or the action go through ReportCode.
 */
#include "software-upload/application/windows/MemoryDlg.h"

#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/application/windows/WaitBoxRun.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/UploadUiPort.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MessageBoxType.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr unsigned kReorganiseQuestion = 61280;
constexpr unsigned kReinitialiseQuestion = 61281;
constexpr unsigned kReorganiseCaption = 61282;
constexpr unsigned kReinitialiseCaption = 61283;
constexpr unsigned kBytes = 61284;

struct MemoryFigures {
  std::uint32_t used = 0;
  std::uint32_t free = 0;
  std::uint32_t largest = 0;
};

QString figure(std::uint64_t bytes) {
  return QString::number(bytes) + QLatin1Char(' ') + QString::fromStdString(upload::textUtf8(kBytes));
}

}  // namespace

CMemoryDlg::CMemoryDlg(QWidget* parent, const CFenloDoc* document) : CFenloDialog(IDD, parent, document) {}

// There is no engine when the dialog opened for a family it does not serve and nothing was
// applied.
CMemoryDlg::~CMemoryDlg() {
  if (engine_) engine_->Disconnect();
}

// ReportError takes only a caption and no code, so the code is lent to it through lastReturnCode
// and the former value is put back afterwards.
void CMemoryDlg::ReportCode(upload::CUploadEngine& engine, int code, const std::string& caption) {
  const std::int32_t previous = engine.lastReturnCode;
  engine.lastReturnCode = code;
  engine.ReportError(caption);
  engine.lastReturnCode = previous;
}

void CMemoryDlg::BuildTemplate() {
  setWindowTitle(QStringLiteral("内存管理"));
  auto* columns = new QHBoxLayout(TemplateArea());
  auto* left = new QVBoxLayout;
  auto* group = new QGroupBox(QStringLiteral("内存"), TemplateArea());
  auto* choices = new QHBoxLayout(group);
  reorganise_ = new QRadioButton(QStringLiteral("重确认"), group);
  reinitialise_ = new QRadioButton(QStringLiteral("重初始化"), group);
  choices->addWidget(reorganise_);
  choices->addWidget(reinitialise_);
  left->addWidget(group);
  auto* grid = new QGridLayout;
  // Each row ties a caption to the id under which showFigures later finds its value label, so a
  // new figure needs an entry here and a line there.
  const struct {
    const char* caption;
    int id;
  } rows[] = {{"总内存：", IDC_TOTAL}, {"已用内存：", IDC_USED}, {"未用内存：", IDC_FREE}, {"最大的空闲块：", IDC_LARGEST}};
  int row = 0;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(r.caption), TemplateArea()), row, 0);
    auto* value = new QLabel(TemplateArea());
    value->setAlignment(Qt::AlignRight);
    grid->addWidget(value, row++, 1);
    SetControl(r.id, value);
  }
  left->addLayout(grid);
  columns->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  auto* apply = new QPushButton(QStringLiteral("Apply"), TemplateArea());
  auto* close = new QPushButton(QStringLiteral("关闭"), TemplateArea());
  close->setDefault(true);
  right->addWidget(apply);
  right->addWidget(close);
  right->addStretch(1);
  columns->addLayout(right);
  SetControl(IDC_REORGANISE, reorganise_);
  SetControl(IDC_REINITIALISE, reinitialise_);
  SetControl(IDC_APPLY, apply);
  // Button 2 is the visible "关闭"; the plain OK (1) stays hidden under it.
  CancelButton()->hide();
  OkButton()->hide();
  OkButton()->setText(QStringLiteral("关闭"));
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
}

// Asks Link anew on each call, so Apply judges the family as it is then and not as it was when the
// dialog opened.
bool CMemoryDlg::workingFamily() const {
  const int family = Link().family;
  return family == 0 || family == 1 || family == 4;
}

void CMemoryDlg::showFigures(std::uint32_t used, std::uint32_t free, std::uint32_t largest) {
  // Widened before adding, because two 32-bit figures can exceed 32 bits: 3,000,000,000 used and
  // 2,000,000,000 free give 5,000,000,000, above the limit of 4,294,967,295.
  SetDlgItemText(IDC_TOTAL, figure(static_cast<std::uint64_t>(used) + free));
  SetDlgItemText(IDC_USED, figure(used));
  SetDlgItemText(IDC_FREE, figure(free));
  SetDlgItemText(IDC_LARGEST, figure(largest));
}

bool CMemoryDlg::OnInitDialog() {
  CFenloDialog::OnInitDialog();
  // The dialog still opens for other families, with empty figures and no engine; OnApply checks
  // the family again before it touches one.
  if (!workingFamily()) return true;
  engine_ = fenlo::makeEngine(Link());
  MemoryFigures figures;
  int status = 0;
  // The query runs as part of the connecting step, but its code is kept in status and the lambda
  // returns 0. A failed query is thus told apart from a failed connection, and only the former is
  // reported here.
  const int connected = fenlo::connectBehindWaitBox(*this, *engine_, [&] {
    status = engine_->GetMemoryStatus(figures.used, figures.free, figures.largest);
    return 0;
  });
  if (connected != 0) {
    EndAtInit(-1);
    return true;
  }
  if (status != 0) {
    ReportCode(*engine_, status, "GetMemInfo");
    EndAtInit(-1);
  } else {
    showFigures(figures.used, figures.free, figures.largest);
    // When the largest free block equals the free total, the free memory is already in one piece
    // and reorganising would gain nothing. With 50000 free and a largest block of 50000 only
    // reinitialising is offered; with a largest block of 20000 reorganising is preselected.
    if (figures.free == figures.largest) {
      reorganise_->setEnabled(false);
      reinitialise_->setChecked(true);
    } else {
      reorganise_->setChecked(true);
    }
    if (QWidget* apply = GetDlgItem(IDC_APPLY)) apply->setFocus();
  }
  // Also reached after a failed query. The engine object is kept for Apply; only its connection
  // ends.
  fenlo::runOnWorker([this] { return engine_->Disconnect(); });
  // False tells the dialog framework that the focus was set here, so it leaves it on Apply.
  return false;
}

// Button 2 and Escape close the dialog with OK.
void CMemoryDlg::OnCancel() { EndDialog(platform::ui::IDOK); }

void CMemoryDlg::OnApply() {
  const bool reinitialiseChecked = reinitialise_->isChecked();
  const unsigned question = reinitialiseChecked ? kReinitialiseQuestion : kReorganiseQuestion;
  const unsigned caption = reinitialiseChecked ? kReinitialiseCaption : kReorganiseCaption;
  // Reinitialising deletes every program of the instrument: Enter keeps them.
  TERRAK_QUESTION(kReinitialise, "Fenlo", "61281", YesNo, No, System);
  TERRAK_QUESTION(kReorganise, "Fenlo", "61280", YesNo, Yes, System);
  if (fenlo::showMessage(reinitialiseChecked ? kReinitialise : kReorganise, question, caption,
                         platform::prompt::Icon::Warning) != platform::prompt::Answer::Yes)
    return;
  // Checked after the question, so for an unserved family even a Yes ends here without reaching an
  // instrument.
  if (!workingFamily()) return;
  // An engine whose connection the user cancelled stays cancelled: each Apply has a new one.
  if (!engine_ || !engine_->IsRunning()) engine_ = fenlo::makeEngine(Link());
  // Mode 0 reinitialises and mode 1 reorganises; swapping them would delete programs the user
  // chose to keep.
  const int mode = reinitialiseChecked ? 0 : 1;
  // Held in this function because the worker's lambda uses it by reference; runOnWorker returns
  // the lambda's result, so the text outlives its use.
  const std::string stepText = upload::text(caption);
  int reorganised = 0;
  {
    // The inner block limits how long running lives: it is destroyed before the result is
    // examined, and also when a failed connection returns early.
    fenlo::RunningEngine running(*engine_);
    // The connection is opened anew (the library cannot open one that is open already) behind
    // the wait box: its Cancel and Escape end the wait, and the action with it.
    fenlo::runOnWorker([this] { return engine_->Disconnect(); });
    if (fenlo::connectBehindWaitBox(*this, *engine_) != 0) return;
    reorganised = fenlo::runOnWorker([&] {
      engine_->OpenProgressWindow();
      engine_->BeginStep(upload::StepKind::Memory, stepText.c_str(), 1);
      upload::WaitCursor wait;
      const int result = engine_->ReorganizeMemory(mode, false);
      engine_->CloseProgressWindow();
      return result;
    });
  }
  if (reorganised != 0) {
    // 8 was shown already (a refused connection, a time-out) or is a Cancel.
    if (reorganised != 8) ReportCode(*engine_, reorganised, "ReinitializeSystem");
    return;
  }
  MemoryFigures figures;
  // Read over the connection the action used, which is why the Disconnect comes only at the end.
  const int status =
      fenlo::runOnWorker([&] { return engine_->GetMemoryStatus(figures.used, figures.free, figures.largest); });
  if (status != 0) {
    ReportCode(*engine_, status, "GetMemInfo");
    return;
  }
  // Reached only when both the action and the query succeeded; on an earlier return the labels
  // keep the former figures.
  showFigures(figures.used, figures.free, figures.largest);
  reorganise_->setChecked(false);
  reorganise_->setEnabled(false);
  // Checking this button clears the other one of the group. After a success of either action
  // reinitialising is the one choice left, whatever the new figures say.
  reinitialise_->setChecked(true);
  OkButton()->setFocus();
  fenlo::runOnWorker([this] { return engine_->Disconnect(); });
}
