/*
 * Gives the deletion dialogs their common window: a list beside a delete and a cancel button,
 * built from the texts and control ids in layout_. Derived dialogs can read names through
 * ReadFromInstrument, fill the list with AddEntry and take the choice back through
 * SelectedEntries. Each row keeps the original bytes apart from the shown text, so a name comes
 * back unchanged for comparison with the instrument's data.
 */
#include "software-upload/application/windows/DeletionDialog.h"

#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kGbkRole = Qt::UserRole + 1;
}

CDeletionDialog::CDeletionDialog(const Layout& layout, QWidget* parent, const CFenloDoc* document)
    : CFenloDialog(layout.templateId, parent, document), layout_(layout) {}

void CDeletionDialog::BuildTemplate() {
  setWindowTitle(QString::fromUtf8(layout_.caption));
  auto* columns = new QHBoxLayout(TemplateArea());
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QString::fromUtf8(layout_.label), TemplateArea()));
  list_ = new QListWidget(TemplateArea());
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(list_);
  columns->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  delete_ = new QPushButton(QStringLiteral("删除"), TemplateArea());
  delete_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), TemplateArea());
  right->addWidget(delete_);
  right->addWidget(cancel);
  right->addStretch(1);
  columns->addLayout(right);
  SetControl(layout_.listId, list_);
  SetControl(layout_.deleteId, delete_);
  SetControl(layout_.cancelId, cancel);
  // The plain OK and Cancel stay hidden under the visible ones and run the same actions.
  OkButton()->hide();
  CancelButton()->hide();
  connect(delete_, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChange(); });
}

bool CDeletionDialog::OnInitDialog() {
  CFenloDialog::OnInitDialog();
  // Nothing is selected yet. The hidden OK is switched together with the visible button, here and
  // in OnSelectionChange, so that both allow the same action.
  delete_->setEnabled(false);
  OkButton()->setEnabled(false);
  return true;
}

void CDeletionDialog::AddEntry(const std::string& gbkText) {
  // Read as the wizard reads the same names: bytes that are no GBK text as "\xFF".
  auto* item = new QListWidgetItem(QString::fromStdString(upload::ShownHeaderText(gbkText)), list_);
  // The shown text may have replaced some bytes and cannot be turned back into the name, so the
  // raw bytes get a role of their own.
  item->setData(kGbkRole, QByteArray::fromStdString(gbkText));
}

std::vector<std::string> CDeletionDialog::SelectedEntries() const {
  std::vector<std::string> entries;
  // Goes row by row, so the entries come back in list order, whatever order they were selected in.
  for (int row = 0; row < list_->count(); ++row) {
    const QListWidgetItem* item = list_->item(row);
    if (item->isSelected()) entries.push_back(item->data(kGbkRole).toByteArray().toStdString());
  }
  return entries;
}

void CDeletionDialog::OnSelectionChange() {
  const bool any = !list_->selectedItems().isEmpty();
  delete_->setEnabled(any);
  OkButton()->setEnabled(any);
}

int CDeletionDialog::ReadFromInstrument(const std::function<int(upload::CUploadEngine&)>& read) {
  // The opener connected its running engine: the reading goes over that link.
  const fenlo::InstrumentLink link = fenlo::engineRunning() ? fenlo::runningEngineLink() : Link();
  // Asked before the new engine is wrapped in RunningEngine, so that the answer concerns the
  // opener's engine.
  const bool ownWindow = !fenlo::runningEngineShowsProgress();
  auto engine = fenlo::makeEngine(link);
  fenlo::RunningEngine running(*engine);
  // The passed function runs on the worker, so it must not touch widgets. Capturing locals by
  // reference works because runOnWorker hands back the lambda's own result, and so returns only
  // after it has ended.
  return fenlo::runOnWorker([&] {
    if (ownWindow) engine->OpenProgressWindow();
    const int result = read(*engine);
    engine->CloseProgressWindow();
    return result;
  });
}
