#include "platform/ui/QtPromptPort.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/FrameworkTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

QMessageBox::Icon qtIcon(prompt::Icon icon) {
  switch (icon) {
    case prompt::Icon::Information: return QMessageBox::Information;
    case prompt::Icon::Warning: return QMessageBox::Warning;
    case prompt::Icon::Error: return QMessageBox::Critical;
    case prompt::Icon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

std::vector<std::pair<QMessageBox::StandardButton, prompt::Answer>> buttonsFor(prompt::Buttons buttons) {
  using A = prompt::Answer;
  switch (buttons) {
    case prompt::Buttons::OkCancel: return {{QMessageBox::Ok, A::Ok}, {QMessageBox::Cancel, A::Cancel}};
    case prompt::Buttons::YesNo: return {{QMessageBox::Yes, A::Yes}, {QMessageBox::No, A::No}};
    case prompt::Buttons::YesNoCancel:
      return {{QMessageBox::Yes, A::Yes}, {QMessageBox::No, A::No}, {QMessageBox::Cancel, A::Cancel}};
    case prompt::Buttons::RetryCancel: return {{QMessageBox::Retry, A::Retry}, {QMessageBox::Cancel, A::Cancel}};
    case prompt::Buttons::AbortRetryIgnore:
      return {{QMessageBox::Abort, A::Abort}, {QMessageBox::Retry, A::Retry}, {QMessageBox::Ignore, A::Ignore}};
    default: return {{QMessageBox::Ok, A::Ok}};
  }
}

}  // namespace

QtPromptPort::QtPromptPort() : previous_(prompt::port()) { prompt::setPort(this); }

QtPromptPort::~QtPromptPort() {
  if (prompt::port() == this) prompt::setPort(previous_);
}

prompt::Reply QtPromptPort::ask(const prompt::Message& message) {
  auto* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) return askOnGuiThread(message);
  prompt::Reply reply;
  QMetaObject::invokeMethod(app, [&] { reply = askOnGuiThread(message); }, Qt::BlockingQueuedConnection);
  return reply;
}

prompt::Reply QtPromptPort::askOnGuiThread(const prompt::Message& message) {
  // Over the active window; with none (work of a worker thread), over the program's own.
  QWidget* over = QApplication::activeWindow();
  if (over == nullptr) over = QApplication::activeModalWidget();
  if (over == nullptr && Application::Instance() != nullptr) over = Application::Instance()->GetMainWnd();
  QMessageBox box(over);
  // Over the frame where the window manager put it, also for a box at the program's start.
  CentreOnPlacedOwner(box);
  box.setIcon(qtIcon(message.icon));
  box.setWindowTitle(message.caption.empty() ? QCoreApplication::applicationName()
                                             : QString::fromStdString(message.caption));
  box.setText(QString::fromStdString(message.text));
  std::vector<std::pair<QAbstractButton*, prompt::Answer>> answers;
  // Enter presses the message's default button: the first one unless the question names its
  // own (Windows' rule, which QMessageBox's own choice does not follow for every set).
  const prompt::Answer enter = prompt::defaultAnswer(message);
  for (const auto& [button, answer] : buttonsFor(message.buttons)) {
    QPushButton* added = box.addButton(button);
    answers.emplace_back(added, answer);
    if (answer == enter) box.setDefaultButton(added);
    // The close box and Escape give what nobody's answer gives.
    if (answer == prompt::unansweredAnswer(message)) box.setEscapeButton(added);
  }
  QCheckBox* silence = nullptr;
  if (!message.name.empty()) {
    silence = new QCheckBox(QString::fromStdString(texts::doNotShowAgain()), &box);
    box.setCheckBox(silence);
  }
  box.exec();
  prompt::Reply reply;
  // Closing the box without a button gives what nobody's answer gives.
  reply.answer = prompt::unansweredAnswer(message);
  for (const auto& [button, answer] : answers)
    if (box.clickedButton() == button) reply.answer = answer;
  reply.silence = silence && silence->isChecked();
  return reply;
}

}  // namespace platform::ui
