#pragma once
// The framework property sheet: pages on tabs with OK, Cancel and Apply below them (and a
// Help button, id 9, present but hidden). Changing tabs asks the page in front to let go
// (OnKillActive) and stays when it refuses; OK does the same and then applies every page
// whose window was made in this run, in page order; Cancel resets them. Pages are not owned.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

#include "platform/ui/ControlMap.h"

class QDialogButtonBox;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace platform::ui {

class PropertyPage;

enum : int { ID_APPLY_NOW = 0x3021, AFX_IDC_TAB_CONTROL = 0x3020, ID_HELP = 9 };

class PropertySheet : public QDialog {
  Q_OBJECT

 public:
  explicit PropertySheet(const QString& caption = QString(), QWidget* parent = nullptr, int selectPage = 0);
  PropertySheet(unsigned captionId, QWidget* parent, int selectPage = 0);
  ~PropertySheet() override;

  void AddPage(PropertyPage* page);
  // Takes a page out of the sheet: its window is thrown away, the page object is left to
  // its owner. When it was in front, the next shown page comes to the front, else the one
  // before it. An index out of range changes nothing.
  void RemovePage(int index);
  void RemovePage(PropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage* GetPage(int index) const;
  int GetPageIndex(const PropertyPage* page) const;
  PropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return active_; }
  // Brings the page to the front after the page in front let go; false when it refused.
  bool SetActivePage(int index);
  bool SetActivePage(PropertyPage* page);
  void SetTitle(const QString& title);

  // A hidden page leaves the tabs and comes back at its own place when shown again.
  void SetPageHidden(int index, bool hide);
  bool IsPageHidden(int index) const;

  virtual int DoModal();
  // A modeless sheet as a child window of parent, without OK, Cancel and Apply: its owner
  // confirms the pages itself (calling their OnOK). The pages' windows are made as in a
  // modal run and thrown away when the sheet goes.
  bool Create(QWidget* parent);
  // OK and Cancel, however the user gave them (buttons, Enter, Escape, closing).
  void accept() override;
  void reject() override;
  void EndDialog(int result);

  QWidget* GetDlgItem(int id) const { return controls_.find(id); }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* HelpButton() const { return help_; }
  QTabBar* GetTabControl() const { return tabs_; }

  // Called by a page when its changed flag moves.
  void pageModifiedChanged();

 protected:
  virtual int OnCreate() { return 0; }
  virtual bool OnInitDialog() { return true; }
  void SetApplyButtonShown(bool shown);
  // Makes a control of a derived sheet reachable through GetDlgItem.
  void AddControl(int id, QWidget* control) { controls_.add(id, control); }

  void done(int result) override;

 private:
  struct Entry {
    QPointer<PropertyPage> page;
    bool hidden = false;
  };

  void build();
  // What DoModal and Create do before the sheet is shown; false when OnCreate refused.
  bool prepareRun();
  void rebuildTabs();
  int tabOfPage(int index) const;
  int pageOfTab(int tab) const;
  void onTabChanged(int tab);
  void activate(int index);
  bool applyPages();
  void onApplyClicked();
  void releasePages();

  std::vector<Entry> pages_;
  int startPage_ = 0;
  int active_ = -1;
  bool ending_ = false;
  bool applyShown_ = true;
  ControlMap controls_;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* help_ = nullptr;
};

}  // namespace platform::ui
