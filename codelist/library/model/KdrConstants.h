#pragma once
// The fixed texts, extensions, separators and message-box names every part of the code-list
// library uses. Engine texts: plain ASCII, so GBK and UTF-8 alike.

namespace kdr {

inline constexpr char STR_PRODUCT_NAME[] = "Kdr";
inline constexpr char STR_DLL_VERSION_PREFIX[] = "Kdr DLL, Version ";
inline constexpr char STR_CODELIST[] = "Codelist";
inline constexpr char STR_DEFAULT_LAYER[] = "Default";
inline constexpr char STR_NONE[] = "None";
inline constexpr char STR_EMPTY[] = "";
inline constexpr char STR_PROPERTY_SHEET[] = "Property Sheet";
inline constexpr char STR_WIDTH_30[] = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr char STR_WIDTH_40[] = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
inline constexpr char STR_PRINT_HEADER_FORMAT[] = "/fn\"Arial\" /fz\"10\" /fb1 /fi0 /fu0 /fk0 /fs1/l/f1";
inline constexpr char STR_PRINT_FOOTER_FORMAT[] = "/fn\"Arial\" /fz\"8\" /fb0 /fi0 /fu0 /fk0 /fs2/r/f2";
inline constexpr char STR_DB_VENDB[] = "Corvex Vendb";
inline constexpr char STR_DB_OFFICE[] = "Corvex Office-DB";
inline constexpr char EXT_CODELIST[] = "crf";
inline constexpr char EXT_IVRA[] = "ivr";
inline constexpr char EXT_OLD_CODELIST[] = "cde";
inline constexpr char EXT_CONTROL_DB[] = "ref";
inline constexpr char STR_INVALID_NAME_CHARS[] = "?*;\\<>/|";
inline constexpr char STR_TAB[] = "\t";
inline constexpr char STR_VALUE_SEPARATOR[] = "\x01";
inline constexpr char STR_POINT[] = ".";
inline constexpr char STR_SPACE[] = " ";
inline constexpr char STR_ELLIPSIS[] = "...";
inline constexpr char STR_UNDERSCORE[] = "_";
inline constexpr char KEY_CHANGE_VALUE_REGION_WARNING[] = "KDR_ChangeValueRegionWarning";
inline constexpr char KEY_CHANGE_VALUE_TYPE_WARNING[] = "KDR_ChangeValueTypeWarning";
inline constexpr char KEY_DELETE_SHORT_CUT_WARNING[] = "KDR_DeleteShortCutWarning";

// The string module of the library (platform/strings).
inline constexpr char KDR_MODULE[] = "Kdr003";

// Bytes (code page 936) of the fields the code-list database stores: a longer text would
// be cut there, so the model refuses it.
inline constexpr unsigned kStoredNameBytes = 30;
inline constexpr unsigned kStoredCodeBytes = 8;
inline constexpr unsigned kStoredValueBytes = 254;

}  // namespace kdr
