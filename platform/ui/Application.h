#pragma once
// The program object: start-up in the framework's order (locale, profile key, recent
// files, document templates, command line, main frame), the standard file and exit
// commands, the recent-file list and the profile. One per process.

#include "platform/ui/CommandTarget.h"
#include "platform/ui/RecentFileList.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class DocTemplate;
class Document;
class MainFrame;

struct CommandLineInfo {
  enum ShellCommand { FileNew, FileOpen, FilePrint, FileNothing };
  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
  // Switches without their leading '/' or '-', in the order given.
  std::vector<std::string> switches;
};

class Application : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  // profileName: the program's name ("Vexa"), which names its profile. The application's
  // name and version (the suite's, stamped in by the build) are set from here.
  explicit Application(const std::string& profileName);
  ~Application() override;
  static Application* Instance();

  // The user's locale for texts and dates; numbers stay locale-free.
  static void SetLocale();
  void SetRegistryKey(const std::string& key);
  void LoadStdProfileSettings(int recentFileCount = 4);
  DocTemplate* AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
  const std::vector<std::unique_ptr<DocTemplate>>& DocTemplates() const { return templates_; }
  // The MDI main frame, made by the program before the command line is processed.
  void SetMainWnd(MainFrame* frame);
  MainFrame* GetMainWnd() const;
  // The program's arguments after its name, as the bytes it was given: a file name that is
  // no UTF-8 (a GBK name copied from another machine) still names its file. Taken after the
  // QApplication is made, which removes the options it handles from argv.
  static std::vector<std::string> ArgumentsOf(int argc, const char* const* argv);
  // The first file name and the switches. An argument naming an existing file or folder
  // is a file name; otherwise one starting with '/' or '-' is a switch unless the part
  // before its first ':' holds a further '/' ("/format:/home/u/x.frt" is a switch,
  // "/home/u/x.frt" a file name). "/p" prints the file.
  static CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);
  // Whether argument is a switch: on this system an absolute path starts with '/' as a
  // switch does; a path is told apart by existing, or by a further '/' in what would be
  // the switch's name.
  static bool IsSwitch(const std::string& argument);
  // Opens the file the command line names (FileOfArgument) or starts a new document.
  bool ProcessShellCommand(const CommandLineInfo& info);
  // The file a command-line argument names: its own bytes where they name an entry, else the
  // file a typed path gives (a drive path "C:\w\a.crf" included); else the argument itself.
  static std::string FileOfArgument(const std::string& argument);

  // Opens the file as a document of the first template; a file open already is not read
  // again: its window comes to the front (DocTemplate::OpenDocumentFile).
  Document* OpenDocumentFile(const std::string& path);
  // The open document of any template that shows the file at path (the same file: device
  // and inode, whatever the spelling of the path or a link to it), else null.
  Document* FindOpenDocument(const std::string& path) const;
  void AddToRecentFileList(const std::string& path);
  // The main window closes: the program's end-of-program writes (the profile's recent list
  // here, a program's own shared files in its override) are made while it can still show the
  // wait for another program's hold (whose Cancel or Escape gives the write up); a write given
  // up is told to the user. After exec() no window is left to show a wait or a failure.
  virtual void WriteBeforeExit();
  RecentFileList& RecentFiles() { return recentFiles_; }

  struct StartupOptions {
    std::string registryKey = "Terrak\\Gradia";  // empty: the profile stays an INI file
    int recentFileCount = 4;
    std::vector<std::unique_ptr<DocTemplate>> templates;
    std::function<MainFrame*()> mdiFrame;  // multiple-document programs only
    std::vector<std::string> arguments;    // the command line without the program (ArgumentsOf)
  };
  // The whole standard start-up; false when the program should end.
  bool StandardStartup(StartupOptions options);

 private:
  void openRecentFile(int index);
  void onFileOpen();

  std::vector<std::unique_ptr<DocTemplate>> templates_;
  QPointer<MainFrame> mainFrame_;
  RecentFileList recentFiles_;
  bool recentLoaded_ = false;
};

}  // namespace platform::ui
