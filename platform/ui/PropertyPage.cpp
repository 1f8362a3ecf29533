/*
 * Runs the life of one page's controls inside a throwaway child widget, while the page object and
 * its members outlive it. The sheet makes and destroys that widget; in between, UpdateData moves
 * values between members and controls through DoDataExchange, on showing in one direction and on
 * leaving in the other.
 */
#include "platform/ui/PropertyPage.h"

#include "platform/strings/StringTable.h"
#include "platform/ui/PropertySheet.h"

#include <QVBoxLayout>

namespace platform::ui {

PropertyPage::PropertyPage(unsigned templateId, unsigned captionId) : templateId_(templateId) {
  if (captionId != 0) caption_ = QString::fromStdString(strings::loadString(captionId));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
}

PropertyPage::~PropertyPage() = default;

bool PropertyPage::makeWindow(PropertySheet* sheet) {
  destroyWindow();
  sheet_ = sheet;
  area_ = new QWidget(this);
  layout_->addWidget(area_);
  controls_.clear();
  firstSetActive_ = true;
  modified_ = false;
  BuildTemplate();
  // created_ is still false here, so a refusal clears the half-made controls without calling
  // OnDestroy.
  if (OnCreate() == -1) {
    destroyWindow();
    return false;
  }
  created_ = true;
  OnInitDialog();
  return true;
}

// OnDestroy runs while the controls still exist; the map is emptied before they are deleted, so it
// keeps no dangling pointers.
void PropertyPage::destroyWindow() {
  if (created_) OnDestroy();
  created_ = false;
  controls_.clear();
  if (area_) {
    layout_->removeWidget(area_);
    delete area_;
    area_ = nullptr;
  }
}

bool PropertyPage::UpdateData(bool saveAndValidate) {
  DataExchange dx(controls_, saveAndValidate);
  try {
    DoDataExchange(dx);
  } catch (const DataExchange::Failure&) {
    return false;
  }
  return true;
}

QString PropertyPage::GetDlgItemText(int id) const { return ControlMap::textOf(controls_.find(id)); }

void PropertyPage::SetDlgItemText(int id, const QString& text) {
  ControlMap::setTextOf(controls_.find(id), text);
}

void PropertyPage::SetModified(bool changed) {
  modified_ = changed;
  if (sheet_) sheet_->pageModifiedChanged();
}

bool PropertyPage::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool PropertyPage::OnSetActive() {
  // OnInitDialog has just filled the controls on the first showing.
  if (firstSetActive_)
    firstSetActive_ = false;
  else
    UpdateData(false);
  return true;
}

bool PropertyPage::OnKillActive() { return UpdateData(true); }

bool PropertyPage::OnApply() {
  OnOK();
  // The flag is cleared without telling the sheet, which works out its Apply button again once all
  // pages have applied.
  modified_ = false;
  return true;
}

}  // namespace platform::ui
