#pragma once
// CPSView: the instrument status sheet "查看应用软件与系统" that the view-system command
// opens modally: the general, environment and software pages. Once it is on screen the sheet
// reads the instrument on one connection, off the window's thread: the wait box (with
// Cancel) is the only window that takes input meanwhile, and Cancel ends the reading at
// once. Every page's window is made before the sheet shows, so it opens at the size of its
// largest page. It closes with OK ("Close"); there is no Apply and no Cancel.

#include "platform/ui/PropertySheet.h"
#include "software-upload/application/document/EngineSession.h"
#include "software-upload/application/sheets/StatusPages.h"
#include "software-upload/engine/InstrumentStatus.h"

#include <memory>

namespace fenlo {

class CWaitDialog;

class CPSView : public platform::ui::PropertySheet {
  Q_OBJECT

 public:
  static constexpr unsigned kCaption = 61331;
  // The help context of a page: 0x20000 plus its dialog id.
  static unsigned HelpContext(unsigned pageTemplate);

  explicit CPSView(InstrumentLink link, QWidget* parent = nullptr);
  ~CPSView() override;

  CGeneralStatusPage& GeneralPage() { return general_; }
  CEnvironmentStatusPage& EnvironmentPage() { return environment_; }
  CSoftwareStatusPage& SoftwarePage() { return software_; }
  // The reading runs (its wait box is up); it has ended once Read() is true.
  bool Reading() const { return reading_; }
  bool Read() const { return read_; }
  // The wait box while the reading runs, else nullptr.
  CWaitDialog* WaitBox() const { return wait_.get(); }

 protected:
  bool OnInitDialog() override;

 private:
  void ReadInstrument();

  InstrumentLink link_;
  CGeneralStatusPage general_;
  CEnvironmentStatusPage environment_;
  CSoftwareStatusPage software_;
  upload::StatusReport report_;
  std::unique_ptr<CWaitDialog> wait_;
  bool reading_ = false;
  bool read_ = false;
};

}  // namespace fenlo
