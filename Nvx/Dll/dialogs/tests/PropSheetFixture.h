#pragma once
// What the property sheet tests share: validating pages with one required field, and a
// modal run of a sheet with a body that sees it shown.
#include "DialogHostFixture.h"
#include "Nvx/Dll/dialogs/NvxPropPage.h"
#include "Nvx/Dll/dialogs/NvxPropSheetCV.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nvxtest {

namespace ui = platform::ui;

// A required field on a new edit of parent.
class Field : public nvxtest::RequiredField {
 public:
  Field(QWidget* parent, int id, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    ui::SetDlgCtrlID(ui::windowHandle(edit), id);
    AttachWindow(ui::windowHandle(edit));
  }
};

// A validating page with one required field (id 1001) that logs its applies.
class FieldPage : public CNvxPropPageCV {
 public:
  FieldPage(const char* name, QString text, std::vector<std::string>* log)
      : CNvxPropPageCV(300), name_(name), text_(std::move(text)), log_(log) {
    SetCaption(name);
  }
  QLineEdit* edit() const { return field_ ? field_->edit() : nullptr; }
  bool OnApply() override {
    if (log_) log_->push_back(name_);
    return CNvxPropPageCV::OnApply();
  }

 protected:
  void BuildTemplate() override {
    field_ = std::make_unique<Field>(TemplateArea(), 1001, text_);
    SetControl(1001, field_->edit());
  }

 private:
  std::string name_;
  QString text_;
  std::vector<std::string>* log_;
  std::unique_ptr<Field> field_;
};

// A press on a disabled button reaches the sheet under it.
inline void clickDisabled(CNvxPropSheet& sheet, QWidget* button) {
  ASSERT_FALSE(button->isEnabled());
  QTest::mouseClick(&sheet, Qt::LeftButton, {}, button->mapTo(&sheet, button->rect().center()));
}

// Runs the sheet modally; body sees it shown and initialised, then the sheet is cancelled.
inline void runShown(CNvxPropSheet& sheet, const std::function<void()>& body) {
  QTimer::singleShot(0, &sheet, [&] {
    QApplication::processEvents();
    body();
    sheet.reject();
  });
  sheet.DoModal();
}

}  // namespace nvxtest
