#pragma once
// The modeless dialogs a driver keeps the user informed with: block progress of the ASCII
// command drivers (CProgressOstraA), byte progress of the file-service drivers
// (CProgressOstraE, and CProgressArvel for the level), the delete dialogs (CDelete,
// CDeleteArvel), the initiating-communication box (CInitComDlg) and the view's copy box
// (CCopyDialog). A driver creates each once, shows and hides it for every operation; the
// host hands the drivers' progress messages to OnMessage.
//
// Cancel never blocks the GUI thread: the dialog asks its driver to stop (the worker sees
// the cancel at its next block and a question it waits on is answered Cancel) and stays up
// until the worker's end arrives, which the driver's end handling hides.

#include "data-exchange/drivers/DriverPorts.h"
#include "maker/uxk002/AnimateMDIChildIcon.h"
#include "maker/uxk002/DialogEx.h"

#include <QString>
#include <cstdint>
#include <vector>

class QGridLayout;
class QLabel;
class QProgressBar;

namespace drivers {
class COstra;
}

class CProgressDlgAnimateIcon : public CAnimateMDIChildIcon {
  Q_OBJECT

 public:
  // Loads the icons of ids for window; false (not ready) when one cannot be loaded.
  bool Init(QWidget* window, const std::vector<int>& ids);
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
};

class CProgressDlg : public CDialogEx {
  Q_OBJECT

 public:
  CProgressDlg(unsigned templateId, QWidget* parent) : CDialogEx(templateId, parent) {}

  virtual bool RestartAnimation();
  virtual bool HideProgress();
  // The shared icon ids: 155 to 169, then 179.
  static const std::vector<int>& IconIds();
  const CProgressDlgAnimateIcon& animation() const { return m_animation; }
  // Hands a driver's progress or item message to the dialog.
  virtual void OnMessage(const drivers::DriverMessage&) {}

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void closeEvent(QCloseEvent* event) override;
  // A worker's end (or none running) hides the dialog; before that Cancel only asks.
  void CancelDriver();
  // The rows every progress dialog shows: file type (1008), source (1009), target (1010)
  // and the count's label with its static (countId).
  QGridLayout* BuildTextRows(const QString& countLabel, int countId);

  drivers::COstra* m_driver = nullptr;
  CProgressDlgAnimateIcon m_animation;
};

// Blocks of the ASCII command drivers: bar 1012 (0..100) turns once per 100 blocks, bar 1013
// (0..1000) once per 1000.
class CProgressOstraA : public CProgressDlg {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 105 };
  explicit CProgressOstraA(QWidget* parent = nullptr) : CProgressDlg(IDD, parent) {}

  bool CreateForDriver(drivers::COstra* driver);
  bool SetCaption(int stringId);
  bool SetFileType(int stringId);
  bool SetSourceText(const std::string& path);
  bool SetTargetText(const std::string& path);
  bool ShowBlocks(unsigned count);
  bool UpdateBlocks(unsigned count);
  bool HideProgress() override;
  void OnMessage(const drivers::DriverMessage& message) override;

  QString blocksText() const;
  int shortBar() const;
  int longBar() const;

 protected:
  void BuildTemplate() override;

 private:
  QProgressBar* m_short = nullptr;
  QProgressBar* m_long = nullptr;
};

// Bytes of the file-service drivers: bar 1020 (0..100) and "done of total Bytes".
class CByteProgressDlg : public CProgressDlg {
  Q_OBJECT

 public:
  CByteProgressDlg(unsigned templateId, QWidget* parent) : CProgressDlg(templateId, parent) {}

  bool CreateForDriver(drivers::COstra* driver);
  bool SetCaption(int stringId);
  bool ShowProgress(std::uint64_t done, std::uint64_t total);
  // done × 100 / total in 64 bits; an empty text for a total of 0.
  bool SetProgress(std::uint64_t done, std::uint64_t total);
  bool HideProgress() override;
  void OnTransferItem(long long size, const drivers::ItemTexts& item);
  void OnMessage(const drivers::DriverMessage& message) override;

  int bar() const;
  QString transferredText() const;
  QString fileTypeText() const;
  QString sourceText() const;

 protected:
  void BuildTemplate() override;

 private:
  QProgressBar* m_bar = nullptr;
};

class CProgressOstraE : public CByteProgressDlg {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 104 };
  explicit CProgressOstraE(QWidget* parent = nullptr) : CByteProgressDlg(IDD, parent) {}
};

class CProgressArvel : public CByteProgressDlg {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 182 };
  explicit CProgressArvel(QWidget* parent = nullptr) : CByteProgressDlg(IDD, parent) {}
};

class CDelete : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 114 };
  explicit CDelete(QWidget* parent = nullptr, unsigned templateId = IDD) : CDialogEx(templateId, parent) {}

  bool CreateForDriver(drivers::COstra* driver);
  bool SetMessage(int stringId);
  bool ShowCentered();
  bool Hide();
  void OnDeleteItem(const drivers::ItemTexts& item);
  QString fileText() const;

 protected:
  void BuildTemplate() override;
  void OnCancel() override;

 private:
  drivers::COstra* m_driver = nullptr;
};

// Names template 183 but is always made from 114, as its twin.
class CDeleteArvel : public CDelete {
  Q_OBJECT

 public:
  explicit CDeleteArvel(QWidget* parent = nullptr) : CDelete(parent, 183) {}
};

class CInitComDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 106 };
  explicit CInitComDlg(QWidget* parent = nullptr) : CDialogEx(IDD, parent) {}

  bool Create();
  bool ShowMessage(int line1Id, int line2Id, bool showCancel);
  bool ShowMessage(const QString& line1, const QString& line2, const QString* third = nullptr);
  bool SetLine(int line, int stringId);
  bool Hide();
  QString line(int number) const;

 protected:
  void BuildTemplate() override;
};

// The view's box while its own worker copies or moves PC files; the user cannot close it.
class CCopyDialog : public CDialogEx {
  Q_OBJECT

 public:
  explicit CCopyDialog(QWidget* parent = nullptr) : CDialogEx(120, parent) {}
  void Create(const QString& title, const QString& source, const QString& destination);

 protected:
  void BuildTemplate() override;
  void closeEvent(QCloseEvent* event) override;
  void OnCancel() override {}

 private:
  QString m_title, m_source, m_destination;
};
