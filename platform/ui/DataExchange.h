#pragma once
// Dialog data exchange as the framework's DoDataExchange did it: one function per control
// kind moves a value between a member and the control with that id, in the direction the
// exchange runs; the validation functions check what was read. A failed read or check
// shows the framework's message, puts the focus on the control and ends the exchange
// (UpdateData answers false and the dialog or page stays open).
//
// Texts of engine members are GBK (std::string); QString members take UTF-16 as it is.

#include "platform/ui/ControlMap.h"

#include <QString>
#include <string>

namespace platform::ui {

class DataExchange {
 public:
  // Thrown by Fail(); caught by UpdateData.
  struct Failure {};

  DataExchange(ControlMap& controls, bool saveAndValidate);
  const bool m_bSaveAndValidate;

  // The control with id, remembered as the one a failure puts the focus on. A missing
  // control is a programming error in the calling dialog: it fails the exchange.
  QWidget* PrepareCtrl(int id);
  [[noreturn]] void Fail();

 private:
  ControlMap& controls_;
  QWidget* last_ = nullptr;
};

void DDX_Text(DataExchange& dx, int id, std::string& gbk);
void DDX_Text(DataExchange& dx, int id, QString& value);
void DDX_Text(DataExchange& dx, int id, int& value);
void DDX_Text(DataExchange& dx, int id, long& value);
void DDX_Text(DataExchange& dx, int id, double& value);
void DDX_Check(DataExchange& dx, int id, int& value);        // 0 unchecked, 1 checked, 2 partial
void DDX_Radio(DataExchange& dx, int id, int& value);        // id = first button of the group
void DDX_CBIndex(DataExchange& dx, int id, int& index);      // -1 = no selection
void DDX_CBString(DataExchange& dx, int id, std::string& gbk);
// Selects only the item equal to the text, case aside (no selection when none is); reading keeps the
// member when the list has no selection.
void DDX_CBStringExact(DataExchange& dx, int id, std::string& gbk);
void DDX_LBIndex(DataExchange& dx, int id, int& index);
void DDX_LBString(DataExchange& dx, int id, std::string& gbk);

void DDV_MinMaxInt(DataExchange& dx, long long value, long long minimum, long long maximum);
void DDV_MinMaxDouble(DataExchange& dx, double value, double minimum, double maximum);
// maxChars counts bytes of the GBK text, as the original's fixed fields do.
void DDV_MaxChars(DataExchange& dx, const std::string& gbk, int maxChars);

}  // namespace platform::ui
