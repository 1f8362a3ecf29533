#pragma once
// What extended dialogs and pages share about their picture edits: AddPicEdit turns the
// edit with an id into a CPicEdit owned by the window (in the edit's place, with its text
// and state), fields are required unless allowed to stay empty, and the OK state follows
// OnEnableOk whenever a picture edit changes and whenever EnableOkButton is called.

#include "maker/uxk002/PicEdit.h"
#include "platform/ui/ControlMap.h"

#include <QString>
#include <set>

class CPicEditHost {
 public:
  virtual ~CPicEditHost() = default;

  // Text picture: N x "X" = at most N characters.
  CPicEdit* AddPicEdit(int id, const QString& mask, int flag = 0);
  CPicEdit* AddPicEdit(int id, const char* mask, int flag = 0) { return AddPicEdit(id, QString::fromUtf8(mask), flag); }
  // kindOrLength: kind 8 (real), 9 (path) or 0x80000004 (whole number); any other positive
  // number is the maximum length of a text (give lengths 8 and 9 as a mask text).
  CPicEdit* AddPicEdit(int id, unsigned kindOrLength, int flag);
  CPicEdit* AddPicEdit(int id, int kindOrLength, int flag) { return AddPicEdit(id, static_cast<unsigned>(kindOrLength), flag); }
  // Numeric picture with range and decimals (kind 2 with 0 decimals: whole numbers).
  CPicEdit* AddPicEdit(int id, unsigned kind, double minimum, double maximum, int decimals);
  CPicEdit* PicEdit(int id) const;

  void AllowEmptyField(int id, bool allow = true);
  void AllowEmptyFields(bool allow = true);
  bool IsEmptyFieldAllowed(int id) const;

  // OK is enabled exactly when OnEnableOk answers true.
  void EnableOkButton();
  // Every picture edit filled (or allowed empty) and complete for its picture.
  virtual bool OnEnableOk();

 protected:
  virtual platform::ui::ControlMap& PicControls() = 0;
  virtual QWidget* OkButtonOfHost() const = 0;
  // A picture edit reported an incomplete number; the base asks OnNcInvalidNumber.
  virtual long OnNotifyInvalidNumber(CPicEdit* edit, QWidget* focusTarget);
  // Shows the range the number must lie in and puts the focus back on the edit.
  virtual long OnNcInvalidNumber(CPicEdit* edit, QWidget* focusTarget);

 private:
  CPicEdit* makePicEdit(int id);

  bool allowAllEmpty_ = false;
  std::set<int> allowedEmpty_;
};
