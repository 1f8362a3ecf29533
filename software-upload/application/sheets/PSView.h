#pragma once
// CPSView: the instrument status sheet "查看应用软件与系统" that the view-system command
// opens modally: the general, environment and software pages, each reading the instrument
// when first shown. It closes with OK ("Close"); there is no Apply and no Cancel.

#include "platform/ui/PropertySheet.h"
#include "software-upload/application/document/EngineSession.h"
#include "software-upload/application/sheets/StatusPages.h"

namespace fenlo {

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

 protected:
  bool OnInitDialog() override;

 private:
  InstrumentLink link_;
  CGeneralStatusPage general_;
  CEnvironmentStatusPage environment_;
  CSoftwareStatusPage software_;
};

}  // namespace fenlo
