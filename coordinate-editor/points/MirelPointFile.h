#pragma once
// The point file of a coordinate-editor document: the points, the file they came from and
// its kind, and the operations the document calls (Open, Clear, ChooseSaveAsTarget, SaveTo;
// Save and SaveAs put the last two together for callers without a document). It
// reads and writes Ivra files through the interchange library and Tesk files through the
// Tesk reader and writer; user-ASCII files, the save-as dialog and the open kind chosen in
// the program's open dialog come from the host (PointFileHost), which the program fills
// and tests answer.

#include "coordinate-editor/points/IvraPointRecords.h"
#include "coordinate-editor/points/PointFileContents.h"
#include "coordinate-editor/points/PointNumberIndex.h"
#include "coordinate-editor/points/PointRowList.h"
#include "coordinate-editor/points/UserAsciiPort.h"
#include "coordinate-editor/points/WaitIndicator.h"
#include "coordinate-editor/points/WorkSteps.h"
#include "maker/txq002/UserAsciiTemplate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mirel {

enum PointFileKind : std::uint8_t {
  kKindIvra = 1,
  kKindTesk8 = 2,
  kKindTesk16 = 3,
  kKindUserAscii = 4,
  kKindNone = 5,
};

// What the save-as dialog is shown with: arrangement (the dialog's mode 1 to 4), the
// filter, the filter chosen at first (1-based: the document's own kind where the filter
// offers it), the default extension, the initial folder (empty: none), the name offered (the
// document's, its bytes; empty for a new one) and the title.
struct SaveAsRequest {
  int mode = 1;
  std::string filter;
  int filterIndex = 1;
  std::string defaultExtension;
  std::string initialFolder;
  std::string fileName;
  std::string title;
};

// The dialog's OK: the chosen path and the 1-based index of the chosen filter.
struct SaveAsChoice {
  std::string path;
  int filterIndex = 1;
};

// Where and how a save writes the points: the path and the kind of file (1 to 4).
struct SaveTarget {
  std::string path;
  int kind = kKindTesk8;
};

class CMirelPointFile;

// What the point file asks of the program around it; as a wait indicator it shows the wait
// cursor while a file is read.
class PointFileHost : public WaitIndicator {
 public:
  // The kind chosen in the program's open dialog (1 to 5).
  virtual int openKind() = 0;
  // Runs the save-as dialog; empty when the user cancelled.
  virtual std::optional<SaveAsChoice> runSaveAsDialog(const SaveAsRequest& request) = 0;
  virtual bool importUserAscii(CMirelPointFile& file, const std::string& path) = 0;
  virtual bool exportAscii(CMirelPointFile& file, const std::string& path) = 0;
  // Runs work, a whole file read or written (label says which, GBK), as the program runs
  // long work: off the window's thread with a progress and Cancel. False when the user
  // cancelled it. Here: at once, on the caller's thread, with the wait indicator up.
  virtual bool runLong(const std::string& label, const std::function<void(WorkSteps&)>& work);
};

class CMirelPointFile : public PointFileContents {
 public:
  // host may be null: the open kind is then 5 and no dialog, user-ASCII reader or ASCII
  // export is available.
  explicit CMirelPointFile(PointFileHost* host = nullptr);
  virtual ~CMirelPointFile();
  CMirelPointFile(const CMirelPointFile&) = delete;
  CMirelPointFile& operator=(const CMirelPointFile&) = delete;

  virtual int Open(const std::string& path);
  virtual int Clear();
  // Writes the points to their own file in its kind.
  virtual int Save();
  // ChooseSaveAsTarget, then SaveTo the file chosen.
  virtual int SaveAs();
  // The save-as dialog: the file and the kind of its chosen filter; empty when the user
  // cancelled or the points do not fit the kind (said here).
  std::optional<SaveTarget> ChooseSaveAsTarget();
  // Writes the points to target; only once they are written does the point file take the
  // target's name and kind. The writer's result (0 for an empty path).
  int SaveTo(const SaveTarget& target);

  // Writes the points to path in the format of kind and remembers folder and extension;
  // the writer's result. m_szFileName and m_nKind are not changed here.
  int SaveAsFormat(const std::string& path, int kind);

  // steps: where the import or export reports how far it is and hears a stop (null: none);
  // a stopped one says nothing and returns 0.
  int ImportIvra(const std::string& path, WorkSteps* steps = nullptr);
  int ExportIvra(const std::string& path, WorkSteps* steps = nullptr);
  // Reads a user-defined ASCII file with the template chosen in the open dialog (from the
  // project database) or with one the wizard makes; non-zero when points were read.
  // Database failures are shown by the port, removed points (61564) here; every other
  // failure is silent.
  int ImportUserAscii(const std::string& path, UserAsciiPort& port);
  // Writes the columns chosen on the export sheet as a tab-separated text; non-zero when
  // written. A file that cannot be written shows 61547 and the old file stays.
  int ExportAscii(const std::string& path, UserAsciiPort& port);

  void AppendPoint(const PointRecord& record);
  // Every point numbered pointNumber gets the attribute's text; the points are found through
  // an index by number that an Ivra import keeps while it runs.
  void SetPointAttribute(std::string_view pointNumber, int attribute, std::string_view text);
  // The point records read to find the points of attributes since the point file was made.
  std::size_t PointsReadForAttributes() const { return attributeTargets_.pointsRead(); }

  void SetIvraError(bool error) { m_bIvraError = error ? 1 : 0; }
  bool GetIvraError() const { return m_bIvraError != 0; }
  void SetIvraExtra(bool extra) { m_bIvraExtra = extra ? 1 : 0; }
  bool GetIvraExtra() const { return m_bIvraExtra != 0; }
  void StoreIvraDatabase(const void* record);
  const std::array<unsigned char, kIvraDatabaseRecordSize>& GetIvraDatabase() const { return m_ivraDatabase; }

  PointFileHost* host() const { return host_; }

  CPointRowList m_rows;
  std::string m_szFileName;
  std::uint8_t m_nKind = kKindNone;
  std::int32_t m_bIvraExtra = 0;
  std::int32_t m_bIvraError = 0;
  std::array<unsigned char, kIvraDatabaseRecordSize> m_ivraDatabase{};
  // The user-ASCII template of the last import.
  UserAsciiFile::_USERDEFTEMPLATE m_userTemplate;

 private:
  int readAs(int kind, const std::string& path);
  // Runs work as the host runs long work (at once without a host); false when cancelled.
  bool runLong(const std::string& label, const std::function<void(WorkSteps&)>& work);
  PointFileHost* host_;
  PointNumberIndex attributeTargets_;
};

// The content kind of a file by its first 1024 bytes: 1 Ivra, 3 Tesk, 5 anything else
// (also a file that cannot be opened or read, or that is not a regular file).
int DetectFileKind(const std::string& path);
// The same test on bytes already read.
int DetectContentKind(std::string_view firstBytes);

}  // namespace mirel
