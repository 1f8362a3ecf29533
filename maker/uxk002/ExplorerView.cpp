/*
 * Builds the panes from stored factories and hands them over to Qt's widget tree. Panes only
 * stores the factories; Create runs them, and OnInitialUpdate calls Create itself, so an earlier
 * explicit call is optional. Until Create succeeds no pane is kept and the pane getters answer
 * null.
 */
#include "maker/uxk002/ExplorerView.h"

#include "platform/ui/Document.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

CExplorerView::CExplorerView(QWidget* parent) : View(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void CExplorerView::Panes(PaneFactory left, std::vector<PaneFactory> right) {
  leftFactory_ = std::move(left);
  rightFactories_ = std::move(right);
}

bool CExplorerView::Create() {
  if (IsCreated()) return true;
  if (!leftFactory_) return false;
  // Every pane is made before any is shown: a pane that cannot be made leaves no
  // splitter and no half of the panes behind.
  std::vector<std::unique_ptr<platform::ui::View>> made;
  made.emplace_back(leftFactory_());
  for (const PaneFactory& factory : rightFactories_) made.emplace_back(factory ? factory() : nullptr);
  for (const auto& pane : made)
    if (!pane) return false;
  splitter_ = new QSplitter(Qt::Horizontal, this);
  layout()->addWidget(splitter_);
  // Ownership passes from the unique_ptr to the splitter, because addWidget makes the pane its
  // child.
  left_ = made.front().release();
  splitter_->addWidget(left_);
  rightStack_ = new QStackedWidget(splitter_);
  splitter_->addWidget(rightStack_);
  for (std::size_t i = 1; i < made.size(); ++i) {
    platform::ui::View* pane = made[i].release();
    right_.push_back(pane);
    rightStack_->addWidget(pane);
  }
  splitter_->setStretchFactor(1, 1);
  return true;
}

platform::ui::View* CExplorerView::GetRightPane() const {
  return rightStack_ ? qobject_cast<platform::ui::View*>(rightStack_->currentWidget()) : nullptr;
}

// The row is ignored; index counts the right panes from 0 in the order their factories were given
// to Panes.
platform::ui::View* CExplorerView::GetRightView(int index, int) const {
  return index >= 0 && index < GetRightViewCount() ? right_[index] : nullptr;
}

bool CExplorerView::SetRightPane(platform::ui::View* pane) {
  if (!rightStack_ || rightStack_->indexOf(pane) < 0) return false;
  rightStack_->setCurrentWidget(pane);
  return true;
}

void CExplorerView::OnInitialUpdate() {
  Create();
  platform::ui::Document* document = GetDocument();
  // Left pane first, then the right ones; each joins the document before its own initial update,
  // and the explorer's base update comes last.
  std::vector<platform::ui::View*> panes;
  if (left_) panes.push_back(left_);
  panes.insert(panes.end(), right_.begin(), right_.end());
  for (platform::ui::View* pane : panes) {
    if (document) document->AddView(pane);
    pane->OnInitialUpdate();
  }
  View::OnInitialUpdate();
}
