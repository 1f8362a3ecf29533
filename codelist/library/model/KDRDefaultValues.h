#pragma once
// The limits, switches and list keys of the current code-list template, read from
// KDR.tpl in the shared folder ("Path" under HKLM "SOFTWARE\Terrak\Shared", then
// Templates/Codelist). Until a template is read every key holds its built-in value (members m_ and the key's name); a
// template can narrow the limits, never widen them. Texts are code page 936.

#include "codelist/library/model/TemplateKeys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::profile {
class ProfileReading;
}

class CKDRDefaultValues {
 public:
  enum AttrType { Normal = 0, Mandatory = 1, Fixed = 2 };
  enum AttrValueType { Character = 0, Real = 1, Integer = 2 };
  enum AttrValueRegion { NoRegion = 0, ChoiceList = 1, Range = 2 };
  enum CodeDefaultObjectType { Free = 0, Point = 1, Line = 2, Polygon = 3 };

  static const char FILE_HEADER[], FILE_TYPE[], FILE_TYPE_VALUE[], FILE_VERSION[], FILE_COMPANY[], FILE_CREATED[],
      ID_KEY[], LIST_KEY[], INSTRUMENTCLASSES_SECTION[], TEMPLATE_ID_SECTION[], TEMPLATE_SECTION[];
  static constexpr std::uint16_t NO_TEMPLATE = 0;
  // The registry key whose value "Path" names the shared folder.
  static const char SHARED_KEY[];

  CKDRDefaultValues();
  CKDRDefaultValues(const CKDRDefaultValues&) = default;
  // Copies key values and defaults, value lists, the path and the four bounds; names,
  // limit ranges, decimals and the current template stay.
  CKDRDefaultValues& operator=(const CKDRDefaultValues& other);

  // Checks the header and reads the built-in default template "OstraD_基础".
  std::uint16_t SelectTemplate();
  std::uint16_t ReadTemplate(std::uint16_t id);
  bool CheckHeader() const;
  void GetCLTemplate(std::uint16_t id, std::string& name) const;
  std::uint16_t GetCurrTemplateID() const { return currTemplateID_; }
  const std::string& GetCLTemplateName() const { return clTemplateName_; }

  void GetPrivateTemplateString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                std::string& value) const;
  int GetPrivateTemplateInt(const std::string& section, const std::string& key, int defaultValue) const;

  long GetMaxAttrValueInt() const { return maxAttrValueInt_; }
  long GetMinAttrValueInt() const { return minAttrValueInt_; }
  double GetMaxAttrValueReal() const { return maxAttrValueReal_; }
  double GetMinAttrValueReal() const { return minAttrValueReal_; }
  int GetValueListNoneRealDecimals() const { return valueListNoneRealDecimals_; }
  int GetValueListNoneRealDigits() const { return valueListNoneRealDecimals_; }
  void SetMaxAttrValueInt(long v) { maxAttrValueInt_ = static_cast<std::int32_t>(v); }
  void SetMinAttrValueInt(long v) { minAttrValueInt_ = static_cast<std::int32_t>(v); }
  void SetMaxAttrValueReal(double v) { maxAttrValueReal_ = v; }
  void SetMinAttrValueReal(double v) { minAttrValueReal_ = v; }
  std::string GetValueListNoneIntMinMax() const;
  std::string GetValueListNoneRealMinMax() const;

  // The template file's path (UTF-8), as built at construction; empty when the registry
  // names no shared folder.
  const std::string& GetTemplateFilePath() const { return iniFilePath_; }

  CKDRTemplateLimitKey m_CodelistNameLength{8, "CodelistNameLength"};
  CKDRLayerOnKey m_LayerOn{1, "LayerOn"};
  CKDRTemplateLimitKey m_LayerNameLength{30, "LayerNameLength"};
  CKDRTemplateLimitKey m_LayerMaxCount{500, "LayerMaxCount"};
  CKDRCodeObjectTypeKey m_CodeObjectType{1, "CodeObjectType", kCodeObjectTypeTable, "CodeObjectTypeList"};
  CKDRTemplateLimitKey m_CodeIdLength{8, "CodeIdLength"};
  CKDRTemplateLimitKey m_CodeMaxCount{500, "CodeMaxCount"};
  CKDRCodeShortCutOnKey m_CodeShortCutOn{1, "CodeShortCutOn"};
  CKDRCodeDescriptionOnKey m_CodeDescriptionOn{1, "CodeDescriptionOn"};
  CKDRTemplateLimitKey m_CodeDescriptionMaxLength{30, "CodeDescriptionMaxLength"};
  CKDRCodeObjectTypeOnKey m_CodeObjectTypeOn{1, "CodeObjectTypeOn"};
  CKDRTemplateLimitKey m_AttrMaxCount{500, "AttrMaxCount"};
  CKDRTemplateLimitKey m_AttrNameLength{30, "AttrNameLength"};
  CKDRAttrTypeKey m_AttrType{0, "AttrType", kAttrTypeTable, "AttrTypeList"};
  CKDRAttrTypeOnKey m_AttrTypeOn{1, "AttrTypeOn"};
  CKDRAttrValueTypeKey m_AttrValueType{0, "AttrValueType", kAttrValueTypeTable, "AttrValueList"};
  CKDRAttrValueTypeOnKey m_AttrValueTypeOn{1, "AttrValueTypeOn"};
  CKDRAttrValueRegionKey m_AttrValueRegion{0, "AttrValueRegion", kAttrValueRegionTable, "AttrValueRegionList"};
  CKDRAttrValueRegionOnKey m_AttrValueRegionOn{1, "AttrValueRegionOn"};
  CKDRTemplateLimitKey m_AttrDefValueLength{16, "AttrDefValueLength"};
  CKDRAttrDefValueOnKey m_AttrDefValueOn{1, "AttrDefValueOn"};
  CKDRAttrNameEditOnKey m_AttrNameEditOn{1, "AttrNameEditOn"};
  CKDRDefValList m_AttrDefNameList{CCrackCString(std::string(), ','), "AttrDefNameList"};

 private:
  std::vector<CKDRTemplateKey*> keysInReadOrder();
  std::uint16_t GetCLTemplateID(const std::string& name) const;
  void SetCurrTemplateID(std::uint16_t id);
  // The path after making sure the file is there (a regular file); throws kind 6 naming
  // the path, or the registry key when no shared folder is registered.
  const std::string& GetIniFilePath() const;
  std::string pathText() const;
  void ValidateDefaultNames() const;
  // Reads the template file once for the template read in progress (kept by the outermost
  // read, released when it ends), so its keys do not each read the file again.
  std::shared_ptr<const platform::profile::ProfileReading> ReadFileOnce();
  // The reading of the template read in progress, else a reading of the file now.
  std::shared_ptr<const platform::profile::ProfileReading> Reading() const;

  double maxAttrValueReal_ = 2147483647.0;
  double minAttrValueReal_ = -2147483648.0;
  std::int32_t maxAttrValueInt_ = 2147483647;
  std::int32_t minAttrValueInt_ = -2147483647 - 1;
  std::int32_t valueListNoneRealDecimals_ = 4;
  std::uint16_t currTemplateID_ = NO_TEMPLATE;
  std::string clTemplateName_;
  std::string iniFilePath_;
  std::weak_ptr<const platform::profile::ProfileReading> reading_;
};
