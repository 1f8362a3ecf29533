/*
 * Declares a property sheet and two pages that share one settings object without holding it
 * themselves. The sheet keeps a plain pointer to the object manager, and the pages follow it
 * through their sheet. The manager must therefore be set before the sheet runs and must outlive
 * that run.
 */
#pragma once
// The page setup sheet ("Page Setup") with its pages "Size" (unit and margins) and "Page"
// (header, footer and the print view's switches). Each page reads the object manager's
// CCLPageSetup when it initialises and writes it back only on OK.

#include "maker/uxk002/PropertyPageEx.h"
#include "maker/uxk002/PropertySheetEx.h"

class CCLObjectManager;
class CCLPageSetup;
class QCheckBox;
class QRadioButton;

class CPPPageSetupMargins : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 162 };
  enum : int { IDC_INCH = 1051, IDC_CENTIMETER = 1052, IDC_LEFT = 1043, IDC_RIGHT = 1044, IDC_TOP = 1037, IDC_BOTTOM = 1038 };
  CPPPageSetupMargins() : CPropertyPageEx(IDD) { SetCaption(QStringLiteral("Size")); }
  void OnOK() override;
  // Meaningful only after OnCreate; until then it is a default, invalid QSize.
  QSize CreatedSize() const { return m_sizeCreate; }

 protected:
  void BuildTemplate() override;
  int OnCreate() override;
  bool OnInitDialog() override;

 private:
  // Looked up afresh on each call, and null while the page has no sheet with a manager.
  CCLPageSetup* PageSetup() const;
  QSize m_sizeCreate;
};

class CPPPageSetupSheet : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 163 };
  enum : int {
    IDC_HEADER = 1035,
    IDC_FOOTER = 1036,
    IDC_ABOUT_CODE = 1039,
    IDC_ATTRIBUTE = 1040,
    IDC_ATTRIBUTE_VALUE = 1041,
    IDC_LINE = 1054,
    IDC_ICON = 1055,
  };
  CPPPageSetupSheet() : CPropertyPageEx(IDD) { SetCaption(QStringLiteral("Page")); }
  void OnOK() override;
  // Keeps the attribute value box enabled only while the attribute box is ticked.
  void OnClickAttribute();
  QSize CreatedSize() const { return m_sizeCreate; }

 protected:
  void BuildTemplate() override;
  int OnCreate() override;
  bool OnInitDialog() override;

 private:
  CCLPageSetup* PageSetup() const;
  // Null when the id belongs to no check box, so pass only the ids of the five boxes.
  QCheckBox* Check(int id) const;
  QSize m_sizeCreate;
};

class CPSPageSetup : public CPropertySheetEx {
  Q_OBJECT

 public:
  CPSPageSetup();
  explicit CPSPageSetup(CCLObjectManager& manager);
  ~CPSPageSetup() override;

  void AddCLObjectManager(CCLObjectManager& manager) { m_pCLObjectManager = &manager; }
  CCLObjectManager* GetCLObjectManager() const { return m_pCLObjectManager; }
  CPPPageSetupMargins* GetPPPageSetupMargins() const { return m_pPPMargins; }
  CPPPageSetupSheet* GetPPPageSetupSheet() const { return m_pPPSheet; }
  // Replaces the pointer only: it does not add the page to the sheet. The destructor deletes
  // whichever page is set last.
  void SetPPPageSetupMargins(CPPPageSetupMargins* page) { m_pPPMargins = page; }
  void SetPPPageSetupSheet(CPPPageSetupSheet* page) { m_pPPSheet = page; }
  void AddAllPage();
  int DoModal() override;

 protected:
  bool OnInitDialog() override;
  void FitPage() override;

 private:
  // Both pages are owned by the sheet and deleted in its destructor.
  CPPPageSetupMargins* m_pPPMargins = nullptr;
  CPPPageSetupSheet* m_pPPSheet = nullptr;
  // Not owned; null until a constructor argument or AddCLObjectManager supplies it.
  CCLObjectManager* m_pCLObjectManager = nullptr;
};
