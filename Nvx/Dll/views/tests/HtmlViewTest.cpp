// The HTML view's pages: colours, page names, goldens in the user's page cache, pages
// xmllint reads, an escaped picture path, and the view showing them.

#include "Nvx/Dll/views/NvxHtmlPages.h"
#include "Nvx/Dll/views/NvxHtmlView.h"
#include "Nvx/Dll/views/NvxNestedView.h"
#include "Nvx/Dll/views/NvxSplitterView.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Printing.h"
#include "tools/testsupport/PrintTarget.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QString>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// xmllint's HTML parser: the exit status and what it printed.
std::pair<int, std::string> Xmllint(const std::string& arguments) {
  FILE* pipe = ::popen(("xmllint --html " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, {}};
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

TEST(HtmlPagesTest, ColoursAreRedGreenBlueInLowerCaseHex) {
  EXPECT_EQ(NvxHtmlColor(RGB(0x12, 0xAB, 0x00)), "12ab00");
  EXPECT_EQ(NvxHtmlColor(RGB(0xFF, 0xFF, 0xFF)), "ffffff");
  EXPECT_EQ(NvxHtmlColor(RGB(0, 0, 1)), "000001");
}

struct NameCase {
  const char* name;
  std::string file;
  BOOL center;
  bool hasColour;
  DWORD colour;
  std::string expected;
};

class HtmlPageNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(HtmlPageNameTest, NamesFollowThePicture) {
  const NameCase& c = GetParam();
  EXPECT_EQ(NvxHtmlPageName(c.file, c.center, c.hasColour ? &c.colour : nullptr), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HtmlPageNameTest,
    ::testing::Values(NameCase{"Centred", "C:\\Pic\\a.bmp", TRUE, true, RGB(255, 255, 255), "C__Pic_a.bmp_Centerffffff.htm"},
                      NameCase{"TopLeft", "C:\\Pic\\a.bmp", FALSE, true, RGB(0x12, 0xAB, 0), "C__Pic_a.bmp12ab00.htm"},
                      NameCase{"NoColour", "/home/月/b.bmp", FALSE, false, 0, "_home_月_b.bmp.htm"},
                      NameCase{"Empty", "", TRUE, false, 0, "CNvxHtmlView_Empty.htm"},
                      // A GBK folder holding 乗 (0x81 0x5C): its second byte is no separator.
                      NameCase{"CodePageName", "/home/\xB1\xED\x81\x5C/b.bmp", FALSE, false, 0,
                               "_home_\xB1\xED\x81\x5C_b.bmp.htm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlPageNameTest, LongNamesKeepTheirEndAndStayApart) {
  const std::string tail(300, 'x');
  const std::string first = NvxHtmlPageName("C:\\a\\" + tail + ".bmp", FALSE, nullptr);
  const std::string second = NvxHtmlPageName("C:\\b\\" + tail + ".bmp", FALSE, nullptr);
  EXPECT_LE(first.size(), 255u);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(first.size() - 12), "xxxx.bmp.htm");
  const std::string wide = NvxHtmlPageName("C:\\" + std::string(200, 'y') + "测量" + std::string(100, 'z'), FALSE, nullptr);
  EXPECT_LE(wide.size(), 255u);
  // Whole UTF-8 characters only: the text survives a round trip through UTF-16.
  EXPECT_EQ(QString::fromStdString(wide).toStdString(), wide);
}

TEST(HtmlPagesTest, PageTexts) {
  const DWORD white = RGB(255, 255, 255);
  EXPECT_EQ(NvxHtmlStringEmpty(nullptr), "<HTML></HTML>");
  EXPECT_EQ(NvxHtmlStringEmpty(&white), "<HTML><BODY BGCOLOR=\"#ffffff\"></BODY></HTML>");
  EXPECT_EQ(NvxHtmlString("a.bmp", FALSE, nullptr), "<HTML><BODY ><P><IMG SRC=\"a.bmp\" ></P></BODY></HTML>");
}

class HtmlCacheTest : public ::testing::Test {
 protected:
  HtmlCacheTest() : cache("XDG_CACHE_HOME", dir.path()) {}
  testsupport::TempDir dir;
  testsupport::ScopedEnv cache;
};

struct GoldenCase {
  const char* name;
  std::string file;
  BOOL center;
  bool hasColour;
  DWORD colour;
  std::string golden;
};

class HtmlGoldenTest : public HtmlCacheTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(HtmlGoldenTest, PagesGoIntoTheCacheAsTheGoldenAndParse) {
  const GoldenCase& c = GetParam();
  const DWORD* colour = c.hasColour ? &c.colour : nullptr;
  const std::string path = c.file.empty() ? NvxCreateHtmlFileEmpty(colour) : NvxCreateHtmlFile(c.file, c.center, colour);
  EXPECT_EQ(path, NvxHtmlCacheFolder() + "/" + c.golden);
  EXPECT_EQ(ReadAll(path), ReadAll(std::string(TERRAK_TESTDATA_DIR) + "/nvx/html/" + c.golden));
  const auto [status, output] = Xmllint("--noout " + Quoted(path));
  EXPECT_EQ(status, 0) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Goldens, HtmlGoldenTest,
    ::testing::Values(GoldenCase{"Centred", "C:\\Pic\\a.bmp", TRUE, true, RGB(255, 255, 255), "C__Pic_a.bmp_Centerffffff.htm"},
                      GoldenCase{"TopLeft", "C:\\Pic\\a.bmp", FALSE, true, RGB(0x12, 0xAB, 0), "C__Pic_a.bmp12ab00.htm"},
                      GoldenCase{"Empty", "", FALSE, false, 0, "CNvxHtmlView_Empty.htm"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two pictures whose page names meet have pages of their own: the later one the name's next
// free form; each picture shown again gets its own page again, written again: what stands at
// its name meanwhile is no page of this program's.
TEST_F(HtmlCacheTest, PicturesWhosePageNamesMeetGetPagesOfTheirOwn) {
  const std::string folder = NvxHtmlCacheFolder() + "/";
  const std::string first = NvxCreateHtmlFile("C:\\Pic\\a.bmp", FALSE, nullptr);
  const std::string second = NvxCreateHtmlFile("C:\\Pic_a.bmp", FALSE, nullptr);
  EXPECT_EQ(first, folder + "C__Pic_a.bmp.htm");
  EXPECT_EQ(second, folder + "C__Pic_a.bmp(2).htm");
  EXPECT_EQ(ReadAll(first), NvxHtmlString("C:\\Pic\\a.bmp", FALSE, nullptr));
  EXPECT_EQ(ReadAll(second), NvxHtmlString("C:\\Pic_a.bmp", FALSE, nullptr));
  EXPECT_EQ(NvxCreateHtmlFile("C:\\Pic_a.bmp", FALSE, nullptr), second);
  std::ofstream(folder + "C__Pic_a.bmp.htm", std::ios::binary) << NvxHtmlString("C:\\Pic_a.bmp", FALSE, nullptr);
  EXPECT_EQ(NvxCreateHtmlFile("C:\\Pic\\a.bmp", FALSE, nullptr), first);
  EXPECT_EQ(ReadAll(first), NvxHtmlString("C:\\Pic\\a.bmp", FALSE, nullptr)) << "a.bmp's page shows another picture";
}

TEST_F(HtmlCacheTest, AQuoteAndALessThanStayInTheSource) {
  const std::string picture = "C:\\Pic\\say \"hi\" <b> & more.bmp";
  for (BOOL center : {FALSE, TRUE}) {
    const std::string path = NvxCreateHtmlFile(picture, center, nullptr);
    ASSERT_FALSE(path.empty());
    const auto [status, output] = Xmllint("--xpath 'string(//img/@src)' " + Quoted(path));
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, picture + "\n");
  }
}

TEST_F(HtmlCacheTest, TheViewShowsPagesOnlyAfterItsInitialUpdate) {
  CNvxHtmlView view;
  view.resize(200, 100);
  const DWORD grey = RGB(0xC0, 0xC0, 0xC0);
  view.ShowGraphic("C:\\Pic\\a.bmp", TRUE, &grey);
  EXPECT_TRUE(view.CurrentPage().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Terrak"));
  view.OnInitialUpdate();
  view.ShowGraphic("C:\\Pic\\a.bmp", TRUE, &grey);
  EXPECT_EQ(view.CurrentPage(), NvxHtmlCacheFolder() + "/C__Pic_a.bmp_Centerc0c0c0.htm");
  EXPECT_TRUE(std::filesystem::exists(view.CurrentPage()));
  EXPECT_EQ(view.Browser()->width(), 200);
  view.HideVScrollbar(TRUE);
  view.show();
  view.resize(220, 100);
  EXPECT_GT(view.Browser()->width(), 220);
}

// The picture of a page is found by the drive path the suite passes ("C:\图片\a.png"), and a
// centred one stands in the middle of the view, down as well as across; at the top left
// otherwise.
TEST_F(HtmlCacheTest, APictureNamedByItsDrivePathIsShownWhereThePagePutsIt) {
  const platform::fs::ScopedDrive c('C', dir.path());
  std::filesystem::create_directories(dir.file("图片"));
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("图片/a.png")), "PNG"));
  struct Case {
    BOOL center;
    QPoint red;    // a point of the view the picture covers
    QPoint white;  // one it does not
  } cases[] = {{TRUE, {200, 150}, {30, 20}}, {FALSE, {30, 25}, {200, 150}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.center ? "centred" : "top left");
    CNvxHtmlView view;
    view.resize(400, 300);
    view.OnInitialUpdate();
    view.show();
    const DWORD white = RGB(255, 255, 255);
    view.ShowGraphic("C:\\图片\\a.png", c.center, &white);
    ASSERT_FALSE(view.CurrentPage().empty());
    QApplication::processEvents();
    const QImage shown = view.Browser()->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(c.red), QColor(Qt::red)) << "the picture is not where the page puts it";
    EXPECT_EQ(shown.pixelColor(c.white), QColor(Qt::white));
  }
}

// Each program writes its pages into a folder of its own, so that no other program's page
// takes a page's place; the folders of programs that ended go.
TEST_F(HtmlCacheTest, EachProgramHasAPageFolderOfItsOwn) {
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string root = dir.path() + "/Terrak/Nvx220/";
  const std::string endedPage = dir.write("Terrak/Nvx220/" + std::to_string(ended) + "/C__Pic_a.bmp.htm", "stale");
  const std::string runningPage = dir.write("Terrak/Nvx220/" + std::to_string(::getppid()) + "/C__Pic_a.bmp.htm", "its own");
  const std::string page = NvxCreateHtmlFile("C:\\Pic\\a.bmp", FALSE, nullptr);
  EXPECT_EQ(page, root + std::to_string(::getpid()) + "/C__Pic_a.bmp.htm");
  EXPECT_FALSE(std::filesystem::exists(endedPage));
  EXPECT_EQ(ReadAll(runningPage), "its own");
}

TEST(HtmlViewTest, CommandsGoToTheDocumentBeforeTheRoute) {
  CNvxHtmlView html;
  CNvxView target;
  CNvxDocument document;
  html.SetDocument(&document);
  html.SetViewExtRouteTo(target);
  std::vector<std::string> order;
  document.OnCommand(0x8200, [&] { order.push_back("document"); });
  target.OnCommand(0x8200, [&] { order.push_back("route"); });
  target.OnCommand(0x8201, [&] { order.push_back("route"); });
  EXPECT_TRUE(html.OnCmdMsg(0x8200, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(html.OnCmdMsg(0x8201, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(html.OnCmdMsg(0x8202, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(order, (std::vector<std::string>{"document", "route"}));
  html.SetDocument(nullptr);
}

// Notes the pages it would preview instead of opening the modal preview.
class PreviewProbe : public CNvxHtmlView {
 public:
  std::vector<std::string> previewed;

 protected:
  void ShowPrintPreview(QTextDocument& document) override {
    EXPECT_EQ(&document, Browser()->document());
    previewed.push_back(CurrentPage());
  }
};

TEST_F(HtmlCacheTest, PrintPreviewShowsThePageAndNothingWithoutOne) {
  PreviewProbe view;
  EXPECT_TRUE(view.OnCmdMsg(0xE109, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(view.previewed.empty()) << "no page: nothing happens";
  view.OnInitialUpdate();
  const DWORD white = RGB(255, 255, 255);
  view.ShowEmpty(&white);
  ASSERT_FALSE(view.CurrentPage().empty());
  EXPECT_TRUE(view.OnCmdMsg(0xE109, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(std::vector<std::string>{view.CurrentPage()}, view.previewed);
}

// The page's preview prints through the suite's print from its Print button: the PDF named
// in the program's own dialog (a FIFO, a folder or an open file refused), put in place only
// when whole, a full disk told in a box and the old file kept.
class HtmlPreviewPrintToFile : public ::testing::TestWithParam<testsupport::PrintTargetCase> {
 protected:
  testsupport::TempDir dir;
  testsupport::ScopedEnv cache{"XDG_CACHE_HOME", dir.path()};
};

TEST_P(HtmlPreviewPrintToFile, ThePagePrintsThroughTheSuitesPrint) {
  testsupport::PrintTargetRun print(GetParam(), dir.file("页面 打印.pdf"));
  platform::prompt::ScriptedPrompt prompt;
  CNvxHtmlView view;
  view.OnInitialUpdate();
  const DWORD white = RGB(255, 255, 255);
  view.ShowEmpty(&white);
  ASSERT_FALSE(view.CurrentPage().empty());
  print.run(prompt, [&] { view.OnCmdMsg(0xE109, CN_COMMAND, nullptr, nullptr); }, true);
  print.expectOutcome(prompt);
  platform::ui::applicationPrinter().setOutputFileName(QString());
}

INSTANTIATE_TEST_SUITE_P(Targets, HtmlPreviewPrintToFile, ::testing::ValuesIn(testsupport::kPrintTargetCases),
                         testsupport::PrintTargetCaseName);

// A splitter view of the application's own, with its own run-time class.
class StationSplitter : public CNvxSplitterView {
  DECLARE_DYNCREATE(StationSplitter)
};
IMPLEMENT_DYNCREATE(StationSplitter, CNvxSplitterView)

class SplitterProbe : public CNvxHtmlView {
 public:
  using CNvxHtmlView::CNvxHtmlView;
  using CNvxHtmlView::GetParentSplitter;
};

struct SplitterCase {
  const char* name;
  // Makes the windows above the view; the widget the view goes into, and the splitter
  // the view must find (null for none).
  std::function<std::pair<QWidget*, QWidget*>(std::vector<std::unique_ptr<QWidget>>&)> make;
};

class HtmlParentSplitter : public testing::TestWithParam<SplitterCase> {};

// The search goes through every parent and takes splitter views and what derives from them.
TEST_P(HtmlParentSplitter, FindsTheNearestSplitterView) {
  std::vector<std::unique_ptr<QWidget>> windows;
  const auto [holder, expected] = GetParam().make(windows);
  SplitterProbe view(holder);
  EXPECT_EQ(static_cast<QWidget*>(view.GetParentSplitter()), expected);
  view.setParent(nullptr);
}

std::pair<QWidget*, QWidget*> Keep(std::vector<std::unique_ptr<QWidget>>& windows, QWidget* top, QWidget* holder,
                                   QWidget* expected) {
  windows.emplace_back(top);
  return {holder, expected};
}

INSTANTIATE_TEST_SUITE_P(
    Table, HtmlParentSplitter,
    testing::Values(
        SplitterCase{"NoParent", [](auto&) { return std::pair<QWidget*, QWidget*>{nullptr, nullptr}; }},
        SplitterCase{"PlainWidgets",
                     [](auto& w) {
                       auto* top = new QWidget;
                       return Keep(w, top, new QWidget(top), nullptr);
                     }},
        SplitterCase{"NestedViewIsNoSplitter",
                     [](auto& w) {
                       auto* nested = new CNvxNestedView(nullptr);
                       return Keep(w, nested, nested, nullptr);
                     }},
        SplitterCase{"SplitterTwoLevelsUp",
                     [](auto& w) {
                       auto* splitter = new CNvxSplitterView;
                       return Keep(w, splitter, new QWidget(new QWidget(splitter)), splitter);
                     }},
        SplitterCase{"DerivedSplitter",
                     [](auto& w) {
                       auto* splitter = new StationSplitter;
                       return Keep(w, splitter, new QWidget(splitter), splitter);
                     }},
        SplitterCase{"NearestOfTwo",
                     [](auto& w) {
                       auto* outer = new CNvxSplitterView;
                       auto* inner = new StationSplitter;
                       inner->setParent(new QWidget(outer));
                       return Keep(w, outer, new QWidget(inner), inner);
                     }}),
    [](const testing::TestParamInfo<SplitterCase>& info) { return std::string(info.param.name); });

}  // namespace
