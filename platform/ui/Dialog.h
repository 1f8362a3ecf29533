#pragma once
// The framework dialog. A dialog's window is made from its template each time it is run
// (DoModal) or created (Create): the base throws the old controls away, BuildTemplate()
// makes them again and registers them by id, then OnCreate and OnInitDialog run, and
// OnInitDialog's base moves the members into the controls. OK reads them back
// (UpdateData(true)); a refused value keeps the dialog open.
//
// The OK (id 1) and Cancel (id 2) buttons sit below the template's controls; a dialog whose
// template has none hides them. The tab order is the template's: its controls in the order
// they were made, then OK and Cancel (or OK and Cancel first, for a template that leads with
// them). An OnInitDialog that answers true leaves the focus to the framework: the dialog's
// first tab stop gets it, unless OnInitDialog gave a control the focus itself. A dialog
// window never stands partly off its screen, and its frame is fixed at the size it shows with
// (FixedFrame.h).

#include "platform/ui/ControlMap.h"
#include "platform/ui/DataExchange.h"

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QPushButton;
class QVBoxLayout;

namespace platform::ui {

class Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog(unsigned templateId = 0, QWidget* parent = nullptr);
  ~Dialog() override;

  unsigned templateId() const { return templateId_; }

  // Runs the dialog modally; IDOK (1), IDCANCEL (2) or what EndDialog was given.
  virtual int DoModal();
  // OK and Cancel, however the user gave them (buttons, Enter, Escape, closing).
  void accept() override;
  void reject() override;
  // Makes the window for a modeless dialog and shows it. False when OnCreate refused.
  bool Create(unsigned templateId, QWidget* parent = nullptr);
  void EndDialog(int result);

  // Moves member values into the controls (false) or reads and checks them (true).
  bool UpdateData(bool saveAndValidate = true);

  QWidget* GetDlgItem(int id) const { return controls_.find(id); }
  QString GetDlgItemText(int id) const;
  void SetDlgItemText(int id, const QString& text);
  ControlMap& Controls() { return controls_; }
  // The widget the template's controls live in.
  QWidget* TemplateArea() const { return area_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  bool IsWindowCreated() const { return created_; }

 protected:
  // Makes the template's controls inside TemplateArea() and registers each with SetControl.
  virtual void BuildTemplate() {}
  void SetControl(int id, QWidget* control) { controls_.add(id, control); }
  // -1 refuses the window.
  virtual int OnCreate() { return 0; }
  virtual bool OnInitDialog();
  // Whether the template puts OK and Cancel before its other controls in the tab order.
  virtual bool ButtonsLeadTabOrder() const { return false; }
  virtual void DoDataExchange(DataExchange& dx) {}
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnDestroy() {}

  void done(int result) override;
  // A top-level dialog stays inside its screen when it is shown and when it grows.
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool makeWindow();
  void destroyWindow();

  unsigned templateId_;
  ControlMap controls_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* area_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool created_ = false;
  bool ending_ = false;
};

}  // namespace platform::ui
