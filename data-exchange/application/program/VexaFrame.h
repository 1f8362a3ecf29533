#pragma once
// CVEXAFrame: the main window of the data exchange program. Two data exchange views side by
// side (left: serial ports and memory-card drives; right: the PC's drives), a toolbar with
// Move, Copy, Delete, Update and the file filter, a path bar with each pane's path, the
// status bar, the menus, the drivers' messages to the main window, Port Settings, and the
// driver jobs run one per idle pass. Its window class is the single-instance guard's name.

#include "platform/ui/MainFrame.h"

#include <QComboBox>
#include <QPointer>
#include <string>

class CVEXAView;
class QLabel;
class QSplitter;
class QToolBar;

namespace drivers {
struct DriverMessage;
}

inline constexpr int ID_FILE_FILTER = 32789;
inline constexpr int ID_VIEW_TOOLBAR_BAR = 32790;
inline constexpr int ID_VIEW_STATUS_BAR = 32791;
inline constexpr int ID_VIEW_PATH_BAR = 32792;
inline constexpr int ID_NEXT_PANE = 32795;

// The file filter box: a selection applies the filter and is remembered; leaving the box
// applies its text again.
class CFileFilterBox : public QComboBox {
  Q_OBJECT

 public:
  explicit CFileFilterBox(QWidget* parent = nullptr);
  bool HasFocus() const { return m_hasFocus; }

 signals:
  void applyText(const QString& text, bool remember);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool m_hasFocus = false;
  bool m_applyOnLeave = false;
};

class CVEXAFrame : public platform::ui::MainFrame {
  Q_OBJECT

 public:
  explicit CVEXAFrame(const QString& windowClass);
  ~CVEXAFrame() override;

  void CreateClient(platform::ui::Document* document, const std::function<platform::ui::View*()>& makeView) override;
  // The title stays the program's own: no document name is added to it.
  void OnUpdateFrameTitle() override;

  // One queued driver job of the left pane; true when one ran.
  bool RunPendingJobs();
  // The filter of the right pane: "*" for "*.*", the whole extension after the first dot
  // (when the dot is not the last character), else the text itself.
  static std::string FilterOf(const QString& text);
  void ApplyFileFilter(const QString& text);
  bool ApplyTypedFilter();
  void OnPortSettings();
  void OnDriverMessage(const drivers::DriverMessage& message);

  CVEXAView* LeftPane() const { return m_left; }
  CVEXAView* RightPane() const { return m_right; }
  CFileFilterBox* FilterBox() const { return m_filter; }
  QToolBar* ToolBar() const { return m_toolBar; }

 protected:
  // The settings library's port sheet; true on OK.
  virtual bool RunPortSettingsSheet();

 private:
  void BuildMenus();
  void BuildBars();
  void SetCommandPrompts();
  void OnNextPane();

  QPointer<CVEXAView> m_left;
  QPointer<CVEXAView> m_right;
  QSplitter* m_splitter = nullptr;
  QToolBar* m_toolBar = nullptr;
  QToolBar* m_pathBar = nullptr;
  CFileFilterBox* m_filter = nullptr;
  QLabel* m_leftPath = nullptr;
  QLabel* m_rightPath = nullptr;
  QString m_filterText;
};
