#pragma once
// A framework property page. Its window is made from its template the first time the page
// is shown in a run of its sheet (BuildTemplate, OnCreate, OnInitDialog, whose base moves
// the members into the controls) and thrown away when the sheet closes, so a page kept as
// a member and shown again starts from fresh controls. OnSetActive runs each time the page
// comes to the front (from the second time on its base moves the members into the
// controls again); OnKillActive when it is left (its base reads and checks them, and a
// refusal keeps the page in front); OnApply and OnOK when the sheet is confirmed.

#include "platform/ui/ControlMap.h"
#include "platform/ui/DataExchange.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace platform::ui {

class PropertySheet;

class PropertyPage : public QWidget {
  Q_OBJECT

 public:
  // captionId 0: the caption set with SetCaption (the template's caption).
  explicit PropertyPage(unsigned templateId = 0, unsigned captionId = 0);
  ~PropertyPage() override;

  unsigned templateId() const { return templateId_; }
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

  bool UpdateData(bool saveAndValidate = true);
  QWidget* GetDlgItem(int id) const { return controls_.find(id); }
  QString GetDlgItemText(int id) const;
  void SetDlgItemText(int id, const QString& text);
  ControlMap& Controls() { return controls_; }
  QWidget* TemplateArea() const { return area_; }
  bool IsWindowCreated() const { return created_; }
  // The sheet the page is shown in (null outside a sheet).
  PropertySheet* Sheet() const { return sheet_; }
  // Marks the page changed, which enables the sheet's Apply button.
  void SetModified(bool changed = true);
  bool IsModified() const { return modified_; }

  // The framework's page operations; derived pages call the base first or last as the
  // framework's did.
  virtual bool OnSetActive();
  virtual bool OnKillActive();
  virtual bool OnApply();
  virtual void OnOK() {}
  virtual void OnCancel() {}
  virtual void OnReset() { OnCancel(); }

 protected:
  virtual void BuildTemplate() {}
  void SetControl(int id, QWidget* control) { controls_.add(id, control); }
  virtual int OnCreate() { return 0; }
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx) {}
  virtual void OnDestroy() {}

 private:
  friend class PropertySheet;
  bool makeWindow(PropertySheet* sheet);
  void destroyWindow();

  unsigned templateId_;
  QString caption_;
  ControlMap controls_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* area_ = nullptr;
  PropertySheet* sheet_ = nullptr;
  bool created_ = false;
  bool firstSetActive_ = true;
  bool modified_ = false;
};

}  // namespace platform::ui
