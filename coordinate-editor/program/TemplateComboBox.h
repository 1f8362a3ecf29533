#pragma once
// The File Open dialog's list of the user-ASCII templates stored in the project database:
// entry 0 is "<none>", the stored templates follow in the database's order. The remembered
// template ("LastUsedTemplate") is preselected, or the first stored one when it is gone. A
// right click offers deleting the selected template or all of them; keys never reach the
// list.

#include "maker/uxk002/PopUpMenu.h"

#include <QComboBox>
#include <memory>
#include <optional>
#include <string>

namespace stores {
class IProjRecordStore;
}
class CTemplateComboBox;

class CTemplateMenu : public CPopUpMenu {
 public:
  explicit CTemplateMenu(CTemplateComboBox* comboBox);
  // Whether the entry is greyed now.
  bool Greyed(int commandId) { return OnEnableMenuItem(commandId, 0) != 0; }

 protected:
  int OnEnableMenuItem(int commandId, unsigned state) override;

 private:
  CTemplateComboBox* m_pComboBox;
};

class CTemplateComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Attaches to the office database and takes the project database's interface (none when
  // the library is missing: the list then holds only "<none>").
  explicit CTemplateComboBox(QWidget* owner);
  ~CTemplateComboBox() override;

  void ResetList();
  virtual void FillTemplates();
  // The selected template's name (GBK); none for "<none>" or no selection.
  virtual std::optional<std::string> GetSelectedTemplateName() const;
  void OnDeleteTemplate();
  void OnDeleteAllTemplates();
  CTemplateMenu& Menu() { return *m_pMenu; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::unique_ptr<CTemplateMenu> m_pMenu;
  QWidget* m_pOwner;
  stores::IProjRecordStore* m_pProjectDb = nullptr;
  bool m_bFilled = false;  // the stored templates were read: "Delete all" has a table to empty
};
