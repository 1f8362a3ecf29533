#include "platform/ui/QtPromptPort.h"

#include "platform/ui/CaptionWidth.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/FrameworkTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>
#include <algorithm>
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

// Whether the text reads as Chinese (a message of a Chinese string table): more Chinese
// characters than Latin letters, so an English message naming a Chinese file stays English.
bool readsAsChinese(const QString& text) {
  const auto chinese = std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
  const auto latin = std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
  return chinese > latin;
}

// The button texts of a Chinese message box as Windows writes them.
QString chineseButtonText(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok: return QString::fromUtf8("确定");
    case QMessageBox::Cancel: return QString::fromUtf8("取消");
    case QMessageBox::Yes: return QString::fromUtf8("是(&Y)");
    case QMessageBox::No: return QString::fromUtf8("否(&N)");
    case QMessageBox::Retry: return QString::fromUtf8("重试(&R)");
    case QMessageBox::Abort: return QString::fromUtf8("中止(&A)");
    case QMessageBox::Ignore: return QString::fromUtf8("忽略(&I)");
    default: return QString();
  }
}

// The box is at least as wide as its caption needs in the title bar: a short text would leave
// the box narrow and the window manager would cut the caption.
void fitCaption(QMessageBox& box) {
  const int needed = captionWidth(box, box.windowTitle());
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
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
  // A main window not shown yet has no place: the box of a program's start-up stands on the
  // screen's centre, not where the unplaced frame happens to read.
  if (over != nullptr && !over->isVisible()) over = nullptr;
  QMessageBox box(over);
  // Over the frame where the window manager put it, also for a box at the program's start.
  CentreOnPlacedOwner(box);
  box.setIcon(qtIcon(message.icon));
  box.setWindowTitle(message.caption.empty() ? QCoreApplication::applicationName()
                                             : QString::fromStdString(message.caption));
  box.setText(QString::fromStdString(message.text));
  std::vector<std::pair<QAbstractButton*, prompt::Answer>> answers;
  // The buttons speak the message's language: a Chinese message of a program whose own texts
  // are English ("本程序已经启动！") is not answered with "OK".
  const bool chinese = readsAsChinese(box.text());
  // Enter presses the button the question states (QMessageBox's own choice would differ).
  const prompt::Answer enter = prompt::defaultAnswer(message);
  for (const auto& [button, answer] : buttonsFor(message.buttons())) {
    QPushButton* added = box.addButton(button);
    if (chinese && !chineseButtonText(button).isEmpty()) added->setText(chineseButtonText(button));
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
  fitCaption(box);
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
