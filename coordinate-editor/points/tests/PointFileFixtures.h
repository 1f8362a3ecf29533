#pragma once
// A scripted host for the point file: the open kind, the save-as dialog's answer (and
// what it was shown), and counters for the user-ASCII reader and the ASCII export.

#include "coordinate-editor/points/MirelPointFile.h"

#include <optional>
#include <string>
#include <vector>

namespace mirel::testing_points {

class ScriptedHost : public PointFileHost {
 public:
  int openKind() override { return openKindValue; }
  std::optional<SaveAsChoice> runSaveAsDialog(const SaveAsRequest& request) override {
    requests.push_back(request);
    return choice;
  }
  bool importUserAscii(CMirelPointFile&, const std::string& path) override {
    asciiImports.push_back(path);
    return asciiImportResult;
  }
  bool exportAscii(CMirelPointFile&, const std::string& path) override {
    asciiExports.push_back(path);
    return true;
  }
  void begin() override {
    ++waits;
    ++waitsShown;
  }
  void end() override { --waits; }

  int openKindValue = kKindNone;
  std::optional<SaveAsChoice> choice;
  bool asciiImportResult = true;
  std::vector<SaveAsRequest> requests;
  std::vector<std::string> asciiImports;
  std::vector<std::string> asciiExports;
  int waits = 0;       // shown now
  int waitsShown = 0;  // shown in all
};

}  // namespace mirel::testing_points
