/*
 * Tests measuring, copying and walking dialog templates held in raw memory, in both the classic
 * and the extended layout. Compiled fixtures supply real data with known items, and TemplateBytes
 * builds small blocks for single rules and for broken input. Each block is passed to
 * CNvxDlgTemplate as a pointer with a byte length, and nothing may be read beyond that length. A
 * valid template gives its size rounded up to four bytes; a damaged one gives size 0 and no copy.
 */
#include "Nvx/Dll/dialogs/NvxDlgTemplate.h"

#include "DialogFixtureModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the module's own bytes, not a copy, and throws for an unknown id.
const Bytes& fixture(unsigned id) { return nvxtest::dialogFixture(id); }

// Only reinterprets the memory, so the bytes must outlive the pointer and must not be resized
// while it is in use.
const DLGTEMPLATE* asTemplate(const Bytes& bytes) { return reinterpret_cast<const DLGTEMPLATE*>(bytes.data()); }

// Copies the value out byte by byte, because a field may lie at an address that does not suit its
// type.
template <typename T>
T readAt(const void* item, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const std::uint8_t*>(item) + offset, sizeof value);
  return value;
}

struct ItemPlace {
  unsigned id;
  short x, y;
};

// The extended item starts with a help id and has a 32-bit control id at offset 20; the classic
// one has a 16-bit id at 16. Reading with the wrong flag gives values from other fields.
unsigned idOf(const DLGITEMTEMPLATE* item, bool extended) {
  return extended ? readAt<DWORD>(item, 20) : readAt<WORD>(item, 16);
}
// The extra help id moves the coordinates by four bytes: 8 and 10 become 12 and 14.
short xOf(const DLGITEMTEMPLATE* item, bool extended) { return readAt<short>(item, extended ? 12 : 8); }
short yOf(const DLGITEMTEMPLATE* item, bool extended) { return readAt<short>(item, extended ? 14 : 10); }

// Rounds up to a multiple of four: 53 becomes 56, and 56 stays 56.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// items is in template order, since the walk is compared with it one by one.
struct FixtureCase {
  unsigned dialogId;
  bool extended;
  std::vector<ItemPlace> items;
};

// Covers both layouts, each with and without items. The cases with creation data join only when
// their resource file is built in.
std::vector<FixtureCase> fixtureCases() {
  std::vector<FixtureCase> cases = {
      {300, false, {{1000, 7, 9}, {1001, 40, 7}, {1002, 7, 30}, {1, 129, 74}}},
      {301, true, {{1010, 7, 7}, {1011, 7, 22}, {1012, 81, 7}}},
      {302, false, {}},
      {303, true, {}},
  };
#ifdef NVX_FIXTURES_MENU_DATA
  cases.push_back({310, true, {{1020, 7, 7}, {1021, 7, 27}}});
  cases.push_back({311, false, {{1030, 7, 7}, {1031, 7, 27}}});
#endif
  return cases;
}

TEST(DlgTemplate, CompiledTemplatesMeasureAndWalkAsWindresWroteThem) {
  for (const FixtureCase& c : fixtureCases()) {
    SCOPED_TRACE(c.dialogId);
    const Bytes& bytes = fixture(c.dialogId);
    const DLGTEMPLATE* t = asTemplate(bytes);
    const auto length = static_cast<DWORD>(bytes.size());
    EXPECT_EQ(c.extended, CNvxDlgTemplate::IsDialogEx(t, length) != FALSE);
    EXPECT_EQ(c.items.size(), CNvxDlgTemplate::GetTemplateItemCount(t, length));
    // windres ends the data after the last item; the size runs to the next 4-byte boundary.
    EXPECT_EQ(align4(bytes.size()), CNvxDlgTemplate::GetTemplateSize(t, length));
    // For a template without items this must already be null: the loop below is then skipped and
    // the check after it tests this result.
    const DLGITEMTEMPLATE* item = CNvxDlgTemplate::FindFirstDlgItem(t, length, c.extended);
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      ASSERT_NE(nullptr, item) << "item " << i;
      EXPECT_EQ(c.items[i].id, idOf(item, c.extended)) << "item " << i;
      EXPECT_EQ(c.items[i].x, xOf(item, c.extended)) << "item " << i;
      EXPECT_EQ(c.items[i].y, yOf(item, c.extended)) << "item " << i;
      // The offset is taken from the start of the template, because items are aligned relative to
      // it and not to the address in memory.
      EXPECT_EQ(0u, (reinterpret_cast<const std::uint8_t*>(item) - bytes.data()) % 4);
      item = CNvxDlgTemplate::FindNextDlgItem(t, length, item, c.extended);
    }
    EXPECT_EQ(nullptr, item) << "nothing lies after the last item";
  }
}

TEST(DlgTemplate, CopiesAreByteIdenticalAndReplaceEachOther) {
  for (const FixtureCase& c : fixtureCases()) {
    SCOPED_TRACE(c.dialogId);
    const Bytes& bytes = fixture(c.dialogId);
    CNvxDlgTemplate copier(asTemplate(bytes), static_cast<DWORD>(bytes.size()));
    const DLGTEMPLATE* first = copier.CopyTemplate();
    ASSERT_NE(nullptr, first);
    // From here on first must not be used; only second belongs to the copier's current copy.
    const DLGTEMPLATE* second = copier.CopyTemplate();  // frees the first (ASan would see its use)
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(align4(bytes.size()), copier.GetCopySize());
    EXPECT_EQ(0, std::memcmp(second, bytes.data(), bytes.size()));
    // The copy can be up to three bytes longer than the source. These bytes have no source and
    // must be zero, not leftover memory.
    for (std::size_t i = bytes.size(); i < copier.GetCopySize(); ++i)
      EXPECT_EQ(0, reinterpret_cast<const std::uint8_t*>(second)[i]) << "padding byte " << i;
    // The copy is itself a valid template and has the same size as the source when measured again.
    EXPECT_EQ(align4(bytes.size()), CNvxDlgTemplate::GetTemplateSize(second, copier.GetCopySize()));
    // Dropping the template also drops the copy, so second is no longer valid either.
    copier.SetTemplate(nullptr, 0);
    EXPECT_EQ(0u, copier.GetCopySize());
    EXPECT_EQ(nullptr, copier.CopyTemplate());
  }
}

// Every template cut short anywhere before its end is refused, read from a block of exactly
// that many bytes so that a read past it stops the test under AddressSanitizer.
TEST(DlgTemplate, EveryTruncationIsRefused) {
  for (const FixtureCase& c : fixtureCases()) {
    SCOPED_TRACE(c.dialogId);
    const Bytes& bytes = fixture(c.dialogId);
    // Starts at 0 and stops one byte short of the full length, so the complete template is not
    // among the cases.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // For n of 0 one byte is allocated, but the length passed on is still 0.
      std::unique_ptr<std::uint8_t[]> cut(new std::uint8_t[n == 0 ? 1 : n]);
      std::memcpy(cut.get(), bytes.data(), n);
      const auto* t = reinterpret_cast<const DLGTEMPLATE*>(cut.get());
      const auto length = static_cast<DWORD>(n);
      EXPECT_EQ(0u, CNvxDlgTemplate::GetTemplateSize(t, length)) << "cut at " << n;
      CNvxDlgTemplate copier(t, length);
      EXPECT_EQ(nullptr, copier.CopyTemplate()) << "cut at " << n;
      // Walking what is there stops inside the block.
      const DLGITEMTEMPLATE* item = CNvxDlgTemplate::FindFirstDlgItem(t, length, c.extended);
      // The fixtures have at most four items. The limit of 100 turns a walk that never ends into a
      // failed check instead of a hang.
      for (int guard = 0; item && guard < 100; ++guard)
        item = CNvxDlgTemplate::FindNextDlgItem(t, length, item, c.extended);
      EXPECT_EQ(nullptr, item) << "cut at " << n;
    }
  }
}

// Small hand-made templates for the rules of the walk.
class TemplateBytes {
 public:
  // Stores the low byte first, as templates do: 0x1234 becomes 34 12.
  TemplateBytes& word(WORD w) {
    bytes_.push_back(static_cast<std::uint8_t>(w & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(w >> 8));
    return *this;
  }
  // The low word comes first, which together with word() gives a little-endian 32-bit value.
  TemplateBytes& dword(DWORD d) { return word(static_cast<WORD>(d & 0xFFFF)).word(static_cast<WORD>(d >> 16)); }
  // Writes one 16-bit unit per character and a closing zero, so "T" takes four bytes. The cast
  // keeps characters above 0x7F from being sign-extended.
  TemplateBytes& text(const char* s) {
    for (; *s; ++s) word(static_cast<unsigned char>(*s));
    return word(0);
  }
  // The word 0xFFFF announces a number in place of a name; the two together take four bytes.
  TemplateBytes& ordinal(WORD value) { return word(0xFFFF).word(value); }
  TemplateBytes& bytes(std::size_t n, std::uint8_t value) {
    bytes_.insert(bytes_.end(), n, value);
    return *this;
  }
  // Pads with zeros to the next multiple of four, counted from the start of the block. Call it
  // before each item, as items must begin on such a boundary.
  TemplateBytes& align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
    return *this;
  }
  std::size_t size() const { return bytes_.size(); }
  const Bytes& get() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Classic header: style, extended style, count, x, y, cx, cy.
TemplateBytes classicHeader(DWORD style, WORD count) {
  TemplateBytes t;
  t.dword(style).dword(0).word(count).word(0).word(0).word(100).word(50);
  return t;
}
// Classic item: style, extended style, x, y, cx, cy, id.
void classicItem(TemplateBytes& t, WORD id, WORD dataCount, std::size_t dataBytes) {
  t.dword(0x50000000).dword(0).word(1).word(2).word(3).word(4).word(id);
  t.ordinal(0x80).text("x").word(dataCount).bytes(dataBytes, 0xAB);
}

TEST(DlgTemplate, ClassicCreationDataCountsItsOwnWord) {
  TemplateBytes t = classicHeader(0, 2);
  t.word(0).word(0).word(0).align();  // no menu, class or title
  const std::size_t first = t.size();
  // The first item starts at 24 (18 for the header, 6 for three empty names) and ends at 24 + 28 +
  // 3 = 55, so the next one must be found at 56. A walk that took the count of 5 as pure data
  // would go wrong here.
  classicItem(t, 10, 3 + 2, 3);  // three bytes of data: the count says five
  const std::size_t end = t.size();
  t.align();
  classicItem(t, 11, 0, 0);
  const Bytes& bytes = t.get();
  const DLGTEMPLATE* tp = asTemplate(bytes);
  const auto length = static_cast<DWORD>(bytes.size());
  const DLGITEMTEMPLATE* item = CNvxDlgTemplate::FindFirstDlgItem(tp, length, FALSE);
  ASSERT_EQ(bytes.data() + first, reinterpret_cast<const std::uint8_t*>(item));
  const DLGITEMTEMPLATE* next = CNvxDlgTemplate::FindNextDlgItem(tp, length, item, FALSE);
  ASSERT_EQ(bytes.data() + align4(end), reinterpret_cast<const std::uint8_t*>(next));
  EXPECT_EQ(11u, idOf(next, false));
  EXPECT_EQ(align4(bytes.size()), CNvxDlgTemplate::GetTemplateSize(tp, length));

  // A classic count of 1 cannot include its own word.
  TemplateBytes bad = classicHeader(0, 1);
  bad.word(0).word(0).word(0).align();
  // Four bytes do follow, so the refusal is due to the count alone and not to missing data.
  classicItem(bad, 10, 1, 4);
  EXPECT_EQ(0u, CNvxDlgTemplate::GetTemplateSize(asTemplate(bad.get()), static_cast<DWORD>(bad.size())));
}

TEST(DlgTemplate, HeaderNamesAndFontBlocksAreMeasured) {
  // Extended, ordinal menu and class: four bytes each; an empty title; no font.
  TemplateBytes ex;
  // The leading 1 and 0xFFFF mark the extended layout. The fixed part is 26 bytes long, and the
  // style has no DS_SETFONT, so no font block is expected.
  ex.word(1).word(0xFFFF).dword(0).dword(0).dword(0x80000000).word(0).word(0).word(0).word(100).word(50);
  ex.ordinal(5).ordinal(9).word(0);
  EXPECT_EQ(26u + 4 + 4 + 2, ex.size());
  EXPECT_EQ(align4(ex.size()), CNvxDlgTemplate::GetTemplateSize(asTemplate(ex.get()), static_cast<DWORD>(ex.size())));

  // Classic with no items and a font block: header, names, point size and face, rounded.
  TemplateBytes classic = classicHeader(DS_SETFONT, 0);
  // The face name has 12 characters and a closing zero, 26 bytes in all. The total is 54, which
  // rounds up to 56.
  classic.word(0).word(0).text("T").word(8).text("MS Shell Dlg");
  EXPECT_EQ(18u + 2 + 2 + 4 + 2 + 26, classic.size());
  EXPECT_EQ(align4(classic.size()),
            CNvxDlgTemplate::GetTemplateSize(asTemplate(classic.get()), static_cast<DWORD>(classic.size())));
}

TEST(DlgTemplate, HostileTemplatesAreRefused) {
  // A count far beyond the items there are.
  TemplateBytes many = classicHeader(0, 0xFFFF);
  many.word(0).word(0).word(0).align();
  // The header promises 65535 items but just one follows.
  classicItem(many, 1, 0, 0);
  // A face name without its terminating word.
  TemplateBytes face = classicHeader(DS_SETFONT, 0);
  face.word(0).word(0).word(0).word(8).word('A').word('B');
  // Creation data that claims more bytes than follow.
  TemplateBytes data = classicHeader(0, 1);
  data.word(0).word(0).word(0).align();
  // The item claims 32767 bytes and has four, so following the claim would lead far outside the
  // block.
  classicItem(data, 1, 0x7FFF, 4);
  // Size and copy are both checked, since a caller may ask for a copy without measuring first.
  for (const TemplateBytes* t : {&many, &face, &data}) {
    const auto length = static_cast<DWORD>(t->size());
    EXPECT_EQ(0u, CNvxDlgTemplate::GetTemplateSize(asTemplate(t->get()), length));
    CNvxDlgTemplate copier(asTemplate(t->get()), length);
    EXPECT_EQ(nullptr, copier.CopyTemplate());
  }
  // A null template counts as empty whatever length comes with it.
  EXPECT_EQ(0u, CNvxDlgTemplate::GetTemplateSize(nullptr, 100));
  EXPECT_EQ(0, CNvxDlgTemplate::GetTemplateItemCount(nullptr, 100));
  // An item pointer from another block is not walked.
  const Bytes& bytes = fixture(300);
  // This is a valid item, but in the memory of template 301. Used with template 300 it must give
  // null, because the walk has to check that the item lies inside the block it was given.
  const DLGITEMTEMPLATE* foreign = CNvxDlgTemplate::FindFirstDlgItem(asTemplate(fixture(301)), 
      static_cast<DWORD>(fixture(301).size()), TRUE);
  EXPECT_EQ(nullptr, CNvxDlgTemplate::FindNextDlgItem(asTemplate(bytes), static_cast<DWORD>(bytes.size()), foreign, FALSE));
}

}  // namespace
