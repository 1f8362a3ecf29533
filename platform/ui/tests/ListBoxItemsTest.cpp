// CListBox's items: owner-drawn lists without texts keep what LB_ADDSTRING and LB_INSERTSTRING
// carry as item data (a number or an object) and are searched by it; sorted lists with texts
// add in text order; measuring starts from the font's height.

#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A parent window for the lists: a CWnd attached to a shown QWidget that it owns. The widget is
// made in the initializer list because its handle is needed in the constructor's body.
class Host : public CWnd {
 public:
  Host() : widget_(std::make_unique<QWidget>()) {
    widget_->resize(400, 300);
    SubclassWindow(platform::ui::windowHandle(widget_.get()));
    widget_->show();
  }
  // The body runs before widget_ is destroyed, so the CWnd is detached while its widget still
  // exists.
  ~Host() override { UnsubclassWindow(); }

 private:
  std::unique_ptr<QWidget> widget_;
};

struct Station {
  int number;
};

// None of these styles has LBS_HASSTRINGS, so the LPARAM of each message is kept and compared as a
// plain value. Were it read as a text, the 7 would be followed as a pointer.
TEST(ListBoxItems, OwnerDrawnItemsWithoutTextsAreTheirData) {
  const struct {
    const char* kind;
    DWORD style;
  } kinds[] = {{"fixed", LBS_OWNERDRAWFIXED}, {"variable", LBS_OWNERDRAWVARIABLE}, {"sorted", LBS_OWNERDRAWFIXED | LBS_SORT}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    Host host;
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | kind.style, RECT{0, 0, 200, 200}, &host, 7));
    Station first{1}, second{2};
    // The two additions give 7, first; inserting at 0 pushes both down, so the rows end as second,
    // 7, first. The sorted kind must give the same rows, as there is no text to order by.
    EXPECT_EQ(list.SendMessage(LB_ADDSTRING, 0, 7), 0) << "a number is data, no text to read";
    EXPECT_EQ(list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&first)), 1);
    EXPECT_EQ(list.SendMessage(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(&second)), 0);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItemData(0), reinterpret_cast<std::intptr_t>(&second));
    EXPECT_EQ(list.GetItemData(1), 7);
    EXPECT_EQ(reinterpret_cast<Station*>(list.GetItemData(2))->number, 1);
    // A start of -1 searches from row 0, and the answer is the row whose data equals the LPARAM.
    EXPECT_EQ(list.SendMessage(LB_FINDSTRING, static_cast<WPARAM>(-1), 7), 1);
    EXPECT_EQ(list.SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&first)), 2);
    // The search begins after row 1, passes rows 2 and 0 and comes to row 1 last, so the starting
    // row itself can still be found.
    EXPECT_EQ(list.SendMessage(LB_FINDSTRING, 1, 7), 1) << "the search comes round to the start";
    EXPECT_EQ(list.SendMessage(LB_FINDSTRING, static_cast<WPARAM>(-1), 8), LB_ERR);
    // Selecting searches by data in the same way and also moves the selection, which GetCurSel
    // confirms.
    EXPECT_EQ(list.SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&second)), 0);
    EXPECT_EQ(list.GetCurSel(), 0);
  }
}

// Reads the rows back from the top, so that one comparison checks both the texts and their order.
std::vector<std::string> Texts(const CListBox& list) {
  std::vector<std::string> texts;
  for (int item = 0; item < list.GetCount(); ++item) {
    std::string gbk;
    list.GetText(item, gbk);
    texts.push_back(gbk);
  }
  return texts;
}

TEST(ListBoxItems, SortedListsWithTextsAddInTextOrder) {
  const struct {
    const char* kind;
    DWORD style;
  } kinds[] = {{"plain", LBS_SORT}, {"owner-drawn", LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
               {"variable", LBS_SORT | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    Host host;
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | kind.style, RECT{0, 0, 200, 200}, &host, 8));
    for (const char* text : {"delta", "Alpha", "charlie", "bravo", "alpha", "B2"}) list.AddString(text);
    // B2 comes before bravo because 2 sorts before r; Alpha and alpha compare equal, and Alpha was
    // added first.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Alpha", "alpha", "B2", "bravo", "charlie", "delta"}))
        << "letters without case, equal texts in the order added";
    // InsertString does not sort even here: zulu stays at row 0 and the others move down by one,
    // which puts Alpha at 1, bravo at 4 and charlie at 5 for the searches below.
    EXPECT_EQ(list.InsertString(0, "zulu"), 0) << "an insertion keeps its place";
    EXPECT_EQ(list.SendMessage(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CH")), 5);
    EXPECT_EQ(list.SendMessage(LB_FINDSTRING, 2, reinterpret_cast<LPARAM>("al")), 1) << "round to the start";
    EXPECT_EQ(list.FindStringExact(-1, "BRAVO"), 4);
  }
}

// Texts are GBK: a search compares characters, and letters without case only where they are
// characters of their own. 乤 (0x81 0x61) is no 丄 (0x81 0x41) with another case.
TEST(ListBoxItems, ChineseTextsAreFoundByTheirCharacters) {
  Host host;
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 200}, &host, 9));
  // The second bytes of this text and the next are the ASCII codes of a and A, so folding case
  // byte by byte would make the two equal.
  const char* const kZha = "\x81\x61";              // 乤
  const char* const kShang = "\x81\x41";            // 丄
  const char* const kShangDian = "\x81\x41\xB5\xE3";  // 丄点
  const char* const kCeliang = "\xB2\xE2\xC1\xBF";    // 测量
  // The list is unsorted, so the rows are in the order added: kZha 0, kShangDian 1, kShang 2,
  // kCeliang 3, Alpha 4.
  for (const char* text : {kZha, kShangDian, kShang, kCeliang, "Alpha"}) list.AddString(text);
  const auto find = [&list](UINT message, int after, const char* text) {
    return static_cast<int>(list.SendMessage(message, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
  };
  // A prefix search for kShang stops at row 1, which merely begins with it; starting after row 1,
  // or asking for the exact text, gives row 2. The first character of row 3 alone is found as a
  // prefix but not as an exact text.
  const struct {
    UINT message;
    int after;
    const char* text;
    int row;
  } cases[] = {
      {LB_FINDSTRINGEXACT, -1, kShang, 2},  {LB_FINDSTRINGEXACT, -1, kZha, 0},
      {LB_FINDSTRING, -1, kShang, 1},       {LB_FINDSTRING, 1, kShang, 2},
      {LB_FINDSTRING, -1, "\xB2\xE2", 3},   {LB_FINDSTRINGEXACT, -1, "\xB2\xE2", LB_ERR},
      {LB_FINDSTRINGEXACT, -1, "ALPHA", 4}, {LB_FINDSTRING, -1, "al", 4},
      {LB_SELECTSTRING, -1, kShang, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(find(c.message, c.after, c.text), c.row) << c.message << " after " << c.after;
}

// A list that answers no height: its items are as high as its font, not a pixel.
TEST(ListBoxItems, MeasuringStartsFromTheFontHeight) {
  // The last style has no LBS_HASSTRINGS, so its items are the pointers themselves; the height
  // must come from the font there too.
  for (DWORD style : {DWORD{LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS}, DWORD{LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
                      DWORD{LBS_OWNERDRAWVARIABLE}}) {
    Host host;
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | style, RECT{0, 0, 200, 200}, &host, 9));
    list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Station 1"));
    list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Station 2"));
    QApplication::processEvents();
    const int font = list.widget()->fontMetrics().height();
    EXPECT_EQ(list.GetItemHeight(1), font) << "style " << style;
    // The top of row 1 is the height of row 0, so this checks the first item as laid out, beside
    // the height reported for the second.
    RECT second{};
    list.GetItemRect(1, &second);
    EXPECT_EQ(second.top, font) << "style " << style;
  }
}

}  // namespace
