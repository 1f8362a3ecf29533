#pragma once
// CMirelDoc: the coordinate editor's document. It owns the point file and decides little:
// New takes the unit settings from the profile, Open hands the path to the point file,
// closing asks the grid views whether the user changed anything. Save and Save As go
// through the framework's save (Document::DoSave: a file another window shows is refused,
// a file changed on disk since it was read or written is replaced only when the user says
// so, a failed save changes nothing); the point file's writer writes.

#include "coordinate-editor/points/MirelPointFile.h"
#include "platform/ui/Document.h"

#include <optional>
#include <vector>

class CMirelView;

class CMirelDoc : public platform::ui::Document {
  Q_OBJECT

 public:
  // host: what the point file asks of the program (null: the program's own, when set).
  explicit CMirelDoc(mirel::PointFileHost* host = CurrentPointFileHost());
  ~CMirelDoc() override;

  // The host new documents use; the program sets it at start-up.
  static void SetPointFileHost(mirel::PointFileHost* host);
  static mirel::PointFileHost* CurrentPointFileHost();

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  void DeleteContents() override;
  bool SaveModified() override;
  bool OnSaveDocument(const std::string& path) override;

  std::vector<mirel::PointRecord>& GetPoints() { return m_pointFile.m_points; }
  const mirel::UnitSettings& GetUnitSettings() const { return m_pointFile.m_unitSettings; }
  void SetUnitSettings(const mirel::UnitSettings& settings) { m_pointFile.m_unitSettings = settings; }
  int GetFileUnit() const { return m_pointFile.m_nFileUnit; }
  const std::string& GetFileName() const { return m_pointFile.m_szFileName; }
  int GetKind() const { return m_pointFile.m_nKind; }
  // Save to the point file's own file in its kind; Save As to the file and kind the point
  // file's dialog gives. 1 when written.
  int SaveToFile();
  int SaveToNewFile();
  mirel::CMirelPointFile& PointFile() { return m_pointFile; }

  // The hint the last new or open sent its views (0 for New, the file's kind for Open), so
  // a view made after the document was filled starts from the same state.
  long LoadHint() const { return m_nLoadHint; }

 private:
  CMirelView* ModifiedView();
  int SaveThroughFramework(const mirel::SaveTarget& target);

  mirel::CMirelPointFile m_pointFile;
  // The kind the save under way writes (set while the framework's save runs).
  std::optional<int> m_saveKind;
  long m_nLoadHint = 0;
};
