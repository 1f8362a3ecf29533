#pragma once
// The library module's warning box, which its pages and dialogs use for their messages.
// The caption is the title of the calling program's main window; with no window it is the
// library's "Error message". The store has no windows of its own: the library's windowed
// part tells it how to find the main window's title.

#include <string>

class CUlmApp {
 public:
  // Answers the main window's title (code page 936), "" when the program has none.
  using MainWindowTitle = std::string (*)();
  static void SetMainWindowTitleSource(MainWindowTitle source);

  // The text of the library's string id, or a text in code page 936, in a warning box with
  // an OK button; returns when the user closed it.
  static void ShowError(unsigned stringId);
  static void ShowError(const char* text);
};
