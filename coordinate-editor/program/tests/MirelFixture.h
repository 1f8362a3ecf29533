#pragma once
// A grid view on a document as the document template makes them, in a temporary registry
// and Windows folder, with a scripted prompt; points are set as a test says.

#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelView.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/strings/StringTable.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <string>

// Answers the view's dialogs as a test says.
class AnsweredView : public CMirelView {
 public:
  std::optional<mirel::UnitSettings> settingsAnswer;
  std::optional<mirel::ColumnGroups> rowAnswer;

 protected:
  bool RunSettingsDialog(mirel::UnitSettings& settings) override {
    if (!settingsAnswer) return false;
    settings = *settingsAnswer;
    return true;
  }
  bool RunRowDialog(mirel::ColumnGroups& groups) override {
    if (!rowAnswer) return false;
    groups = *rowAnswer;
    return true;
  }
};

class MirelTest : public testing::Test {
 public:
  MirelTest() {
    platform::registry::setProfileName("Mirel");
    platform::registry::setRegistryKey("Terrak\\Gradia");
    platform::strings::setCurrentModule("Mirel");
  }

  // A new document shown in a view; points (when given) are the document's before the view
  // is made, as an opened file leaves them.
  AnsweredView& makeView(const std::vector<mirel::PointRecord>& points = {}, long hint = 0,
                         mirel::PointFileHost* host = nullptr) {
    document_ = std::make_unique<CMirelDoc>(host);
    document_->OnNewDocument();
    document_->GetPoints() = points;
    view_ = std::make_unique<AnsweredView>();
    document_->AddView(view_.get());
    if (hint != 0) document_->UpdateAllViews(nullptr, hint);
    view_->OnInitialUpdate();
    view_->resize(900, 500);
    return *view_;
  }

  static mirel::PointRecord point(const std::string& number, double y, double x, double h, std::uint8_t state,
                                  const std::string& code = "") {
    mirel::PointRecord record{};
    mirel::setFieldText(record.pointNumber, number);
    mirel::setFieldText(record.code, code);
    record.y = y;
    record.x = x;
    record.h = h;
    record.state = state;
    return record;
  }

  QString cell(long col, long row) {
    CSpreadSheet& grid = view_->Grid();
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetText();
  }
  void type(long col, long row, const QString& text) {
    CSpreadSheet& grid = view_->Grid();
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetText(text);
    view_->OnGridCellChanged(col, row);
  }
  void selectRows(long first, long last) {
    CSpreadSheet& grid = view_->Grid();
    grid.clearSelection();
    grid.setRangeSelected(QTableWidgetSelectionRange(static_cast<int>(first - 1), 0, static_cast<int>(last - 1),
                                                     grid.columnCount() - 1),
                          true);
  }
  void screenshot(const std::string& name) {
    view_->show();
    QApplication::processEvents();
    view_->grab().save(QString::fromStdString(testsupport::artifactPath(name + ".png")));
  }
  std::vector<std::string> numbers() {
    std::vector<std::string> list;
    for (const auto& p : document_->GetPoints()) list.emplace_back(mirel::fieldText(p.pointNumber));
    return list;
  }

  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
  // The view outlives the document: a document's end lets go of its views.
  std::unique_ptr<AnsweredView> view_;
  std::unique_ptr<CMirelDoc> document_;
};
