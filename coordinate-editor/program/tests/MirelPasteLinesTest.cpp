// Pasted lines end as the program that put them on the clipboard ends them (CR LF, LF as
// Linux programs do, a lone CR): each line becomes a point of the list, rows added below.
#include "MirelFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string>
#include <vector>

namespace {

struct PastedText {
  const char* name;
  const char* text;
};

class MirelPasteLinesTest : public MirelTest, public testing::WithParamInterface<PastedText> {};

TEST_P(MirelPasteLinesTest, EveryLineBecomesAPoint) {
  AnsweredView& view = makeView({point("A", 1, 2, 0, mirel::kStatePosition)});
  QGuiApplication::clipboard()->setText(QString::fromUtf8(GetParam().text));
  view.Grid().clearSelection();
  view.Grid().SetCol(1);
  view.Grid().SetRow(1);
  view.Grid().SetAction(platform::grid::ActionActiveCell);
  view.OnEditPaste();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"P1", "P2", "P3"}));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, MirelPasteLinesTest,
                         testing::Values(PastedText{"CrLf", "P1\r\nP2\r\nP3\r\n"}, PastedText{"Lf", "P1\nP2\nP3\n"},
                                         PastedText{"LoneCr", "P1\rP2\rP3\r"},
                                         PastedText{"NoFinalLineEnd", "P1\nP2\nP3"},
                                         PastedText{"MixedEnds", "P1\r\nP2\rP3\n"}),
                         [](const testing::TestParamInfo<PastedText>& info) { return std::string(info.param.name); });

}  // namespace
