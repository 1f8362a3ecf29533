// The panes on long lists: what showing, deleting and printing tell the grid's view (each
// notice a layout or a repaint of the rows) stays the same for 10 codes and for 200, and the
// rows shown are the model's.

#include "PaneHost.h"

#include "codelist/library/views/KDRPrintView.h"

#include <QAbstractItemModel>

#include <functional>

namespace kdrtest {
namespace {

// The notices a grid's view hears while it lives.
class Notices {
 public:
  explicit Notices(CSpreadSheet& sheet) {
    QAbstractItemModel* model = sheet.model();
    const auto count = [this] { ++count_; };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      QObject::connect(model, signal, &listening_, count);
    QObject::connect(model, &QAbstractItemModel::modelReset, &listening_, count);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &listening_, count);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, &listening_, count);
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
  QObject listening_;
};

class BigLists : public PaneTest {
 protected:
  // Roads with layer L1 of count codes C1 ... (inserted: the template's limit of codes is
  // the add's, not the list's) and count layers beside it.
  void roads(long count) {
    build(false, smallTemplate(500, false));
    manager->AddCodelist("Roads");
    manager->SetCurrentCodelist("Roads");
    for (long i = 1; i <= count; ++i) manager->AddLayer("L" + std::to_string(i));
    manager->SetCurrentLayer("L1");
    for (long i = 1; i <= count; ++i) manager->InsertCode("C" + std::to_string(i), "");
    manager->SetCurrentLayer("L1");
  }
  std::vector<std::string> codesShown() { return column(*codes, 2); }
};

TEST_F(BigLists, EachPaneTellsItsGridAsOftenForTenCodesAsForTwoHundred) {
  const struct {
    const char* name;
    std::function<int(long)> run;  // the notices, after checking what is shown
  } operations[] = {
      {"a click on the layer: its codes shown",
       [this](long count) {
         Notices notices(codes->Sheet());
         show(*codes);
         const std::vector<std::string> shown = codesShown();
         EXPECT_EQ(shown.size(), static_cast<std::size_t>(count + 1));
         EXPECT_EQ(shown[static_cast<std::size_t>(count - 1)], "C" + std::to_string(count));
         EXPECT_EQ(shown.back(), "") << "the row for a new code";
         return notices.count();
       }},
      {"the all-code pane",
       [this](long count) {
         Notices notices(allCodes->Sheet());
         show(*allCodes);
         EXPECT_EQ(allCodes->Sheet().GetMaxRows(), count + 1);
         return notices.count();
       }},
      {"the layer pane",
       [this](long count) {
         Notices notices(layers->Sheet());
         show(*layers);
         EXPECT_EQ(cell(*layers, 2, count), "L" + std::to_string(count));
         return notices.count();
       }},
      {"a code in the middle deleted",
       [this](long count) {
         show(*codes);
         const long middle = count / 2;
         const std::string code = "C" + std::to_string(middle);
         manager->SetCurrentCode(code);
         manager->DeleteCurrentCode();
         Notices notices(codes->Sheet());
         codes->DeleteCodeItem(code);
         const std::vector<std::string> shown = codesShown();
         EXPECT_EQ(shown.size(), static_cast<std::size_t>(count));
         EXPECT_EQ(shown[static_cast<std::size_t>(middle - 1)], "C" + std::to_string(middle + 1)) << "the next moved up";
         CKDRCodeSheet& sheet = codes->GetSheet();
         EXPECT_EQ(sheet.FormatAt(5, middle)->type, platform::grid::TypeComboBox) << "with its object type's list";
         EXPECT_FALSE(sheet.FormatAt(3, count - 1)->locked) << "the last code's row stays open";
         EXPECT_TRUE(sheet.FormatAt(3, count)->locked) << "the new-code row stays locked";
         return notices.count();
       }},
      {"the print view of the code list",
       [this](long count) {
         CKDRPrintView print;
         Notices notices(print.GetSheet());
         print.AddCLObjectManager(*manager);
         print.setParent(host.get());
         print.OnInitialUpdate();
         print.UpdateSpreadSheet();
         EXPECT_GT(print.GetSheet().GetMaxRows(), 2 * count) << "a row per layer and per code";
         return notices.count();
       }},
  };
  for (const auto& o : operations) {
    std::vector<int> costs;
    for (long count : {10L, 200L}) {
      roads(count);
      costs.push_back(o.run(count));
    }
    EXPECT_EQ(costs[0], costs[1]) << o.name;
    EXPECT_LE(costs[1], 12) << o.name;
  }
}

}  // namespace
}  // namespace kdrtest
