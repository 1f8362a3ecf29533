// The switched view: members made with the view or on demand and announced, selection,
// removal that keeps the indices consistent, checked indices, the sunken edge, documents
// and commands.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxSwitchedView.h"
#include "Nvx/Dll/views/tests/ContainerTestViews.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives one CNvxSwitchedView through its public calls and checks which members exist, which is
// shown and which index each has. The fixture's listener window turns each creation message into
// an entry in memberEvents(), beside the entries made while a member is created, so one list shows
// the order of both. Tests declare members with AddView before create(), because a class member is
// refused once the window exists. Removing a member shifts the higher indices down, and selection
// and pending creations have to follow.
class SwitchedViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is reached through a function and is not part of the fixture, so entries from an
    // earlier test would otherwise still be in it.
    memberEvents().clear();
    platform::ui::setMessageHandler(platform::ui::windowHandle(&listener), WM_NVX_SWITCHEDVIEW_MEMBER_CREATED,
                                    [](WPARAM w, LPARAM l) {
                                      EXPECT_NE(0u, w);
                                      memberEvents().push_back("created " + std::to_string(l));
                                      return LRESULT{0};
                                    });
  }
  // Three members by class, the second on demand.
  void declareThree() {
    // AddView answers the new index, and its last argument TRUE puts off making the window. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(0u, view.AddView(RUNTIME_CLASS(TestMemberView), FALSE));
    ASSERT_EQ(1u, view.AddView(RUNTIME_CLASS(TestMemberView), TRUE));
    ASSERT_EQ(2u, view.AddView(RUNTIME_CLASS(TestMemberView), FALSE));
    // The same window is registered twice; the tests still expect a single announcement per
    // member.
    view.AddNotificationWnd(platform::ui::windowHandle(&listener));
    view.AddNotificationWnd(platform::ui::windowHandle(&listener));
  }
  bool create() { return view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 5); }

  // The view is declared last and so destroyed first, while its parent and the listener still
  // exist.
  QWidget parent;
  QWidget listener;
  CNvxSwitchedView view;
};

TEST_F(SwitchedViewTest, AnOnDemandMemberIsMadeAtItsFirstSelection) {
  declareThree();
  ASSERT_TRUE(create());
  EXPECT_EQ((std::vector<std::string>{"create 4711", "created 0", "create 4711", "created 2"}), memberEvents())
      << "one announcement per window, after it is made";
  EXPECT_TRUE(view.IsViewAvailable(0));
  EXPECT_FALSE(view.IsViewAvailable(1));
  EXPECT_EQ(0u, view.GetSelectedIndex());
  EXPECT_EQ((UINT)-1, view.AddView(RUNTIME_CLASS(TestMemberView), FALSE)) << "no class members after creation";
  view.OnInitialUpdate();
  memberEvents().clear();
  QWidget* second = view.SelectView(1);
  ASSERT_NE(nullptr, second);
  // The container had its initial update already, so a member made now gets its own at once, after
  // the announcement.
  EXPECT_EQ((std::vector<std::string>{"create 4711", "created 1", "initial-update"}), memberEvents());
  // 0x1267 is 4711, the number in the create entries.
  EXPECT_EQ(0x1267, platform::ui::GetDlgCtrlID(platform::ui::windowHandle(second)));
  EXPECT_FALSE(second->isHidden());
  EXPECT_TRUE(view.GetView(0)->isHidden());
  EXPECT_EQ(second, view.SelectView(1));
  EXPECT_EQ(0u, view.PendingCreationCount());
}

TEST_F(SwitchedViewTest, RemovingAMemberKeepsSelectionAndPendingCreationsOnTheirMembers) {
  declareThree();
  ASSERT_TRUE(create());
  QWidget* third = view.SelectView(2);
  ASSERT_NE(nullptr, third);
  // The former members 1 and 2 become 0 and 1, so the selection has to move from 2 to 1 with its
  // window.
  view.RemoveView(0);
  EXPECT_EQ(2u, view.GetViewCount());
  EXPECT_EQ(1u, view.GetSelectedIndex());
  EXPECT_EQ(third, view.GetSelectedWnd());
  EXPECT_EQ(1u, view.GetIndex(third));
  memberEvents().clear();
  // GetView also makes a member on demand, and the announcement carries the new index 0, not the
  // declared 1.
  ASSERT_NE(nullptr, view.GetView(0)) << "the former second member, still on demand";
  EXPECT_EQ((std::vector<std::string>{"create 4711", "created 0"}), memberEvents());

  view.RemoveView(1);
  EXPECT_EQ((UINT)-1, view.GetSelectedIndex()) << "the removed member was the selected one";
  EXPECT_EQ(nullptr, view.GetSelectedWnd());
  EXPECT_EQ(nullptr, view.GetWndFocus()) << "the focus window was the removed member";
}

TEST_F(SwitchedViewTest, IndicesOutsideTheMembersAnswerNull) {
  declareThree();
  ASSERT_TRUE(create());
  // 3 is the first index past the end, and 0xFFFFFFFF equals the answer for no index, so it must
  // not pass as a member.
  for (UINT index : {3u, 17u, 0xFFFFFFFFu}) {
    EXPECT_EQ(nullptr, view.GetView(index)) << index;
    EXPECT_EQ(nullptr, view.SelectView(index)) << index;
    view.RemoveView(index);
    EXPECT_EQ(3u, view.GetViewCount()) << index;
    EXPECT_FALSE(view.IsViewAvailable(index)) << index;
  }
  EXPECT_EQ(0u, view.GetSelectedIndex());
  EXPECT_EQ((UINT)-1, view.GetIndex(&parent));
}

TEST_F(SwitchedViewTest, APlainMemberSitsInsideASunkenEdgeAContainerFills) {
  ASSERT_EQ(0u, view.AddView(RUNTIME_CLASS(TestMemberView), FALSE));
  ASSERT_EQ(1u, view.AddView(RUNTIME_CLASS(TestNestedMember), FALSE));
  ASSERT_TRUE(create());
  QWidget* plain = view.GetView(0);
  ASSERT_NE(nullptr, plain);
  // The 200 by 100 area loses 2 pixels on each side: 200 - 4 = 196 and 100 - 4 = 96.
  EXPECT_EQ(QRect(2, 2, 196, 96), plain->geometry());
  const QColor shadow = platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNSHADOW));
  const QColor highlight = platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNHIGHLIGHT));
  QImage picture = view.grab().toImage();
  EXPECT_EQ(shadow.rgb(), QColor(picture.pixel(50, 0)).rgb());
  EXPECT_EQ(shadow.rgb(), QColor(picture.pixel(0, 50)).rgb());
  EXPECT_EQ(highlight.rgb(), QColor(picture.pixel(50, 99)).rgb());
  EXPECT_EQ(highlight.rgb(), QColor(picture.pixel(199, 50)).rgb());

  QWidget* nested = view.SelectView(1);
  ASSERT_NE(nullptr, nested);
  EXPECT_EQ(view.rect(), nested->geometry());
  // A green fill up to the border would show up an edge drawn over or around the container.
  nested->setAutoFillBackground(true);
  QPalette palette = nested->palette();
  palette.setColor(QPalette::Window, Qt::green);
  nested->setPalette(palette);
  picture = view.grab().toImage();
  EXPECT_EQ(QColor(Qt::green).rgb(), QColor(picture.pixel(50, 0)).rgb()) << "no edge around a container";
  EXPECT_EQ(QColor(Qt::green).rgb(), QColor(picture.pixel(0, 50)).rgb());
}

TEST_F(SwitchedViewTest, MembersGetTheDocumentWhenMadeAndCommandsOfTheSelectedOne) {
  declareThree();
  CNvxPtrSmart<CNvxDocument> doc(new CNvxDocument);
  view.SetViewDocument(doc);
  ASSERT_TRUE(create());
  EXPECT_EQ(doc.Get(), CNvxViewExtensions::GetWndViewDocument(view.GetView(0)).Get());
  auto* second = dynamic_cast<TestMemberView*>(view.SelectView(1));
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(doc.Get(), CNvxViewExtensions::GetWndViewDocument(second).Get()) << "a member made later";
  view.UnsetViewDocument();
  EXPECT_EQ(nullptr, CNvxViewExtensions::GetWndViewDocument(second).Get());

  EXPECT_TRUE(view.HandleCmdMsg(TestMemberView::kCommand, CN_COMMAND, nullptr, nullptr, nullptr));
  EXPECT_EQ(1, second->commandRuns);
  // The last argument names the sender; the selected member is the sender here, so nobody is left
  // to handle the command.
  EXPECT_FALSE(view.HandleCmdMsg(TestMemberView::kCommand, CN_COMMAND, nullptr, nullptr, second)) << "not back to the sender";
  EXPECT_EQ(1, second->commandRuns);
  auto* first = dynamic_cast<TestMemberView*>(view.GetView(0));
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(0, first->commandRuns) << "only the selected member";
}

}  // namespace
