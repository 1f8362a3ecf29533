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

TERRAK_QUESTION(kOkCancelOk, "QtPromptPort", "okCancelOk", OkCancel, Ok, System);
TERRAK_QUESTION(kOkCancelCancel, "QtPromptPort", "okCancelCancel", OkCancel, Cancel, Suite);
TERRAK_QUESTION(kYesNoYes, "QtPromptPort", "yesNoYes", YesNo, Yes, System);
TERRAK_QUESTION(kYesNoNo, "QtPromptPort", "yesNoNo", YesNo, No, Suite);
TERRAK_QUESTION(kYesNoCancelYes, "QtPromptPort", "yesNoCancelYes", YesNoCancel, Yes, System);
TERRAK_QUESTION(kYesNoCancelCancel, "QtPromptPort", "yesNoCancelCancel", YesNoCancel, Cancel, Suite);
TERRAK_QUESTION(kRetryCancelRetry, "QtPromptPort", "retryCancelRetry", RetryCancel, Retry, System);
TERRAK_QUESTION(kAbortRetryIgnoreAbort, "QtPromptPort", "abortRetryIgnoreAbort", AbortRetryIgnore, Abort, System);
TERRAK_QUESTION(kAbortRetryIgnoreIgnore, "QtPromptPort", "abortRetryIgnoreIgnore", AbortRetryIgnore, Ignore, System);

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
    const Question& question;
    QMessageBox::StandardButton press;
    Answer answer;
    std::string name;
    bool tick;
    bool silence;
  };
  const Case cases[] = {
      {kOkCancelOk, QMessageBox::Cancel, Answer::Cancel, "", false, false},
      {kYesNoCancelYes, QMessageBox::No, Answer::No, "", false, false},
      {kOkCancelCancel, QMessageBox::Ok, Answer::Ok, "KDR_DeleteShortCutWarning", true, true},
      {kOkCancelCancel, QMessageBox::Ok, Answer::Ok, "KDR_DeleteShortCutWarning", false, false},
  };
  platform::ui::QtPromptPort qtPort;
  for (const Case& c : cases) {
    Message message;
    message.text = "Delete the short cut?";
    message.caption = "Codelist";
    message.question = &c.question;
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
    const Question& question;
    std::optional<Answer> unanswered;
    Answer answer;
  } cases[] = {
      {kYesNoYes, std::nullopt, Answer::No},
      {kYesNoCancelYes, std::nullopt, Answer::Cancel},
      {kOkCancelOk, std::nullopt, Answer::Cancel},
      {kYesNoNo, Answer::Yes, Answer::Yes},
  };
  platform::ui::QtPromptPort qtPort;
  for (const auto& c : cases) {
    Message message;
    message.text = "Replace the file?";
    message.question = &c.question;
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

// Enter presses the button the question states as its default, for every set of buttons.
TEST(QtPromptPort, EnterPressesTheDefaultButton) {
  const Question* const cases[] = {&kYesNoYes,       &kYesNoNo,           &kOkCancelOk,       &kOkCancelCancel,
                                   &kYesNoCancelYes, &kYesNoCancelCancel, &kRetryCancelRetry, &kAbortRetryIgnoreAbort,
                                   &kAbortRetryIgnoreIgnore};
  platform::ui::QtPromptPort qtPort;
  for (const Question* c : cases) {
    Message message;
    message.text = "Replace the file?";
    message.question = c;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
      if (QMessageBox* box = shownBox()) {
        pressed = true;
        testsupport::pressEnterWhereTheFocusIs(*box);
      }
    });
    EXPECT_EQ(qtPort.ask(message).answer, c->enter) << c->id;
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
    const Question* question;
    QStringList expected;
  } cases[] = {{"本程序已经启动！", nullptr, {QString::fromUtf8("确定")}},
               {"放弃这些记录？", &kYesNoNo, {QString::fromUtf8("是(&Y)"), QString::fromUtf8("否(&N)")}},
               {"The program is running already.", nullptr, {QStringLiteral("OK")}},
               {"Could not open file.\nC:\\测量数据\\点.tesk", nullptr, {QStringLiteral("OK")}}};
  platform::ui::QtPromptPort qtPort;
  for (const auto& c : cases) {
    Message message;
    message.text = c.text;
    message.question = c.question;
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
    const Question& question;
    Answer answer;
  } cases[] = {
      {kYesNoYes, Answer::No},
      {kYesNoNo, Answer::No},
      {kOkCancelOk, Answer::Cancel},
      {kYesNoCancelYes, Answer::Cancel},
  };
  platform::ui::QtPromptPort qtPort;
  for (const auto& c : cases) {
    Message message;
    message.text = "Delete the folder and all its files?";
    message.question = &c.question;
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
    message.question = &kRetryCancelRetry;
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

// AfxMessageBox asks a question with the buttons and the default its descriptor states and
// the icon of its type; without a descriptor it is a notice, whatever buttons a type word
// would once have named.
TEST(QtPromptPort, AfxMessageBoxTakesTheQuestionsDefaultAndTheTypesIcon) {
  namespace ui = platform::ui;
  const struct {
    const Question& question;
    unsigned type;
    int answer;
  } cases[] = {
      {kYesNoYes, ui::MB_ICONQUESTION, ui::IDYES},
      {kYesNoNo, ui::MB_ICONEXCLAMATION, ui::IDNO},
      {kYesNoCancelCancel, ui::MB_OK, ui::IDCANCEL},
      {kOkCancelCancel, ui::MB_ICONQUESTION, ui::IDCANCEL},
      {kAbortRetryIgnoreIgnore, ui::MB_ICONERROR, ui::IDIGNORE},
  };
  for (const auto& c : cases) {
    ScriptedPrompt user;
    EXPECT_EQ(ui::AfxMessageBox(c.question, "Replace the file?", c.type), c.answer) << c.question.id;
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown().front().icon, ui::iconOf(c.type));
    EXPECT_EQ(user.shown().front().buttons(), c.question.buttons);
  }
  ScriptedPrompt user;
  EXPECT_EQ(ui::AfxMessageBox("The file was replaced.", 0x04 | ui::MB_ICONINFORMATION), ui::IDOK);
  EXPECT_EQ(user.shown().at(0).buttons(), Buttons::Ok);
}

}  // namespace
