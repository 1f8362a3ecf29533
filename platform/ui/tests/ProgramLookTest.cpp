// Tool bars with pictures and plain tips, first window sizes, and Qt's Chinese texts.
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocumentTexts.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/ToolBarPictures.h"
#include "platform/ui/WindowSizes.h"
#include "tools/testsupport/StylePictures.h"
#include "tools/testsupport/SuiteLook.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

namespace ui = platform::ui;

TEST(ToolBarPictures, TipsLoseAcceleratorMnemonicAndEllipsis) {
  const struct {
    const char* text;
    const char* tip;
  } cases[] = {
      {"(&N)新文件\tStrg+N", "新文件"},
      {"传输文件...\tCtrl+T", "传输文件"},
      {"删除应用软件…", "删除应用软件"},
      {"&Open...", "Open"},
      {"Save &as", "Save as"},
      {"Fish && Chips", "Fish & Chips"},
      {"关于 Halvo(&A)...", "关于 Halvo"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::ToolTipOfCommandText(QString::fromUtf8(c.text)), QString::fromUtf8(c.tip)) << c.text;
}

TEST(ToolBarPictures, EveryButtonShowsAPictureAndItsTextAsTip) {
  ui::MainFrame frame(1, false);
  // A command a menu made first, with its accelerator in the text, and one without any text yet.
  frame.AddCommand(nullptr, 0x8001, QString::fromUtf8("传输文件...\tCtrl+T"));
  frame.AddCommand(nullptr, ui::ID_FILE_OPEN, QString());
  QToolBar* bar = frame.AddToolBarFromTable({{0x8001, "传输文件", QStyle::SP_ArrowDown},
                                             {0, nullptr, QStyle::SP_CustomBase},
                                             {ui::ID_FILE_OPEN, nullptr, QStyle::SP_DialogOpenButton},
                                             {0x8002, "(&S)保存\tStrg+S", QStyle::SP_DialogSaveButton}},
                                            nullptr, QStringLiteral("toolbar59392"));
  EXPECT_EQ(bar->objectName(), "toolbar59392");
  EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(frame.CommandAction(0x8001)->toolTip(), QString::fromUtf8("传输文件"));
  EXPECT_EQ(frame.CommandAction(0x8002)->toolTip(), QString::fromUtf8("保存"));
  // The menu made later gives the text, and with it the tip.
  frame.AddCommand(nullptr, ui::ID_FILE_OPEN, QStringLiteral("&Open...\tCtrl+O"));
  EXPECT_EQ(frame.CommandAction(ui::ID_FILE_OPEN)->text(), "&Open...\tCtrl+O");
  EXPECT_EQ(frame.CommandAction(ui::ID_FILE_OPEN)->toolTip(), "Open");
  // A text an update function gives later is the tip too.
  frame.CommandAction(0x8002)->setText(QStringLiteral("Store\tCtrl+S"));
  EXPECT_EQ(frame.CommandAction(0x8002)->toolTip(), "Store");
  // A tip of the program's own (its string table's) stays, also when the text changes.
  frame.CommandAction(0x8001)->setToolTip(QStringLiteral("Send files to the instrument"));
  frame.CommandAction(0x8001)->setText(QStringLiteral("Transfer...\tCtrl+T"));
  EXPECT_EQ(frame.CommandAction(0x8001)->toolTip(), "Send files to the instrument");
  for (QAction* action : bar->actions())
    if (!action->isSeparator()) EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->toolTip().toStdString();
  // A bar made elsewhere: a button without any picture gets a built-in one.
  QToolBar other;
  QAction* bare = other.addAction(QStringLiteral("&Print...\tCtrl+P"));
  ui::ShowPictures(&other);
  EXPECT_FALSE(bare->icon().pixmap(16, 16).isNull());
  EXPECT_EQ(bare->toolTip(), "Print");
}

// The style's first picture reads the icon theme's index: a tool bar's pictures are asked of
// the style as the bar is drawn, not while the window is built, and are then the style's.
TEST(ToolBarPictures, TheStylesPicturesAreAskedForWhenTheBarIsDrawn) {
  testsupport::StylePictures style;
  ui::MainFrame frame(1, false);
  QToolBar* bar = frame.AddToolBarFromTable({{0x8001, "Check Data", QStyle::SP_ArrowDown},
                                             {0x8002, "Format", QStyle::SP_DriveHDIcon, "terrak-no-such-picture"}},
                                            nullptr, QStringLiteral("toolbar128"));
  QToolBar other;
  other.addAction(QStringLiteral("&Defaults"));
  ui::ShowPictures(&other);
  const struct {
    QAction* action;
    QStyle::StandardPixmap picture;
  } buttons[] = {{frame.CommandAction(0x8001), QStyle::SP_ArrowDown},
                 {frame.CommandAction(0x8002), QStyle::SP_DriveHDIcon},
                 {other.actions().front(), QStyle::SP_FileDialogDetailedView}};
  for (const auto& button : buttons)
    EXPECT_EQ(style.asked(button.picture), 0) << button.action->text().toStdString() << ": asked before it was drawn";
  frame.show();
  other.show();
  bar->grab();
  other.grab();
  for (const auto& button : buttons) {
    EXPECT_GT(style.asked(button.picture), 0) << button.action->text().toStdString() << ": drawn without its picture";
    EXPECT_EQ(button.action->icon().pixmap(16, 16).toImage(), style.own(button.picture).pixmap(16, 16).toImage())
        << button.action->text().toStdString();
  }
}

TEST(WindowSizes, AFrameOpensUsableAndWideEnoughForItsToolBars) {
  ui::MainFrame frame(1, true);
  EXPECT_EQ(frame.size(), ui::UsableWindowSize(&frame));
  EXPECT_EQ(ui::UsableWindowSize(&frame), QSize(800, 600).boundedTo(frame.screen()->availableGeometry().size()));
  // A row of bars wider than the first size: the first show widens the frame (within the screen).
  frame.resize(300, 300);
  std::vector<ui::MainFrame::ToolBarButton> buttons;
  for (int id = 0x8100; id < 0x8100 + 14; ++id) buttons.push_back({id, "Tool", QStyle::SP_FileIcon});
  QToolBar* bar = frame.AddToolBarFromTable(buttons, nullptr);
  frame.show();
  QApplication::processEvents();
  EXPECT_GE(frame.width(), std::min(bar->sizeHint().width(), frame.screen()->availableGeometry().width()));
  auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  EXPECT_TRUE(overflow == nullptr || !overflow->isVisible());

  // A document window takes three quarters of the area, not a bare title strip.
  auto* child = new QMdiSubWindow;
  child->setWidget(new QWidget);
  ui::SetFirstDocumentSize(child, frame.MdiArea());
  frame.MdiArea()->addSubWindow(child);
  child->show();
  QApplication::processEvents();
  const QSize room = frame.MdiArea()->viewport()->size();
  EXPECT_GE(child->width(), std::min(400, room.width()));
  EXPECT_GE(child->height(), std::min(300, room.height()));
  EXPECT_LE(child->width(), room.width());
  frame.close();
}

// A dialog placed partly off its screen comes back inside it when shown, and one that grows
// past the screen's edge while shown moves in; one larger than the screen keeps its left edge
// on it.
TEST(WindowSizes, ADialogStaysInsideItsScreenWhenShownAndWhenItGrows) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  ui::Dialog dialog;
  dialog.resize(300, 200);
  dialog.move(room.right() - 100, room.bottom() - 50);
  ASSERT_TRUE(dialog.Create(0));
  EXPECT_TRUE(room.contains(dialog.frameGeometry())) << "shown at " << dialog.frameGeometry().x() << ","
                                                    << dialog.frameGeometry().y();
  dialog.move(room.right() + 1 - dialog.frameGeometry().width(), room.top());
  // Its frame is fixed: the program gives it its new size.
  dialog.setFixedSize(dialog.width() + 200, dialog.height());
  EXPECT_TRUE(room.contains(dialog.frameGeometry())) << "grown to " << dialog.frameGeometry().right();
  dialog.setFixedSize(room.width() + 100, dialog.height());
  EXPECT_EQ(dialog.frameGeometry().left(), room.left());
}

// A window no window manager frames: the outer size is its size, and once the frame has had
// its time to come nothing is left watching the window's events.
TEST(WindowSizes, AnOuterSizeWhoseFrameNeverComesLeavesNothingWatchingTheWindow) {
  QWidget window;
  window.setWindowFlag(Qt::FramelessWindowHint);
  ui::SetOuterSize(&window, QSize(500, 400));
  window.show();
  EXPECT_EQ(window.size(), QSize(500, 400));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.children().isEmpty(); }, ui::kOuterSizeFrameWaitMs + 3000))
      << window.children().size() << " object(s) still kept by the window";
}

TEST(ProgramLook, AChineseProgramGetsQtsChineseButtonsAndItsIcon) {
  const QIcon icon = ui::ProgramIcon(QStringLiteral("NoSuchProgram"));
  ASSERT_FALSE(icon.pixmap(32, 32).isNull()) << "a program without an icon resource gets the built-in badge";
  EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
  {
    testsupport::ProgramLookScope look;
    ui::SetProgramLook(icon, ui::ResourceLanguage::Chinese);
    QWidget window;
    EXPECT_EQ(window.windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
    const QString cancel = QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text();
    EXPECT_TRUE(cancel.contains(QString::fromUtf8("取消"))) << cancel.toStdString();
  }
  EXPECT_TRUE(QApplication::windowIcon().isNull());
  EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// The framework's own prompts follow the program's language; an English program keeps them.
TEST(ProgramLook, TheFrameworksPromptsSpeakTheProgramsLanguage) {
  namespace texts = ui::texts;
  const struct {
    const char* english;
    const char* chinese;
  } cases[] = {
      {"Save changes to 测量格式二.frt?", "是否保存对 测量格式二.frt 的更改？"},
      {"Please enter a number.", "请输入一个数字。"},
      {"Please enter an integer.", "请输入一个整数。"},
      {"Please enter an integer between 1 and 20.", "请输入一个介于 1 和 20 之间的整数。"},
      {"Untitled", "无标题"},
      {"Z:\\数据\\a.frt was changed on disk since it was opened or last saved.\n"
       "Replace it with this document and lose those changes?",
       "Z:\\数据\\a.frt 在打开或上次保存之后已在磁盘上被更改。\n是否用此文档替换它并放弃那些更改？"},
      {"Cannot save Z:\\数据\\a.frt:\nthe file is open in another window of this program\nThe file on disk is unchanged.",
       "无法保存 Z:\\数据\\a.frt：\n此文件已在本程序的另一个窗口中打开\n磁盘上的文件没有改变。"},
  };
  const auto shownTexts = [&] {
    return std::vector<std::string>{texts::saveChanges("测量格式二.frt"),
                                    texts::parseReal(),
                                    texts::parseInteger(),
                                    texts::integerRange(1, 20),
                                    texts::untitled(),
                                    texts::replaceChangedFile("/数据/a.frt"),
                                    texts::cannotSaveDocument("/数据/a.frt", texts::openInAnotherWindow())};
  };
  const std::vector<std::string> english = shownTexts();
  std::vector<std::string> chinese;
  {
    testsupport::ProgramLookScope look;
    ui::SetProgramLook(ui::ProgramIcon(QStringLiteral("NoSuchProgram")), ui::ResourceLanguage::Chinese);
    EXPECT_EQ(ui::ProgramLanguage(), ui::ResourceLanguage::Chinese);
    chinese = shownTexts();
  }
  EXPECT_EQ(ui::ProgramLanguage(), ui::ResourceLanguage::English) << "the look's scope puts the language back";
  ASSERT_EQ(english.size(), std::size(cases));
  for (std::size_t i = 0; i < english.size(); ++i) {
    EXPECT_EQ(english[i], cases[i].english);
    EXPECT_EQ(chinese[i], cases[i].chinese);
  }
}

}  // namespace
