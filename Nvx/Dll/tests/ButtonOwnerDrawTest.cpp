/*
 * Checks that an owner-drawn button draws nothing itself and instead asks its owner window to
 * paint it. The fixture builds two push buttons under one owner widget, and a handler on that
 * owner records each request and fills the button with a colour chosen by its id. Grabbing a
 * button renders it, which drives the request through the handler, so the tests read the recorded
 * ids and the grabbed pixels afterwards.
 */
#include "Nvx/Dll/NvxButtonOwnerDraw.h"
#include "Nvx/Dll/NvxMessages.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ui::windowHandle;

class NvxButtonOwnerDrawTest : public ::testing::Test {
 protected:
  NvxButtonOwnerDrawTest() {
    top.resize(300, 200);
    owner = new QWidget(&top);
    owner->setGeometry(0, 0, 300, 200);
    for (int id : {11, 12}) {
      auto* button = new QPushButton(QStringLiteral("Button %1").arg(id), owner);
      button->setGeometry(10 + (id - 11) * 110, 10, 100, 30);
      HWND h = windowHandle(button);
      platform::ui::SetDlgCtrlID(h, id);
      CButton::SetButtonStyle(h, BS_OWNERDRAW);
      buttons.push_back(button);
    }
    top.show();
    QCoreApplication::processEvents();
    // The owner is attached only after show and processEvents, when the widgets and their control
    // ids are already in place.
    ownerWnd.SubclassWindow(windowHandle(owner));
  }

  // Must run before the first grab, because a request sent without this handler leaves neither a
  // record nor paint.
  void answerDrawRequests() {
    platform::ui::setMessageHandler(ownerWnd.GetSafeHwnd(), WM_NVX_BUTTON_OWNER_DRAW_DRAWBUTTON,
                                    [this](WPARAM id, LPARAM item) {
                                      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(item);
                                      requests.push_back(static_cast<int>(id));
                                      itemIds.push_back(static_cast<int>(draw->CtlID));
                                      QPainter* painter = platform::ui::painterOfDc(draw->hDC);
                                      painter->fillRect(draw->rcItem.left, draw->rcItem.top, draw->rcItem.right,
                                                        draw->rcItem.bottom, id == 11 ? Qt::red : Qt::blue);
                                      return LRESULT{0};
                                    });
  }

  // Compares every pixel with the one at (0, 0); an image without pixels counts as uniform.
  static bool uniform(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
  }

  // Declared before ownerWnd, so the CWnd is destroyed while the widget it is attached to still
  // exists. The owner and the buttons are freed by their Qt parents.
  QWidget top;
  QWidget* owner;
  std::vector<QPushButton*> buttons;
  CWnd ownerWnd;
  std::vector<int> requests, itemIds;
};

TEST_F(NvxButtonOwnerDrawTest, EachButtonForwardsItsOwnId) {
  answerDrawRequests();
  CNvxButtonOwnerDraw first(&ownerWnd), second(&ownerWnd);
  first.SubclassButton(11);
  second.SubclassButton(12);
  ASSERT_EQ(windowHandle(buttons[0]), first.GetSafeHwnd());
  const QImage red = buttons[0]->grab().toImage();
  const QImage blue = buttons[1]->grab().toImage();
  EXPECT_EQ((std::vector<int>{11, 12}), requests);
  EXPECT_EQ(requests, itemIds);
  EXPECT_EQ(QColor(Qt::red).rgb(), red.pixel(50, 15));
  EXPECT_EQ(QColor(Qt::blue).rgb(), blue.pixel(50, 15));
  EXPECT_TRUE(uniform(red)) << "the owner's drawing only";
}

// The ordinary grab has to come before SubclassButton: it proves that the same button shows a face
// when it draws itself, so the later uniform image means something.
TEST_F(NvxButtonOwnerDrawTest, AButtonWhoseOwnerDoesNotAnswerStaysBlank) {
  const QImage ordinary = buttons[0]->grab().toImage();
  ASSERT_FALSE(uniform(ordinary)) << "a push button draws a face and its text";
  CNvxButtonOwnerDraw button(&ownerWnd);
  button.SubclassButton(11);
  EXPECT_TRUE(uniform(buttons[0]->grab().toImage()));
}

// Without an owner there is no window in which to look up id 11, so SubclassButton leaves the
// handle null.
TEST(NvxButtonOwnerDrawClassTest, IsTypedButNotCreatable) {
  CNvxButtonOwnerDraw button(nullptr);
  EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
  EXPECT_EQ(nullptr, RUNTIME_CLASS(CNvxButtonOwnerDraw)->CreateObject());
  button.SubclassButton(11);
  EXPECT_EQ(nullptr, button.GetSafeHwnd());
}

}  // namespace
