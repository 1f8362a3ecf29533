/*
 * Keeps the list of produced files in memory and turns it into a little-endian byte image and
 * back. Names are compared only in AddFileData, which picks an index and leaves the write to
 * put_FileData; put_FileData and Load themselves accept duplicate names. Save gets no buffer
 * length, so the caller must provide GetSize bytes first, while Load checks each entry against the
 * length it is given.
 */
#include "Components/Brevin/raw/ConvertedFiles.h"

#include "Components/Basics/LittleEndian.h"
#include "platform/text/Gbk.h"

#include <cstring>
#include <vector>

namespace le = basics::le;

namespace {

constexpr std::uint32_t kEntryFixedBytes = 21;  // five 32-bit fields and the name's terminator

}  // namespace

HRESULT CConvertedFiles::get_Count(std::int32_t* count) {
  if (!count) return E_POINTER;
  *count = static_cast<std::int32_t>(entries_.size());
  return S_OK;
}

HRESULT CConvertedFiles::get_FileData(std::int32_t index, CString& name, FileTypeFlag* type, std::uint32_t* c1,
                                      std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4) {
  if (index < 0 || index >= static_cast<std::int32_t>(entries_.size())) return E_INVALIDARG;
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  name = entry.name;
  if (type) *type = entry.type;
  if (c1) *c1 = entry.counter1;
  if (c2) *c2 = entry.counter2;
  if (c3) *c3 = entry.counter3;
  if (c4) *c4 = entry.counter4;
  return S_OK;
}

HRESULT CConvertedFiles::put_FileData(std::int32_t index, const CString& name, FileTypeFlag type, std::uint32_t c1,
                                      std::uint32_t c2, std::uint32_t c3, std::uint32_t c4) {
  Entry entry{type, c1, c2, c3, c4, name};
  if (index >= 0 && index < static_cast<std::int32_t>(entries_.size())) {
    entries_[static_cast<std::size_t>(index)] = std::move(entry);
  } else {
    // The index asked for is not kept: with 3 entries, index 7 or -1 stores the new one at index
    // 3.
    entries_.push_back(std::move(entry));
  }
  return S_OK;
}

HRESULT CConvertedFiles::AddFileData(const CString& name, FileTypeFlag type, std::uint32_t c1, std::uint32_t c2,
                                     std::uint32_t c3, std::uint32_t c4) {
  // One past the last entry, which put_FileData takes as an append when no name matches.
  std::int32_t index = static_cast<std::int32_t>(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (platform::text::equalsNoCase(entries_[i].name, name)) {
      index = static_cast<std::int32_t>(i);
      break;
    }
  }
  // Through the interface, so that a derived list sees the same call as from outside.
  return static_cast<IConvertedFiles*>(this)->put_FileData(index, name, type, c1, c2, c3, c4);
}

HRESULT CConvertedFiles::RemoveAll() {
  entries_.clear();
  return S_OK;
}

HRESULT CConvertedFiles::Assign(IConvertedFiles* other) {
  if (!other) return E_POINTER;
  // Must come before RemoveAll, which would otherwise empty the very list being copied.
  if (other == this) return S_OK;
  RemoveAll();
  std::int32_t count = 0;
  other->get_Count(&count);
  for (std::int32_t index = 0; index < count; ++index) {
    CString name;
    FileTypeFlag type{};
    std::uint32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    // A skipped entry leaves no gap: later indexes then lie outside this list, so put_FileData
    // appends them.
    if (other->get_FileData(index, name, &type, &c1, &c2, &c3, &c4) != S_OK) continue;
    put_FileData(index, name, type, c1, c2, c3, c4);
  }
  return S_OK;
}

int CConvertedFiles::Save(unsigned char* buffer) const {
  if (!buffer) return 0;
  le::putU32(buffer, static_cast<std::uint32_t>(entries_.size()));
  unsigned char* at = buffer + 4;
  for (const Entry& entry : entries_) {
    le::putU32(at, entry.type);
    le::putU32(at + 4, entry.counter1);
    le::putU32(at + 8, entry.counter2);
    le::putU32(at + 12, entry.counter3);
    le::putU32(at + 16, entry.counter4);
    // The terminator is copied too, as Load finds the end of the name by it. The name "a.o" makes
    // an entry of 20 + 3 + 1 = 24 bytes.
    std::memcpy(at + 20, entry.name.c_str(), entry.name.size() + 1);
    at += kEntryFixedBytes + entry.name.size();
  }
  return 1;
}

int CConvertedFiles::Load(const unsigned char* buffer, std::size_t length, std::size_t* consumed) {
  if (!buffer || length < 4) return 0;
  const std::uint32_t count = le::getU32(buffer);
  // An entry takes at least 21 bytes, so a count too large for the buffer is refused before memory
  // is reserved for it. With a length of 46, at most (46 - 4) / 21 = 2 entries pass.
  if (count > (length - 4) / kEntryFixedBytes) return 0;
  std::vector<Entry> loaded;
  loaded.reserve(count);
  std::size_t at = 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (length - at < kEntryFixedBytes) return 0;
    const unsigned char* entry = buffer + at;
    const auto* name = reinterpret_cast<const char*>(entry + 20);
    // The search stops at the end of the buffer. The check above leaves at least one byte to
    // search, and a found terminator keeps the next offset within length, so length - at cannot
    // wrap.
    const void* end = std::memchr(name, 0, length - at - 20);
    if (!end) return 0;
    const std::size_t nameLength = static_cast<const char*>(end) - name;
    loaded.push_back(Entry{static_cast<FileTypeFlag>(le::getU32(entry)), le::getU32(entry + 4), le::getU32(entry + 8),
                           le::getU32(entry + 12), le::getU32(entry + 16), CString(name, nameLength)});
    at += kEntryFixedBytes + nameLength;
  }
  // Reached only when the whole form was read, which is what leaves the list unchanged on failure.
  for (Entry& entry : loaded) entries_.push_back(std::move(entry));
  if (consumed) *consumed = at;
  return 1;
}

std::uint32_t CConvertedFiles::GetSize() const {
  std::uint32_t size = 4;
  for (const Entry& entry : entries_) size += kEntryFixedBytes + static_cast<std::uint32_t>(entry.name.size());
  return size;
}
