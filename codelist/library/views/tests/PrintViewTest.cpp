// The print view's indented tree on PDF, and the code pane printing through it.

#include "PaneHost.h"

#include "codelist/library/views/KDRPrintView.h"
#include "tools/testsupport/TestSupport.h"

#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kdrtest {
namespace {

class PrintView : public PaneTest {
 protected:
  // Roads: layers L1 (code 1001 "Main road" with a choice list A, B, C default B and a
  // range 1 to 9 default 5), L2 (2001) and L3 (3001).
  void buildRoads() {
    build(false, smallTemplate(3, false));
    manager->AddCodelist("Roads");
    manager->SetCurrentCodelist("Roads");
    for (const char* layer : {"L1", "L2", "L3"}) manager->AddLayer(layer);
    const std::pair<const char*, const char*> codeOf[] = {{"L1", "1001"}, {"L2", "2001"}, {"L3", "3001"}};
    for (const auto& [layer, code] : codeOf) {
      manager->SetCurrentLayer(layer);
      manager->AddCode(code, nullptr);
    }
    manager->SetCurrentLayer("L1");
    manager->SetCurrentCode("1001");
    std::string description = "Main road";
    manager->UpdateCurrentCodeName(description);
    manager->AddAttribute("Kind");
    manager->SetCurrentAttribute("Kind");
    manager->UpdateCurrentValueRegion(manager->GetValueRegion(CKDRDefaultValues::ChoiceList));
    manager->UpdateCurrentValueList("A\x01" "B\x01" "C");
    manager->UpdateCurrentDefaultValue("B");
    manager->AddAttribute("Lanes");
    manager->SetCurrentAttribute("Lanes");
    manager->UpdateCurrentValueType(manager->GetValueType(CKDRDefaultValues::Integer));
    manager->UpdateCurrentValueRegion(manager->GetValueRegion(CKDRDefaultValues::Range));
    manager->UpdateCurrentValueList("1\x01" "9");
    manager->UpdateCurrentDefaultValue("5");
    manager->SetCurrentLayer("L2");
  }

  // Prints through pane into name.pdf and gives the text of pdftotext -layout.
  std::string printText(CKDRFormView& pane, const std::string& name) {
    const std::string pdf = testsupport::artifactPath(name + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    platform::ui::PrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bDirect = true;
    EXPECT_TRUE(pane.OnPreparePrinting(info));
    const std::string text = testsupport::artifactPath(name + ".txt");
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0);
    std::stringstream out;
    out << std::ifstream(text).rdbuf();
    return out.str();
  }

  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.find_first_not_of(" \f\r") != std::string::npos) result.push_back(line);
    return result;
  }

  // The column at which word starts in the line that holds it alone (or first).
  static long at(const std::vector<std::string>& rows, std::size_t row, const std::string& word) {
    if (row >= rows.size()) return -1;
    const std::size_t found = rows[row].find(word);
    return found == std::string::npos ? -1 : static_cast<long>(found);
  }
};

TEST_F(PrintView, ThreeLayersWithLinesIconsDescriptionsAChoiceListAndARange) {
  buildRoads();
  const std::string before = manager->GetCurrentLayer();
  CKDRPrintView view(*manager, host.get());
  EXPECT_EQ(manager->GetCurrentLayer(), before);  // printing leaves the selection as it was
  const std::vector<std::string> rows = lines(printText(view, "print-view-roads"));
  const std::vector<std::string> words = {"Roads", "L1", "1001", "Kind", "A", "B", "C", "Lanes", "1 ... 9",
                                          "5",     "L2", "2001", "L3",   "3001"};
  ASSERT_GE(rows.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_GE(at(rows, i, words[i]), 0) << i << ": " << rows[i];
  // Each level stands further right than the one above; the values and the default of the
  // range share the value column; the description stands right of its code.
  EXPECT_LT(at(rows, 0, "Roads"), at(rows, 1, "L1"));
  EXPECT_LT(at(rows, 1, "L1"), at(rows, 2, "1001"));
  EXPECT_LT(at(rows, 2, "1001"), at(rows, 3, "Kind"));
  EXPECT_LT(at(rows, 3, "Kind"), at(rows, 4, "A"));
  EXPECT_EQ(at(rows, 4, "A"), at(rows, 6, "C"));
  EXPECT_EQ(at(rows, 3, "Kind"), at(rows, 7, "Lanes"));
  EXPECT_EQ(at(rows, 8, "1 ... 9"), at(rows, 9, "5"));
  EXPECT_EQ(at(rows, 1, "L1"), at(rows, 12, "L3"));
  EXPECT_GT(at(rows, 2, "Main road"), at(rows, 2, "1001"));

  // Lines and icons are pictures: the branch of L1 and L2, the last branch of L3, the value
  // picture two columns left of B.
  CKDRPrintSheet& sheet = view.GetSheet();
  auto pictureAt = [&](long col, long row) {
    const platform::grid::CellFormat* format = sheet.FormatAt(col, row);
    return format && format->type == platform::grid::TypePicture && !format->picture.isNull();
  };
  EXPECT_TRUE(pictureAt(1, 1));   // code list icon
  EXPECT_TRUE(pictureAt(2, 2));   // branch of L1
  EXPECT_TRUE(pictureAt(3, 2));   // layer icon
  EXPECT_TRUE(pictureAt(2, 3));   // vertical line under L1
  EXPECT_TRUE(pictureAt(7, 6));   // value picture of B
  EXPECT_TRUE(pictureAt(7, 10));  // value picture of the range default
  EXPECT_FALSE(pictureAt(7, 5));   // none for A: pictures are not carried to the next row
  EXPECT_FALSE(pictureAt(1, 2));   // the code list's icon stays in row 1

  // The pictures are printed: icons and lines are images of the PDF.
  const std::string list = testsupport::artifactPath("print-view-roads.images");
  ASSERT_EQ(std::system(("pdfimages -list '" + testsupport::artifactPath("print-view-roads.pdf") + "' > '" + list + "'").c_str()), 0);
  std::ifstream images(list);
  int count = 0;
  for (std::string line; std::getline(images, line);) count += line.find("image") != std::string::npos ? 1 : 0;
  EXPECT_GE(count, 20);
  EXPECT_LT(count, 80);
}

TEST_F(PrintView, TheCodePanePrintsTheWholeListThroughThePrintView) {
  buildRoads();
  manager->SetCurrentLayer("L2");
  codes->UpdateSpreadSheet();
  const std::string text = printText(*codes, "code-pane-print");
  for (const char* word : {"Roads", "L1", "1001", "Main road", "L3", "3001", "1 ... 9"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
}

// A long code list is laid out with the window's events served between its codes: Cancel in
// its progress stops it, and nothing is printed.
TEST_F(PrintView, CancelWhileALongListIsLaidOutPrintsNothing) {
  build(false, smallTemplate(3, false));
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  manager->AddLayer("L1");
  manager->SetCurrentLayer("L1");
  for (int i = 1; i <= 200; ++i) manager->InsertCode("C" + std::to_string(i), "");
  show(*codes);
  int cancels = 0;
  QTimer cancel;
  cancel.setInterval(0);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QProgressDialog* progress : host->findChildren<QProgressDialog*>())
      if (!progress->wasCanceled()) {
        progress->cancel();
        ++cancels;
      }
  });
  cancel.start();
  testsupport::TempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.path() + "/list.pdf"));
  platform::ui::PrintInfo info;
  info.m_pPrinter = &printer;
  info.m_bDirect = true;
  EXPECT_FALSE(codes->OnPreparePrinting(info));
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(std::ifstream(dir.path() + "/list.pdf").good()) << "nothing printed";
  EXPECT_EQ(manager->GetCurrentLayer(), "L1") << "the list's current objects as they were";
}

TEST_F(PrintView, WithoutIconsTheRangeDefaultIsNotPrinted) {
  buildRoads();
  manager->GetCLPageSetup().SetIconOn(0);
  CKDRPrintView view(*manager, host.get());
  const std::vector<std::string> rows = lines(printText(view, "print-view-no-icons"));
  ASSERT_GE(rows.size(), 10u);
  EXPECT_LT(at(rows, 1, "L1"), at(rows, 2, "1001")) << rows[1];
  EXPECT_GE(at(rows, 8, "1 ... 9"), 0);
  EXPECT_GE(at(rows, 9, "L2"), 0) << rows[9];
}

}  // namespace
}  // namespace kdrtest
