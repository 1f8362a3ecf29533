#pragma once
// CPSCodelist: the property sheet of the object manager's current code list: its name and
// author on the general page (renamed and set together or not at all), its date of change
// and database directory, for information, on the extended page.

#include "maker/uxk002/PropertyPageEx.h"
#include "maker/uxk002/PropertySheetEx.h"

#include <QSize>

class CCLObjectManager;
class CPSCodelist;

class CPPCodelistGeneral : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 131 };
  enum : int { IDC_NAME = 1059, IDC_AUTHOR = 1061 };

  CPPCodelistGeneral() : CPropertyPageEx(IDD) { SetCaption(QStringLiteral("General status")); }
  bool OnEnableOk() override;
  bool OnKillActive() override;
  void OnOK() override;
  void OnChangeName() { EnableOkButton(); }
  QSize CreatedSize() const { return m_sizeCreate; }

 protected:
  void BuildTemplate() override;
  int OnCreate() override;
  bool OnInitDialog() override;

 private:
  CCLObjectManager* Manager() const;
  // Whether the model takes both the name and the author.
  bool BothAccepted(const std::string& name, const std::string& author) const;

  CPicEdit* m_pEditName = nullptr;
  CPicEdit* m_pEditAuthor = nullptr;
  QSize m_sizeCreate;
};

class CPPCodelistExtended : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 132 };
  enum : int { IDC_DATE = 1062, IDC_DIRECTORY = 1084 };

  CPPCodelistExtended() : CPropertyPageEx(IDD) { SetCaption(QStringLiteral("Extend")); }
  QSize CreatedSize() const { return m_sizeCreate; }

 protected:
  void BuildTemplate() override;
  int OnCreate() override;
  bool OnInitDialog() override;

 private:
  QWidget* m_pStaticDate = nullptr;
  CPicEdit* m_pEditDirectory = nullptr;
  QSize m_sizeCreate;
};

class CPSCodelist : public CPropertySheetEx {
  Q_OBJECT

 public:
  CPSCodelist();
  CPSCodelist(CCLObjectManager& manager, QWidget* parent);
  ~CPSCodelist() override;

  void AddCLObjectManager(CCLObjectManager& manager) { m_pCLObjectManager = &manager; }
  CCLObjectManager* GetCLObjectManager() const { return m_pCLObjectManager; }
  CPPCodelistGeneral& GetPPCodelistGeneral() const { return *m_pPPGeneral; }
  CPPCodelistExtended& GetPPCodelistExtended() const { return *m_pPPExtended; }
  void SetPPCodelistGeneral(CPPCodelistGeneral* page) { m_pPPGeneral = page; }
  void SetPPCodelistExtended(CPPCodelistExtended* page) { m_pPPExtended = page; }
  int DoModal() override;

 protected:
  bool OnInitDialog() override;
  void FitPage() override;

 private:
  void ConstructCPSCodelist();
  void AddAllPage();

  CPPCodelistGeneral* m_pPPGeneral = nullptr;
  CPPCodelistExtended* m_pPPExtended = nullptr;
  CCLObjectManager* m_pCLObjectManager = nullptr;
};
