/*
 * Supplies fixed texts, with no logic, from which section and key names are put together. Some are
 * whole names used as they stand; stems such as kPoolNameStem get a number appended, giving Name3
 * for entry 3; prefixes, infixes and suffixes go around a template or definition name and bring
 * their own underscores. They are plain character arrays, so two of them cannot be joined with +
 * unless one side is already a std::string. Several constants hold the same word for different
 * sections, and changing one leaves the others as they are.
 */
#pragma once
// The words of the format tools' files: file names, sections, keys, fixed values, the list
// separator, the header tags of a new format file and the placeholders of format-file
// headers. Every reader and writer of Dralo.ini, Dralo.tpl and .frt headers names its keys
// through these, so a key is spelt in one place only. All comparisons with them are exact
// byte comparisons.

namespace format::keys {

// The doubled backslash is an escape for one. The value has none at its end, so a file name added
// after it needs its own separator.
inline constexpr char kFormatFolder[] = "\\Format";

// Dralo.ini
inline constexpr char kProfileFileName[] = "Dralo.ini";
inline constexpr char kProfileHeaderSection[] = "FileHeader";
inline constexpr char kProfileType[] = "Type";
// Both ini-style files have a Type key in a FileHeader section; this value differs from
// kTemplateTypeValue, which is what tells the two apart.
inline constexpr char kProfileTypeValue[] = "FRT_INI";
inline constexpr char kProfileVersion[] = "Version";
inline constexpr char kProfileCompany[] = "Company";
inline constexpr char kProfileCreated[] = "Created";
inline constexpr char kProfileComment[] = "Comment";
inline constexpr char kUnitsSection[] = "UNITS";
inline constexpr char kUnitsList[] = "List";
// This repeats the four names below as one list, so a change of spelling has to be made in both
// places. It has no spaces after the commas because SplitList does not trim, and a space would
// become part of the name.
inline constexpr char kStandardUnitTypes[] = "Linear,Angular,Temperature,Pressure";
inline constexpr char kUnitLinear[] = "Linear";
inline constexpr char kUnitAngular[] = "Angular";
inline constexpr char kUnitTemperature[] = "Temperature";
inline constexpr char kUnitPressure[] = "Pressure";
// The underscore belongs to the constant, so the name that follows is joined on directly.
inline constexpr char kUnitTypeSectionPrefix[] = "UNITS_";
inline constexpr char kUnitSelected[] = "Selected";
inline constexpr char kUnitNameStem[] = "Unit";
inline constexpr char kUnitValueStem[] = "Value";
inline constexpr char kUnitCodeStem[] = "Code";
inline constexpr char kFlagsSection[] = "FLAGS";
inline constexpr char kFlagNameStem[] = "Flag";
inline constexpr char kFlagValueStem[] = "Value";
// Whether a flag is offered for every variable type.
inline constexpr char kFlagValidStem[] = "Valid";
inline constexpr char kScalingsSection[] = "Scalings";
// These four words equal the unit type names above but are separate constants; renaming a unit
// type does not rename its scaling key.
inline constexpr char kScalingAngular[] = "Angular";
inline constexpr char kScalingLinear[] = "Linear";
inline constexpr char kScalingTemperature[] = "Temperature";
inline constexpr char kScalingPressure[] = "Pressure";
inline constexpr char kDefaultValuesSection[] = "DefaultValues";
inline constexpr char kDefaultFloatValue[] = "FloatValue";
inline constexpr char kDefaultIntegerValue[] = "IntegerValue";
inline constexpr char kDefaultStringValue[] = "StringValue";
// The sections for the four data types share the key names below, so only the section tells one
// type's Length from another's.
inline constexpr char kPrintFStringSection[] = "PrintFDefaultSettings_String";
inline constexpr char kPrintFIntegerSection[] = "PrintFDefaultSettings_Integer";
inline constexpr char kPrintFFloatSection[] = "PrintFDefaultSettings_Float";
inline constexpr char kPrintFCharacterSection[] = "PrintFDefaultSettings_Character";
inline constexpr char kPrintFAlign[] = "Align";
inline constexpr char kPrintFLength[] = "Length";
inline constexpr char kPrintFFillCharacter[] = "FillCharacter";
inline constexpr char kPrintFSign[] = "Sign";
inline constexpr char kPrintFBase[] = "Base";
inline constexpr char kPrintFPrecision[] = "Precision";
inline constexpr char kPrintFRepresentation[] = "Representation";
inline constexpr char kPrintFAlternateFormat[] = "AlternateFormat";
// Each of these sections belongs to one of the classes derived from CDraloScanFDefaultBase, whose
// constructor passes it to the base.
inline constexpr char kScanFStringSection[] = "ScanFDefaultSettings_String";
inline constexpr char kScanFIntegerSection[] = "ScanFDefaultSettings_Integer";
inline constexpr char kScanFFloatSection[] = "ScanFDefaultSettings_Float";
inline constexpr char kScanFCharacterSection[] = "ScanFDefaultSettings_Character";
// Spelt as the files have always spelt it.
inline constexpr char kScanFSubpressAssignment[] = "SubpressAssignment";
inline constexpr char kScanFLength[] = "Length";
inline constexpr char kScanFBase[] = "Base";
inline constexpr char kScanFPrecision[] = "Precision";
inline constexpr char kScanFRepresentation[] = "Representation";
inline constexpr char kLastActiveTemplateSection[] = "LastActiveTemplate";
inline constexpr char kLastActiveTemplate[] = "Template";
inline constexpr char kLastActiveInstrument[] = "Instrument";

// Dralo.tpl
inline constexpr char kTemplateFileName[] = "Dralo.tpl";
inline constexpr char kTemplateHeaderSection[] = "FileHeader";
inline constexpr char kTemplateType[] = "Type";
inline constexpr char kTemplateTypeValue[] = "FRT_TPL";
inline constexpr char kTemplateVersion[] = "Version";
inline constexpr char kTemplateCompany[] = "Company";
inline constexpr char kTemplateCreated[] = "Created";
inline constexpr char kTemplateComment[] = "Comment";
inline constexpr char kInstrumentsSection[] = "Instruments";
inline constexpr char kInstrumentList[] = "InstrumentList";
inline constexpr char kInstrumentSectionPrefix[] = "Template_";
inline constexpr char kTemplateList[] = "TemplateList";
// This is the one pool section for all templates, unlike the sections ending in
// kDefinitionVariablesSuffix, which belong to one definition each.
inline constexpr char kPoolSection[] = "Variables";
inline constexpr char kPoolNameStem[] = "Name";
// A pool entry's Code gives the variable its code, and a definition's Code refers to it by value,
// not by position: Code1 of a definition may hold 57 while the pool has 57 under Code12.
inline constexpr char kPoolCodeStem[] = "Code";
inline constexpr char kPoolTypeStem[] = "Type";
inline constexpr char kPoolUnitStem[] = "Unit";
// CFTPoolVariable accepts 0..4 here, where 0 stands for no unit.
inline constexpr char kPoolUnitTypeStem[] = "UnitType";
// The sample value may not be left empty: a named pool variable without it fails to load.
inline constexpr char kPoolDefaultStem[] = "Default";
inline constexpr char kGeneralitiesSuffix[] = "_Generalities";
inline constexpr char kStrLength[] = "StrLength";
inline constexpr char kFileHeader[] = "FileHeader";
inline constexpr char kFileHeaderLength[] = "FileHeaderLength";
inline constexpr char kFileFooter[] = "FileFooter";
inline constexpr char kFileFooterLength[] = "FileFooterLength";
inline constexpr char kPrintFDefaultStrings[] = "PrintFDefaultStrings";
inline constexpr char kFormatStringListSuffix[] = "_Formatstring_List";
inline constexpr char kExport[] = "Export";
inline constexpr char kImport[] = "Import";
// With template T and definition B the section is T_Export_B, and its allowed variables are in
// T_Export_B_Variables.
inline constexpr char kExportInfix[] = "_Export_";
inline constexpr char kImportInfix[] = "_Import_";
// This is written ID, while kApplicationId is written Id; under an exact comparison one cannot
// stand in for the other.
inline constexpr char kDefinitionId[] = "ID";
inline constexpr char kDefinitionLength[] = "Length";
inline constexpr char kDefinitionStrCount[] = "StrCount";
inline constexpr char kDefinitionVarCount[] = "VarCount";
inline constexpr char kDefinitionRestriction[] = "Restriction";
// The limit is 0..10000, but CFTImportFormat::GetStringCount adds a string only when the value is
// exactly 1.
inline constexpr char kDefinitionHeader[] = "Header";
inline constexpr char kDefinitionVariablesSuffix[] = "_Variables";
inline constexpr char kDefinitionVariableStem[] = "Code";
// Mind the likeness to kApplicationInfix: this plural form ends a section name, while the singular
// one stands between the template and the application name.
inline constexpr char kApplicationsSuffix[] = "_Applications";
inline constexpr char kApplicationList[] = "List";
inline constexpr char kApplicationInfix[] = "_Application_";
inline constexpr char kApplicationId[] = "Id";
inline constexpr char kApplicationHeader[] = "Header";
// This must stay a single character, since SplitList removes just one position after the text it
// returns; the rest of a longer separator would stay at the front of the list.
inline constexpr char kListSeparator[] = ",";
inline constexpr char kDoubleSlash[] = "//";
inline constexpr char kDollar[] = "$";

// Header tags of a .frt file
inline constexpr char kTagFileType[] = "@t:";
inline constexpr char kTagInstrument[] = "@i:";
inline constexpr char kTagVersion[] = "@v:";
inline constexpr char kTagA[] = "@a:";
inline constexpr char kTagC[] = "@c:";
inline constexpr char kTagD[] = "@d:";
inline constexpr char kTagO[] = "@o:";
inline constexpr char kTagL[] = "@l:";

// What a new format file's header starts with
inline constexpr char kNewFileType[] = "FRT";
// The version is text, not a number, so its two zeros are kept.
inline constexpr char kNewFileVersion[] = "1.00";
inline constexpr char kProgramName[] = "Dralo";
inline constexpr char kCompanyName[] = "Solvar";

// Placeholders of a format file's header
inline constexpr char kPlaceholderName[] = "%N";
// The unit and scaling placeholders use the same four letters, and only the leading # or &
// separates them, so a search has to include that character.
inline constexpr char kPlaceholderUnitAngular[] = "#W";
inline constexpr char kPlaceholderUnitLinear[] = "#L";
inline constexpr char kPlaceholderUnitTemperature[] = "#T";
inline constexpr char kPlaceholderUnitPressure[] = "#P";
inline constexpr char kPlaceholderScaleAngular[] = "&W";
inline constexpr char kPlaceholderScaleLinear[] = "&L";
inline constexpr char kPlaceholderScaleTemperature[] = "&T";
inline constexpr char kPlaceholderScalePressure[] = "&P";
// Go by the constant and not by the last letter: the float placeholder ends in d and the integer
// one in f. They begin with an at sign like the header tags, but have no colon in third place, so
// neither kind matches the other.
inline constexpr char kPlaceholderDefaultFloat[] = "@Dd";
inline constexpr char kPlaceholderDefaultInteger[] = "@Df";
inline constexpr char kPlaceholderDefaultString[] = "@Ds";

}  // namespace format::keys
