#pragma once
// CPSAttribute: the attribute sheet. It edits a working copy of the manager's current
// attribute — name, attribute type, value type, value region, value list, default — on the
// general page and the value page, and writes the copy back in one update when confirmed.
// Texts are engine text (code page 936).

#include "maker/uxk002/PropertySheetEx.h"

#include <string>
#include <vector>

class CCLObjectManager;
class CPPAttributeGeneral;
class CPPAttributeValue;

class CPSAttribute : public CPropertySheetEx {
  Q_OBJECT

 public:
  using StringArray = std::vector<std::string>;

  CPSAttribute(CCLObjectManager& manager, unsigned selectPage, QWidget* parent);
  ~CPSAttribute() override;

  int DoModal() override;
  CCLObjectManager& GetCLObjectManager() const { return *m_pCLObjectManager; }
  void AddCLObjectManager(CCLObjectManager& manager) { m_pCLObjectManager = &manager; }

  const std::string& GetCurrAttribute() const { return m_strCurrAttribute; }
  const std::string& GetCurrAttrType() const { return m_strCurrAttrType; }
  const std::string& GetCurrValueType() const { return m_strCurrValueType; }
  const std::string& GetCurrValueRegion() const { return m_strCurrValueRegion; }
  const std::string& GetCurrDefaultValue() const { return m_strCurrDefaultValue; }
  void SetCurrAttribute(std::string text) { m_strCurrAttribute = std::move(text); }
  void SetCurrAttrType(std::string text) { m_strCurrAttrType = std::move(text); }
  void SetCurrValueType(std::string text) { m_strCurrValueType = std::move(text); }
  void SetCurrValueRegion(std::string text) { m_strCurrValueRegion = std::move(text); }
  void SetCurrDefaultValue(std::string text) { m_strCurrDefaultValue = std::move(text); }
  void GetCurrValueList(StringArray& out) const { out = m_astrCurrValueList; }
  void SetCurrValueList(const StringArray& list) { m_astrCurrValueList = list; }

  bool IsAttributeValid() const;
  // Throws CCLObjectException when the manager refuses the attribute.
  void UpdateAttribute();
  // What each page does on OK: the update, false when the manager refused it.
  bool ConfirmAttribute();

  CPPAttributeGeneral* GeneralPage() const { return m_pPPGeneral; }
  CPPAttributeValue* ValuePage() const { return m_pPPValue; }

  // The value list as one text, entries joined by the character with code 1, and back.
  static std::string JoinValues(const StringArray& values);
  static StringArray SplitValues(const std::string& text);

 protected:
  bool OnInitDialog() override;
  void FitPage() override;

 private:
  CPPAttributeGeneral* m_pPPGeneral = nullptr;
  CPPAttributeValue* m_pPPValue = nullptr;
  CCLObjectManager* m_pCLObjectManager;
  std::string m_strCurrAttribute;
  std::string m_strCurrAttrType;
  std::string m_strCurrValueType;
  std::string m_strCurrValueRegion;
  StringArray m_astrCurrValueList;
  std::string m_strCurrDefaultValue;
};
