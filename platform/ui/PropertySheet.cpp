/*
 * Runs a set of pages through one showing: prepareRun resets the state and activates the start
 * page, tab clicks go through SetActivePage, and OK, Apply and Cancel walk the pages whose windows
 * exist. pages_ holds the pages in order, hidden ones included, and active_ is an index into it,
 * or -1 for none. Tab numbers count shown pages only, so tabOfPage and pageOfTab translate between
 * the two.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/DialogFocus.h"
#include "platform/ui/DialogOwner.h"

#include "platform/strings/StringTable.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PropertyPage.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace platform::ui {

PropertySheet::PropertySheet(const QString& caption, QWidget* parent, int selectPage)
    : QDialog(parent), startPage_(selectPage) {
  build();
  setWindowTitle(caption);
}

PropertySheet::PropertySheet(unsigned captionId, QWidget* parent, int selectPage)
    : QDialog(parent), startPage_(selectPage) {
  build();
  setWindowTitle(QString::fromStdString(strings::loadString(captionId)));
}

PropertySheet::~PropertySheet() { releasePages(); }

void PropertySheet::build() {
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabBar(this);
  stack_ = new QStackedWidget(this);
  buttons_ = new QDialogButtonBox(this);
  ok_ = buttons_->addButton(QDialogButtonBox::Ok);
  cancel_ = buttons_->addButton(QDialogButtonBox::Cancel);
  apply_ = buttons_->addButton(QDialogButtonBox::Apply);
  help_ = buttons_->addButton(QDialogButtonBox::Help);
  help_->hide();
  apply_->setEnabled(false);
  layout->addWidget(tabs_);
  layout->addWidget(stack_, 1);
  layout->addWidget(buttons_);
  controls_.add(IDOK, ok_);
  controls_.add(IDCANCEL, cancel_);
  controls_.add(ID_APPLY_NOW, apply_);
  controls_.add(ID_HELP, help_);
  controls_.add(AFX_IDC_TAB_CONTROL, tabs_);
  connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(apply_, &QPushButton::clicked, this, [this] { onApplyClicked(); });
  connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { onTabChanged(tab); });
}

void PropertySheet::AddPage(PropertyPage* page) {
  pages_.push_back({page, false});
  stack_->addWidget(page);
  // Before the sheet is visible the tabs can wait, since prepareRun builds them.
  if (isVisible()) rebuildTabs();
}

void PropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  const bool wasActive = index == active_;
  if (PropertyPage* page = pages_[index].page) {
    page->destroyWindow();
    page->sheet_ = nullptr;
    stack_->removeWidget(page);
    page->setParent(nullptr);
  }
  pages_.erase(pages_.begin() + index);
  // Keeps active_ on the same page: with page 3 in front, removing page 1 makes it 2.
  if (active_ > index) --active_;
  if (!wasActive) {
    rebuildTabs();
    return;
  }
  // The removed page is not asked through OnKillActive; clearing active_ keeps the old index from
  // naming its successor.
  active_ = -1;
  // After the erase, index already names the page that followed, so the search goes forward from
  // there and then back.
  int next = -1;
  for (int i = index; i < GetPageCount() && next < 0; ++i)
    if (!pages_[i].hidden && pages_[i].page) next = i;
  for (int i = index - 1; i >= 0 && next < 0; --i)
    if (!pages_[i].hidden && pages_[i].page) next = i;
  rebuildTabs();
  if (next >= 0) activate(next);
}

void PropertySheet::RemovePage(PropertyPage* page) { RemovePage(GetPageIndex(page)); }

PropertyPage* PropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[index].page.data() : nullptr;
}

int PropertySheet::GetPageIndex(const PropertyPage* page) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (pages_[i].page == page) return i;
  return -1;
}

PropertyPage* PropertySheet::GetActivePage() const { return GetPage(active_); }

void PropertySheet::SetTitle(const QString& title) { setWindowTitle(title); }

// With pages 0, 1 and 2 and page 1 hidden, page 2 sits on tab 1, and pageOfTab(1) gives 2 again.
int PropertySheet::tabOfPage(int index) const {
  if (index < 0 || index >= GetPageCount() || pages_[index].hidden) return -1;
  int tab = 0;
  for (int i = 0; i < index; ++i)
    if (!pages_[i].hidden && pages_[i].page) ++tab;
  return tab;
}

int PropertySheet::pageOfTab(int tab) const {
  for (int i = 0; i < GetPageCount(); ++i) {
    if (pages_[i].hidden || !pages_[i].page) continue;
    if (tab-- == 0) return i;
  }
  return -1;
}

void PropertySheet::rebuildTabs() {
  // Removing and adding tabs moves the bar's current tab; unblocked, those signals would reach
  // onTabChanged and switch pages midway.
  QSignalBlocker block(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (const Entry& entry : pages_)
    if (!entry.hidden && entry.page) tabs_->addTab(entry.page->Caption());
  tabs_->setCurrentIndex(tabOfPage(active_));
}

// Does not ask the page in front to let go; SetActivePage does that first. active_ moves only
// after makeWindow, so during the new page's OnInitDialog GetActivePage still gives the former
// page, or null at the start of a run.
void PropertySheet::activate(int index) {
  PropertyPage* page = GetPage(index);
  if (!page) return;
  if (!page->IsWindowCreated()) page->makeWindow(this);
  active_ = index;
  stack_->setCurrentWidget(page);
  {
    QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(tabOfPage(index));
  }
  page->OnSetActive();
}

bool PropertySheet::SetActivePage(int index) {
  if (!GetPage(index) || pages_[index].hidden) return false;
  if (index == active_) return true;
  if (PropertyPage* current = GetActivePage(); current && !current->OnKillActive()) return false;
  activate(index);
  return true;
}

bool PropertySheet::SetActivePage(PropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void PropertySheet::onTabChanged(int tab) {
  // The tab bar has already moved when its signal arrives, so a refusal has to move it back to the
  // page still in front.
  if (!SetActivePage(pageOfTab(tab))) {
    QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(tabOfPage(active_));
  }
}

void PropertySheet::SetPageHidden(int index, bool hide) {
  if (!GetPage(index) || pages_[index].hidden == hide) return;
  pages_[index].hidden = hide;
  if (hide && index == active_) {
    // The hidden page is not asked to let go, and the first shown page from the left takes over,
    // not the nearest neighbour. If none is left, active_ stays -1.
    active_ = -1;
    for (int i = 0; i < GetPageCount(); ++i)
      if (!pages_[i].hidden && pages_[i].page) {
        rebuildTabs();
        activate(i);
        return;
      }
  }
  rebuildTabs();
}

bool PropertySheet::IsPageHidden(int index) const {
  return GetPage(index) ? pages_[index].hidden : false;
}

void PropertySheet::SetApplyButtonShown(bool shown) {
  applyShown_ = shown;
  apply_->setVisible(shown);
}

void PropertySheet::pageModifiedChanged() {
  bool any = false;
  for (const Entry& entry : pages_)
    if (entry.page && entry.page->IsModified()) any = true;
  apply_->setEnabled(any);
}

bool PropertySheet::prepareRun() {
  ending_ = false;
  active_ = -1;
  // The control that had the focus in an earlier run is no choice of this one.
  if (QWidget* focus = focusWidget()) focus->clearFocus();
  for (const Entry& entry : pages_)
    if (entry.page && entry.page->parentWidget() != stack_) stack_->addWidget(entry.page);
  apply_->setVisible(applyShown_);
  apply_->setEnabled(false);
  ok_->setEnabled(true);
  // A refusal here comes before any page's window is made in this run.
  if (OnCreate() == -1) return false;
  rebuildTabs();
  int start = startPage_;
  // A start page that is hidden or out of range gives way to the first shown one; with no page
  // shown this is -1, which activate ignores.
  if (!GetPage(start) || pages_[start].hidden) start = pageOfTab(0);
  // Comes before the sheet's OnInitDialog, which can therefore already reach the start page's
  // controls.
  activate(start);
  // The keyboard starts on the first tab stop of the page shown, unless the sheet or its
  // page gave a control the focus.
  if (OnInitDialog() && isWindow())
    if (PropertyPage* page = GetActivePage()) FocusFirstTabStop(*page);
  return true;
}

bool PropertySheet::Create(QWidget* parent) {
  // Under a parent the sheet is no longer a window of its own, so prepareRun leaves the keyboard
  // focus alone.
  setParent(parent, Qt::Widget);
  buttons_->hide();
  if (!prepareRun()) return false;
  show();
  return true;
}

int PropertySheet::DoModal() {
  OwnDialog(*this);
  if (!prepareRun()) return -1;
  int result = exec();
  // The pages' controls are gone when DoModal returns, so callers read results from the pages'
  // members.
  for (const Entry& entry : pages_)
    if (entry.page) entry.page->destroyWindow();
  active_ = -1;
  return result;
}

bool PropertySheet::applyPages() {
  // Pages left earlier were checked on leaving; only the one in front still has unread controls.
  if (PropertyPage* current = GetActivePage(); current && !current->OnKillActive()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    PropertyPage* page = GetPage(i);
    // A page without a window was not shown in this run and has nothing to apply. Hidden pages
    // that have one still take part.
    if (!page || !page->IsWindowCreated()) continue;
    // The first refusal stops the walk and brings that page forward; pages before it stay applied.
    if (!page->OnApply()) {
      if (!pages_[i].hidden) activate(i);
      return false;
    }
  }
  pageModifiedChanged();
  return true;
}

void PropertySheet::onApplyClicked() { applyPages(); }

void PropertySheet::accept() {
  // ending_ is set in done and reset in prepareRun, so a second OK or Cancel during closing does
  // not run the pages' handlers again.
  if (ending_) return;
  if (applyPages()) EndDialog(IDOK);
}

void PropertySheet::reject() {
  if (ending_) return;
  for (const Entry& entry : pages_)
    if (entry.page && entry.page->IsWindowCreated()) entry.page->OnReset();
  EndDialog(IDCANCEL);
}

// Closes without calling the pages' OnKillActive, OnApply or OnReset.
void PropertySheet::EndDialog(int result) { done(result); }

void PropertySheet::done(int result) {
  ending_ = true;
  QDialog::done(result);
}

void PropertySheet::releasePages() {
  // Pages belong to their views or to the derived sheet, never to the tab stack.
  for (const Entry& entry : pages_)
    if (entry.page) {
      entry.page->destroyWindow();
      // Without this the tab stack, as Qt parent, would delete the page along with itself. Pages
      // that are members of a derived sheet are destroyed before this runs, and their QPointers
      // are then null.
      entry.page->setParent(nullptr);
    }
  pages_.clear();
}

}  // namespace platform::ui
