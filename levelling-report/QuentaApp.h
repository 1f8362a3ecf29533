#pragma once
// The program object of Quenta: a running copy is found by its main dialog's title
// ("Quenta 格式转换") and brought to the front instead of starting again; otherwise the
// main dialog runs modally and the program ends when it closes.

#include <QString>

namespace quenta {

class CQuentaApp {
 public:
  // programFolder: where the report templates lie (the executable's folder when empty).
  explicit CQuentaApp(QString programFolder = {}) : programFolder_(std::move(programFolder)) {}

  // True when this copy may run; false when another copy was brought to the front.
  bool ClaimSingleInstance();
  // The single-instance rule and the main dialog. False: the program ends.
  bool InitInstance();

 private:
  QString programFolder_;
};

// The whole program: the application objects, the prompt port, InitInstance. The exit code.
int runQuenta(int argc, char** argv);

}  // namespace quenta
