/*
 * Walks dialog templates as raw bytes, since names, fonts and creation data make the item
 * positions variable. The helpers work on a Blob and an offset: skipNameOrOrdinal steps over a
 * name, firstItemOffset and itemEnd build on it, and templateSize chains them over the counted
 * items. The static methods expose these walks for a given pointer and length. ReadTemplate proves
 * the whole size before it decodes anything, and CopyTemplate uses the same size for the copy that
 * the object keeps beside its borrowed pointer.
 */
#include "Nvx/Dll/dialogs/NvxDlgTemplate.h"

#include <cstring>
#include <optional>

IMPLEMENT_DYNAMIC(CNvxDlgTemplate, CObject)

namespace {

constexpr std::size_t kClassicHeader = 18;
constexpr std::size_t kExtendedHeader = 26;
constexpr std::size_t kClassicItem = 18;
constexpr std::size_t kExtendedItem = 24;
constexpr WORD kOrdinalMark = 0xFFFF;

// One template as bytes with its length; every read checks the length first.
struct Blob {
  const std::uint8_t* bytes;
  std::size_t length;

  // The subtraction form cannot wrap for large values. With length 20 and offset 18, a count of 4
  // is compared with the 2 bytes left and fails.
  bool has(std::size_t offset, std::size_t count) const { return offset <= length && count <= length - offset; }
  // The copy allows reads at addresses that are not aligned for the type. The caller must have
  // checked the range with has.
  WORD word(std::size_t offset) const {
    WORD value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  }
  DWORD dword(std::size_t offset) const {
    DWORD value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  }
};

Blob blobOf(const void* start, DWORD length) { return {static_cast<const std::uint8_t*>(start), length}; }

// Rounds up to a multiple of 4: 18 becomes 20, and 20 stays 20.
std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Moves offset past an ordinal (0xFFFF and a word) or a zero-terminated string of words.
bool skipNameOrOrdinal(const Blob& blob, std::size_t& offset) {
  if (!blob.has(offset, 2)) return false;
  if (blob.word(offset) == kOrdinalMark) {
    if (!blob.has(offset, 4)) return false;
    offset += 4;
    return true;
  }
  // The terminator is stepped over too, so a two-letter text moves offset by 6 and an empty one by
  // 2. On failure offset may already have moved, so callers give up the walk then.
  for (;;) {
    if (!blob.has(offset, 2)) return false;
    const WORD c = blob.word(offset);
    offset += 2;
    if (c == 0) return true;
  }
}

// In a classic template the second word is the high half of the style, so the value 0xFFFF there
// is what tells the forms apart.
bool extendedOf(const Blob& blob) { return blob.has(0, 4) && blob.word(2) == kOrdinalMark; }

// The offset of the first item (the 4-byte boundary after the header's names and font).
std::optional<std::size_t> firstItemOffset(const Blob& blob, bool extended) {
  const std::size_t header = extended ? kExtendedHeader : kClassicHeader;
  if (!blob.has(0, header)) return std::nullopt;
  // The extended style follows version, signature, help id and extended style, 12 bytes in; the
  // classic header begins with it.
  const DWORD style = blob.dword(extended ? 12 : 0);
  std::size_t offset = header;
  for (int name = 0; name < 3; ++name)  // menu, window class, title
    if (!skipNameOrOrdinal(blob, offset)) return std::nullopt;
  if (style & DS_SETFONT) {
    // The extended font block has point size, weight, and one byte each for italic and character
    // set; the classic one has the point size alone. The face name follows in both.
    const std::size_t fontFields = extended ? 6 : 2;
    if (!blob.has(offset, fontFields)) return std::nullopt;
    offset += fontFields;
    if (!skipNameOrOrdinal(blob, offset)) return std::nullopt;
  }
  // Rounding may carry the result up to 3 bytes past the length, so a caller must check the range
  // again before reading an item there.
  return align4(offset);
}

// The end of the item at offset (after its creation data), not yet aligned.
std::optional<std::size_t> itemEnd(const Blob& blob, std::size_t offset, bool extended) {
  std::size_t at = offset + (extended ? kExtendedItem : kClassicItem);
  if (!blob.has(offset, at - offset)) return std::nullopt;
  if (!skipNameOrOrdinal(blob, at) || !skipNameOrOrdinal(blob, at)) return std::nullopt;  // class, title
  if (!blob.has(at, 2)) return std::nullopt;
  std::size_t data = blob.word(at);
  at += 2;
  // A classic count of 6 therefore means 4 bytes of data, and 0 means none. An extended count
  // covers the data alone and is used as it stands.
  if (!extended && data != 0) {
    // A classic count includes its own word.
    if (data < 2) return std::nullopt;
    data -= 2;
  }
  if (!blob.has(at, data)) return std::nullopt;
  return at + data;
}

std::optional<std::size_t> templateSize(const Blob& blob) {
  if (!blob.bytes) return std::nullopt;
  const bool extended = extendedOf(blob);
  std::optional<std::size_t> offset = firstItemOffset(blob, extended);
  if (!offset) return std::nullopt;
  // firstItemOffset has already checked the full header, so the count can be read without another
  // test.
  const WORD count = blob.word(extended ? 16 : 8);
  for (WORD i = 0; i < count; ++i) {
    const std::optional<std::size_t> end = itemEnd(blob, *offset, extended);
    if (!end) return std::nullopt;
    // A classic template without font and with three empty names has its first item at 24. With an
    // ordinal class, an empty title and no data, that item ends at 24 + 18 + 4 + 2 + 2 = 50, and
    // the size becomes 52.
    offset = align4(*end);
  }
  return offset;
}

// Reads the name or ordinal at offset (checked by skipNameOrOrdinal before).
NVX_DLG_NAME nameAt(const Blob& blob, std::size_t offset) {
  NVX_DLG_NAME name;
  if (blob.word(offset) == kOrdinalMark) {
    name.isOrdinal = true;
    name.ordinal = blob.word(offset + 2);
    return name;
  }
  // The loop has no length check of its own; it relies on skipNameOrOrdinal having found the
  // terminating zero.
  for (WORD c; (c = blob.word(offset)) != 0; offset += 2) name.text.push_back(static_cast<char16_t>(c));
  return name;
}

bool readName(const Blob& blob, std::size_t& offset, NVX_DLG_NAME& name) {
  // The start is kept because the check moves offset past the name, and nameAt may read only after
  // that check.
  const std::size_t start = offset;
  if (!skipNameOrOrdinal(blob, offset)) return false;
  name = nameAt(blob, start);
  return true;
}

bool readHeader(const Blob& blob, NVX_DLG_LAYOUT& layout, std::size_t& offset) {
  layout.extended = extendedOf(blob);
  const bool ex = layout.extended;
  if (!blob.has(0, ex ? kExtendedHeader : kClassicHeader)) return false;
  if (ex) layout.helpId = blob.dword(4);
  layout.exStyle = blob.dword(ex ? 8 : 4);
  layout.style = blob.dword(ex ? 12 : 0);
  const std::size_t at = ex ? 18 : 10;
  // Positions and sizes are signed, so the word 0xFFFF becomes -1.
  layout.x = static_cast<short>(blob.word(at));
  layout.y = static_cast<short>(blob.word(at + 2));
  layout.cx = static_cast<short>(blob.word(at + 4));
  layout.cy = static_cast<short>(blob.word(at + 6));
  offset = ex ? kExtendedHeader : kClassicHeader;
  if (!readName(blob, offset, layout.menu) || !readName(blob, offset, layout.windowClass) ||
      !readName(blob, offset, layout.title))
    return false;
  if (layout.style & DS_SETFONT) {
    if (!blob.has(offset, ex ? 6 : 2)) return false;
    layout.hasFont = true;
    layout.pointSize = blob.word(offset);
    if (ex) {
      layout.weight = blob.word(offset + 2);
      layout.italic = blob.bytes[offset + 4];
      layout.charSet = blob.bytes[offset + 5];
    }
    offset += ex ? 6 : 2;
    NVX_DLG_NAME face;
    if (!readName(blob, offset, face)) return false;
    // A face given as an ordinal has no text and leaves this empty.
    layout.face = face.text;
  }
  // This must end at the same place as firstItemOffset, since ReadTemplate reads the first item
  // from here.
  offset = align4(offset);
  return true;
}

bool readItem(const Blob& blob, std::size_t offset, bool ex, NVX_DLG_ITEM& item) {
  // itemEnd checks the fixed part, both names and the creation data, so the reads below need no
  // further tests and the results of readName can be ignored.
  const std::optional<std::size_t> end = itemEnd(blob, offset, ex);
  if (!end) return false;
  if (ex) {
    item.helpId = blob.dword(offset);
    item.exStyle = blob.dword(offset + 4);
    item.style = blob.dword(offset + 8);
    // The id is a full DWORD in the extended form but a single word in the classic one.
    item.id = blob.dword(offset + 20);
  } else {
    item.style = blob.dword(offset);
    item.exStyle = blob.dword(offset + 4);
    item.id = blob.word(offset + 16);
  }
  const std::size_t place = offset + (ex ? 12 : 8);
  item.x = static_cast<short>(blob.word(place));
  item.y = static_cast<short>(blob.word(place + 2));
  item.cx = static_cast<short>(blob.word(place + 4));
  item.cy = static_cast<short>(blob.word(place + 6));
  std::size_t at = offset + (ex ? kExtendedItem : kClassicItem);
  readName(blob, at, item.windowClass);
  readName(blob, at, item.title);
  // After both names, at stands on the count word, so the data begins 2 bytes later. Without data
  // the two ends meet and the vector stays empty.
  const std::size_t dataStart = at + 2;
  item.creationData.assign(blob.bytes + dataStart, blob.bytes + *end);
  return true;
}

}  // namespace

// Only the pointer is kept, so the caller's template must stay alive for as long as CopyTemplate
// may be called.
CNvxDlgTemplate::CNvxDlgTemplate(const DLGTEMPLATE* dialogTemplate, DWORD length)
    : m_pTemplate(dialogTemplate), m_nLength(length) {}

CNvxDlgTemplate::~CNvxDlgTemplate() {
  m_pTemplate = nullptr;
  FreeCopy();
}

void CNvxDlgTemplate::SetTemplate(const DLGTEMPLATE* dialogTemplate, DWORD length) {
  m_pTemplate = dialogTemplate;
  m_nLength = length;
  FreeCopy();
}

void CNvxDlgTemplate::FreeCopy() {
  m_memory.Close();
  m_nCopySize = 0;
}

DLGTEMPLATE* CNvxDlgTemplate::CopyTemplate() {
  if (!m_pTemplate) return nullptr;
  // The old copy goes before the size check, so a failure further down leaves no copy and a
  // GetCopySize of 0.
  FreeCopy();
  // The size may exceed m_nLength by the final padding: with length 50 and size 52, 50 bytes are
  // copied from the source.
  const DWORD size = GetTemplateSize(m_pTemplate, m_nLength);
  if (size == 0) return nullptr;
  void* block = m_memory.Open(size, 1, nullptr, nullptr, 0);
  if (!block) return nullptr;
  // The block is zeroed: padding after the last item that lies beyond the length stays 0.
  std::memcpy(block, m_pTemplate, size < m_nLength ? size : m_nLength);
  m_nCopySize = size;
  return static_cast<DLGTEMPLATE*>(block);
}

BOOL CNvxDlgTemplate::IsDialogEx(const DLGTEMPLATE* dialogTemplate, DWORD length) {
  return dialogTemplate && extendedOf(blobOf(dialogTemplate, length)) ? TRUE : FALSE;
}

WORD CNvxDlgTemplate::GetTemplateItemCount(const DLGTEMPLATE* dialogTemplate, DWORD length) {
  if (!dialogTemplate) return 0;
  const Blob blob = blobOf(dialogTemplate, length);
  const bool extended = extendedOf(blob);
  // The count lies inside the header, but the complete header is required, in line with the other
  // walks.
  if (!blob.has(0, extended ? kExtendedHeader : kClassicHeader)) return 0;
  return blob.word(extended ? 16 : 8);
}

const DLGITEMTEMPLATE* CNvxDlgTemplate::FindFirstDlgItem(const DLGTEMPLATE* dialogTemplate, DWORD length,
                                                         BOOL extended) {
  if (!dialogTemplate) return nullptr;
  const Blob blob = blobOf(dialogTemplate, length);
  // The form is taken from the caller's flag, not from the signature, so extended must agree with
  // IsDialogEx for the same template.
  const std::optional<std::size_t> offset = firstItemOffset(blob, extended != FALSE);
  if (!offset || !blob.has(*offset, extended ? kExtendedItem : kClassicItem)) return nullptr;
  return reinterpret_cast<const DLGITEMTEMPLATE*>(blob.bytes + *offset);
}

const DLGITEMTEMPLATE* CNvxDlgTemplate::FindNextDlgItem(const DLGTEMPLATE* dialogTemplate, DWORD length,
                                                        const DLGITEMTEMPLATE* item, BOOL extended) {
  if (!dialogTemplate || !item) return nullptr;
  const Blob blob = blobOf(dialogTemplate, length);
  const auto* at = reinterpret_cast<const std::uint8_t*>(item);
  // An item of another block is refused rather than walked.
  if (at < blob.bytes || at >= blob.bytes + blob.length) return nullptr;
  // The test above proves only that the pointer lies in the block. It must also be the start of an
  // item, as returned by FindFirstDlgItem or an earlier call here.
  const std::optional<std::size_t> end = itemEnd(blob, static_cast<std::size_t>(at - blob.bytes), extended != FALSE);
  if (!end) return nullptr;
  const std::size_t next = align4(*end);
  // The end is judged by the length, not by the header's item count, so callers should stop after
  // GetTemplateItemCount items; bytes behind the last one could otherwise pass for another item.
  if (!blob.has(next, extended ? kExtendedItem : kClassicItem)) return nullptr;
  return reinterpret_cast<const DLGITEMTEMPLATE*>(blob.bytes + next);
}

DWORD CNvxDlgTemplate::GetTemplateSize(const DLGTEMPLATE* dialogTemplate, DWORD length) {
  if (!dialogTemplate) return 0;
  const std::optional<std::size_t> size = templateSize(blobOf(dialogTemplate, length));
  return size ? static_cast<DWORD>(*size) : 0;
}

BOOL CNvxDlgTemplate::ReadTemplate(const DLGTEMPLATE* dialogTemplate, DWORD length, NVX_DLG_LAYOUT& layout) {
  layout = NVX_DLG_LAYOUT{};
  // The size walk visits all counted items first, so the reserve below cannot be driven by a count
  // that the data does not back.
  if (!dialogTemplate || GetTemplateSize(dialogTemplate, length) == 0) return FALSE;
  const Blob blob = blobOf(dialogTemplate, length);
  std::size_t offset = 0;
  if (!readHeader(blob, layout, offset)) {
    layout = NVX_DLG_LAYOUT{};
    return FALSE;
  }
  const WORD count = blob.word(layout.extended ? 16 : 8);
  layout.items.reserve(count);
  for (WORD i = 0; i < count; ++i) {
    NVX_DLG_ITEM item;
    const std::optional<std::size_t> end = itemEnd(blob, offset, layout.extended);
    if (!end || !readItem(blob, offset, layout.extended, item)) {
      layout = NVX_DLG_LAYOUT{};
      return FALSE;
    }
    layout.items.push_back(std::move(item));
    // The same rounding as in templateSize keeps this walk on the offsets that were already
    // checked.
    offset = align4(*end);
  }
  return TRUE;
}
