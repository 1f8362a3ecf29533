#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/TestSupport.h"

#include <QKeyEvent>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using namespace platform::prompt;

// The message box shown, nullptr when none is.
QMessageBox* shownBox() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  return nullptr;
}

// Answers the next message box: ticks its check box when asked to and presses button.
void answerNextBox(QMessageBox::StandardButton button, bool tick, QString* seenCaption, bool* hadCheckBox) {
  QTimer::singleShot(0, [=] {
    QMessageBox* box = shownBox();
    if (box == nullptr) {
      ADD_FAILURE() << "no message box shown";
      return;
    }
    *seenCaption = box->windowTitle();
    *hadCheckBox = box->checkBox() != nullptr;
    if (tick && box->checkBox()) box->checkBox()->setChecked(true);
    box->button(button)->click();
  });
}

TEST(QtPromptPort, AnswersWithTheButtonPressedAndTheSilenceTick) {
  struct Case {
    Buttons buttons;
    QMessageBox::StandardButton press;
    Answer answer;
    std::string name;
    bool tick;
    bool silence;
  };
  const Case cases[] = {
      {Buttons::OkCancel, QMessageBox::Cancel, Answer::Cancel, "", false, false},
      {Buttons::YesNoCancel, QMessageBox::No, Answer::No, "", false, false},
      {Buttons::OkCancel, QMessageBox::Ok, Answer::Ok, "KDR_DeleteShortCutWarning", true, true},
      {Buttons::OkCancel, QMessageBox::Ok, Answer::Ok, "KDR_DeleteShortCutWarning", false, false},
  };
  platform::ui::QtPromptPort qtPort;
  for (const Case& c : cases) {
    Message message;
    message.text = "Delete the short cut?";
    message.caption = "Codelist";
    message.buttons = c.buttons;
    message.icon = Icon::Warning;
    message.name = c.name;
    QString caption;
    bool hadCheckBox = false;
    answerNextBox(c.press, c.tick, &caption, &hadCheckBox);
    Reply reply = qtPort.ask(message);
    EXPECT_EQ(reply.answer, c.answer);
    EXPECT_EQ(reply.silence, c.silence);
    EXPECT_EQ(caption, "Codelist");
    EXPECT_EQ(hadCheckBox, !c.name.empty());
  }
}

// A box closed without a button answers as nobody's answer does: No or Cancel, or the
// question's own safe answer.
TEST(QtPromptPort, ClosingTheBoxGivesTheSafeAnswer) {
  const struct {
    Buttons buttons;
    std::optional<Answer> unanswered;
    Answer answer;
  } cases[] = {
      {Buttons::YesNo, std::nullopt, Answer::No},
      {Buttons::YesNoCancel, std::nullopt, Answer::Cancel},
      {Buttons::OkCancel, std::nullopt, Answer::Cancel},
      {Buttons::YesNo, Answer::Yes, Answer::Yes},
  };
  platform::ui::QtPromptPort qtPort;
  for (const auto& c : cases) {
    Message message;
    message.text = "Replace the file?";
    message.buttons = c.buttons;
    message.unanswered = c.unanswered;
    bool closed = false;
    QTimer::singleShot(0, [&] {
      if (QMessageBox* box = shownBox()) {
        closed = true;
        box->done(0);  // as the window closes without a button
      }
    });
    EXPECT_EQ(qtPort.ask(message).answer, c.answer);
    EXPECT_TRUE(closed);
  }
}

// Enter presses the button the question names as its default, else the first, as Windows
// makes it, for every set of buttons.
TEST(QtPromptPort, EnterPressesTheDefaultButton) {
  const struct {
    Buttons buttons;
    std::optional<Answer> defaultButton;
    Answer answer;
  } cases[] = {
      {Buttons::YesNo, std::nullopt, Answer::Yes},          {Buttons::YesNo, Answer::No, Answer::No},
      {Buttons::OkCancel, std::nullopt, Answer::Ok},        {Buttons::OkCancel, Answer::Cancel, Answer::Cancel},
      {Buttons::YesNoCancel, std::nullopt, Answer::Yes},    {Buttons::YesNoCancel, Answer::Cancel, Answer::Cancel},
      {Buttons::RetryCancel, std::nullopt, Answer::Retry},  {Buttons::AbortRetryIgnore, std::nullopt, Answer::Abort},
      {Buttons::AbortRetryIgnore, Answer::Ignore, Answer::Ignore},
  };
  platform::ui::QtPromptPort qtPort;
  for (const auto& c : cases) {
    Message message;
    message.text = "Replace the file?";
    message.buttons = c.buttons;
    message.defaultButton = c.defaultButton;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
      if (QMessageBox* box = shownBox()) {
        pressed = true;
        testsupport::pressEnterWhereTheFocusIs(*box);
      }
    });
    EXPECT_EQ(qtPort.ask(message).answer, c.answer);
    EXPECT_TRUE(pressed);
  }
}

// A box of a program's start-up, asked before its main window is shown (the window has no
// place yet): it opens centred on the screen, not where the unplaced frame happens to read.
TEST(QtPromptPort, ABoxBeforeTheMainWindowIsShownOpensCentredOnTheScreen) {
  testsupport::ScopedRegistry registry;
  platform::ui::Application app("CentreProbe");
  auto* frame = new platform::ui::MainFrame(128, false);
  frame->setGeometry(10, 20, 300, 200);
  app.SetMainWnd(frame);
  platform::ui::QtPromptPort qtPort;
  QPoint centre;
  QPoint screenCentre;
  QTimer::singleShot(0, [&] {
    if (QMessageBox* box = shownBox()) {
      centre = box->frameGeometry().center();
      screenCentre = box->screen()->availableGeometry().center();
      box->done(0);
    }
  });
  Message message;
  message.text = "The file cannot be read.";
  qtPort.ask(message);
  EXPECT_FALSE(screenCentre.isNull()) << "no box shown";
  EXPECT_LE((centre - screenCentre).manhattanLength(), 40)
      << "the box at " << centre.x() << "," << centre.y() << ", the screen's centre " << screenCentre.x() << ","
      << screenCentre.y();
  delete frame;
}

// A short text under a long caption: the box is wide enough for the caption and the title
// bar's icon and buttons, so no window manager cuts it.
TEST(QtPromptPort, TheBoxIsAsWideAsItsCaptionNeeds) {
  platform::ui::QtPromptPort qtPort;
  Message message;
  message.text = "OK?";
  message.caption = "The instrument's answers are damaged - communication error";
  int width = 0;
  QString caption;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = shownBox();
    if (box == nullptr) return ADD_FAILURE() << "no message box shown";
    width = box->width();
    caption = box->windowTitle();
    QFont bold = box->font();
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(caption) + 100) << "the caption would be cut";
    box->button(QMessageBox::Ok)->click();
  });
  qtPort.ask(message);
  EXPECT_EQ(caption.toStdString(), message.caption);
}

// The buttons speak the message's language, whatever the program's: a Chinese message of an
// English program is answered with 确定, an English one (naming a Chinese file too) with OK.
TEST(QtPromptPort, TheButtonsSpeakTheMessagesLanguage) {
  const struct {
    const char* text;
    Buttons buttons;
    QStringList expected;
  } cases[] = {{"本程序已经启动！", Buttons::Ok, {QString::fromUtf8("确定")}},
               {"放弃这些记录？", Buttons::YesNo, {QString::fromUtf8("是(&Y)"), QString::fromUtf8("否(&N)")}},
               {"The program is running already.", Buttons::Ok, {QStringLiteral("OK")}},
               {"Could not open file.\nC:\\测量数据\\点.tesk", Buttons::Ok, {QStringLiteral("OK")}}};
  platform::ui::QtPromptPort qtPort;
  for (const auto& c : cases) {
    Message message;
    message.text = c.text;
    message.buttons = c.buttons;
    QStringList shown;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = shownBox();
      if (box == nullptr) return ADD_FAILURE() << "no message box shown";
      for (QAbstractButton* button : box->buttons()) shown << button->text();
      box->buttons().front()->click();
    });
    qtPort.ask(message);
    shown.sort();
    QStringList expected = c.expected;
    expected.sort();
    EXPECT_EQ(shown, expected) << c.text;
  }
}

// Escape, as the close box, gives what nobody's answer gives, also where Enter would press
// the destructive answer.
TEST(QtPromptPort, EscapeGivesTheSafeAnswer) {
  const struct {
    Buttons buttons;
    std::optional<Answer> defaultButton;
    Answer answer;
  } cases[] = {
      {Buttons::YesNo, std::nullopt, Answer::No},
      {Buttons::YesNo, Answer::No, Answer::No},
      {Buttons::OkCancel, std::nullopt, Answer::Cancel},
      {Buttons::YesNoCancel, std::nullopt, Answer::Cancel},
  };
  platform::ui::QtPromptPort qtPort;
  for (const auto& c : cases) {
    Message message;
    message.text = "Delete the folder and all its files?";
    message.buttons = c.buttons;
    message.defaultButton = c.defaultButton;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
      if (QMessageBox* box = shownBox()) {
        pressed = true;
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : box;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &escape);
      }
    });
    EXPECT_EQ(qtPort.ask(message).answer, c.answer);
    EXPECT_TRUE(pressed);
  }
}

TEST(QtPromptPort, AsksFromAWorkerThreadOnTheGuiThread) {
  platform::ui::QtPromptPort qtPort;
  Reply reply;
  QEventLoop loop;
  std::thread worker([&] {
    Message message;
    message.text = "Retry the transfer?";
    message.buttons = Buttons::RetryCancel;
    reply = qtPort.ask(message);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // Presses Retry once the box is up, on the GUI thread.
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (QMessageBox* box = shownBox()) {
      EXPECT_EQ(box->thread(), QApplication::instance()->thread());
      box->button(QMessageBox::Retry)->click();
      presser.stop();
    }
  });
  presser.start(10);
  loop.exec();
  worker.join();
  EXPECT_EQ(reply.answer, Answer::Retry);
}

// AfxMessageBox's type names the default button with its MB_DEFBUTTONn bit: Enter (a scripted
// user who presses it) answers with that button; without one, or past the box's last button,
// with the first.
TEST(QtPromptPort, AfxMessageBoxTakesTheDefaultButtonItsTypeNames) {
  namespace ui = platform::ui;
  const struct {
    unsigned type;
    int answer;
  } cases[] = {
      {ui::MB_YESNO, ui::IDYES},
      {ui::MB_YESNO | ui::MB_DEFBUTTON2, ui::IDNO},
      {ui::MB_YESNOCANCEL | ui::MB_DEFBUTTON3, ui::IDCANCEL},
      {ui::MB_OKCANCEL | ui::MB_DEFBUTTON2 | ui::MB_ICONQUESTION, ui::IDCANCEL},
      {ui::MB_OKCANCEL | ui::MB_DEFBUTTON3, ui::IDOK},
      {ui::MB_ABORTRETRYIGNORE | ui::MB_DEFBUTTON2, ui::IDRETRY},
  };
  for (const auto& c : cases) {
    ScriptedPrompt user;
    EXPECT_EQ(ui::AfxMessageBox("Replace the file?", c.type), c.answer) << std::hex << c.type;
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown().front().icon, ui::iconOf(c.type));
  }
}

}  // namespace
