#pragma once
// The checks every program's look test makes of its windows, each failure added to the
// running test: the window icon is the program's, every tool bar button shows a picture
// with a plain tool tip and none hides behind the overflow mark, the window opens at a
// usable size, and Qt's standard file dialog opened from the window and the prompts the
// program shows speak the program's language. Screenshots go to the artefact folder ("suite-look/<name>.png").

#include <QIcon>
#include <QSize>
#include <QString>
#include <string>

class QMainWindow;
class QWidget;

namespace testsupport {

// Undoes what a program's start set for the whole process (application icon, Qt's
// translations, the framework's language), so that later cases of the executable see plain
// Qt again.
class ProgramLookScope {
 public:
  ProgramLookScope();
  ~ProgramLookScope();
  ProgramLookScope(const ProgramLookScope&) = delete;
  ProgramLookScope& operator=(const ProgramLookScope&) = delete;
};

// Shows window (if hidden), lets layouts settle and saves its picture; returns the path.
std::string keepScreenshot(QWidget* window, const std::string& name);

// The icon of window is icon (compared as 16- and 32-pixel pictures), and the program icon
// program's resources hold (":/icons/<program>.svg") draws.
void expectWindowIcon(const QWidget* window, const QIcon& icon);
void expectProgramIconResource(const QString& program);

// Every tool bar of window: icons only, each button with a picture that does not look like a
// disabled button's (light greys only) and a tool tip without accelerator, mnemonic or
// ellipsis, no button hidden at the window's present size.
// Returns how many buttons were checked.
int expectToolBarsShowPictures(QMainWindow* window);

// The status bar reads idle (the program's "Ready") at first and again once a menu entry's or
// a button's tip has gone.
void expectIdleMessageComesBack(QMainWindow* window, const QString& idle);

// At least minimum, or the room of the screen where that is smaller.
void expectUsableSize(const QWidget* window, QSize minimum = QSize(800, 600));

// Opens the suite's file dialog over parent and checks that the texts of its buttons are
// Chinese (chinese) or plain English (not chinese).
void expectFileDialogLanguage(QWidget* parent, bool chinese);
// The framework's prompts a program with documents and dialog fields shows (the save question,
// the number check) are Chinese (chinese) or plain English.
void expectFrameworkPromptsLanguage(bool chinese);
// A prompt the program has shown, as the user read it, is Chinese (chinese) or plain English.
void expectShownInLanguage(const std::string& shown, bool chinese);

}  // namespace testsupport
