#pragma once
// CMirelDoc: the coordinate editor's document. It owns the point file and decides little:
// New takes the unit settings from the profile, Open hands the path to the point file,
// closing asks the grid views whether the user changed anything.

#include "coordinate-editor/points/MirelPointFile.h"
#include "platform/ui/Document.h"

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

  std::vector<mirel::PointRecord>& GetPoints() { return m_pointFile.m_points; }
  const mirel::UnitSettings& GetUnitSettings() const { return m_pointFile.m_unitSettings; }
  void SetUnitSettings(const mirel::UnitSettings& settings) { m_pointFile.m_unitSettings = settings; }
  int GetFileUnit() const { return m_pointFile.m_nFileUnit; }
  const std::string& GetFileName() const { return m_pointFile.m_szFileName; }
  int GetKind() const { return m_pointFile.m_nKind; }
  int SaveToFile();
  int SaveToNewFile();
  mirel::CMirelPointFile& PointFile() { return m_pointFile; }

  // The hint the last new or open sent its views (0 for New, the file's kind for Open), so
  // a view made after the document was filled starts from the same state.
  long LoadHint() const { return m_nLoadHint; }

 private:
  CMirelView* ModifiedView();

  mirel::CMirelPointFile m_pointFile;
  long m_nLoadHint = 0;
};
