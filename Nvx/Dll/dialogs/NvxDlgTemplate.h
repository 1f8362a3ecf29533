#pragma once
// CNvxDlgTemplate: reads in-memory dialog templates (the classic DLGTEMPLATE form and the
// extended DLGTEMPLATEEX form, signature 0xFFFF) and makes private, writable copies of
// them. Every walk is bounded by the template's length in bytes: a header, name, font
// block, item or creation data that runs past it refuses the template (null or 0), so a
// damaged or caller-supplied template is never read beyond its end. Only the padding to
// the 4-byte boundary after the last item may lie beyond the length; a copy fills it with
// zeros.

#include "Nvx/Dll/NvxResource.h"
#include "maker/qv32220/Qv32Memory.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 2)
// The classic header (18 bytes) and item (18 bytes).
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
// The extended header (26 bytes) and item (24 bytes).
struct DLGTEMPLATEEX_HEADER {
  WORD dlgVer;
  WORD signature;
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  WORD cDlgItems;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATEEX_HEADER {
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  short x;
  short y;
  short cx;
  short cy;
  DWORD id;
};
#pragma pack(pop)

inline constexpr DWORD DS_SETFONT = 0x40;

// A menu, class or title field of a template: an ordinal or a UTF-16 text.
struct NVX_DLG_NAME {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;
};

// One control of a template, read out (both forms alike; a classic item has no help id).
struct NVX_DLG_ITEM {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  NVX_DLG_NAME windowClass;
  NVX_DLG_NAME title;
  std::vector<std::uint8_t> creationData;
};

// A whole template, read out.
struct NVX_DLG_LAYOUT {
  bool extended = false;
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NVX_DLG_NAME menu;
  NVX_DLG_NAME windowClass;
  NVX_DLG_NAME title;
  bool hasFont = false;
  WORD pointSize = 0;
  WORD weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t charSet = 0;
  std::u16string face;
  std::vector<NVX_DLG_ITEM> items;
};

class NVX_API CNvxDlgTemplate : public CObject {
  DECLARE_DYNAMIC(CNvxDlgTemplate)

 public:
  explicit CNvxDlgTemplate(const DLGTEMPLATE* dialogTemplate = nullptr, DWORD length = 0);
  ~CNvxDlgTemplate() override;
  CNvxDlgTemplate(const CNvxDlgTemplate&) = delete;
  CNvxDlgTemplate& operator=(const CNvxDlgTemplate&) = delete;

  // Stores the template (not owned) and frees the current copy.
  void SetTemplate(const DLGTEMPLATE* dialogTemplate, DWORD length);
  // A fresh copy of the whole template, owned by this object and valid until the next
  // CopyTemplate, SetTemplate or the destructor; null without template, for a template
  // that runs past its length, or when no memory could be had. The earlier copy is freed.
  DLGTEMPLATE* CopyTemplate();
  // The size in bytes of the current copy, 0 without one.
  DWORD GetCopySize() const { return m_nCopySize; }

  // TRUE when the second word (the extended signature) is 0xFFFF; FALSE when the template
  // is shorter than two words.
  static BOOL IsDialogEx(const DLGTEMPLATE* dialogTemplate, DWORD length);
  // cDlgItems of the extended header, cdit of the classic one; 0 for a header cut short.
  static WORD GetTemplateItemCount(const DLGTEMPLATE* dialogTemplate, DWORD length);
  // The first item; null when the header, menu, class, title or font block runs past the
  // length, or when the item's own header would.
  static const DLGITEMTEMPLATE* FindFirstDlgItem(const DLGTEMPLATE* dialogTemplate, DWORD length, BOOL extended);
  // The item after item (an item of that template); null when item or its class, title or
  // creation data runs past the length, or when the next item's header would.
  static const DLGITEMTEMPLATE* FindNextDlgItem(const DLGTEMPLATE* dialogTemplate, DWORD length,
                                                const DLGITEMTEMPLATE* item, BOOL extended);
  // The size of the whole template up to the 4-byte boundary after its last item (as many
  // items as the header counts); 0 for null or a template that runs past its length.
  static DWORD GetTemplateSize(const DLGTEMPLATE* dialogTemplate, DWORD length);
  // Reads header, names, font and every item into layout; FALSE (layout emptied) for a
  // template that GetTemplateSize refuses.
  static BOOL ReadTemplate(const DLGTEMPLATE* dialogTemplate, DWORD length, NVX_DLG_LAYOUT& layout);

 private:
  void FreeCopy();

  const DLGTEMPLATE* m_pTemplate = nullptr;
  DWORD m_nLength = 0;
  CQv32Memory m_memory;
  DWORD m_nCopySize = 0;
};
