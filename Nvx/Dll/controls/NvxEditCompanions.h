#pragma once
// The companions of a validated edit: the "..." push button to its right and the up-down
// (spin) control at its right side. Both are siblings of the edit (children of its
// parent), made and removed by the edit, enabled exactly while the edit is not read-only,
// and hand their clicks to the edit.

#include "Nvx/Dll/controls/NvxEdit.h"

class NVX_API CNvxEdit::CNvxEditButton : public CButton {
 public:
  explicit CNvxEditButton(CNvxEdit* owner) : m_pOwnerEdit(owner) {}
  ~CNvxEditButton() override { m_pOwnerEdit = nullptr; }
  CNvxEditButton(const CNvxEditButton&) = delete;
  CNvxEditButton& operator=(const CNvxEditButton&) = delete;

  // A push button with the caption, flat for an in-place edit; FALSE when it cannot be made.
  virtual BOOL Create(const CString& caption, QWidget* parent, UINT id);

 private:
  CNvxEdit* m_pOwnerEdit;
};

class NVX_API CNvxEdit::CNvxEditSpin : public CWnd {
 public:
  // The width of the control; it overlaps the edit by two pixels.
  static constexpr int kWidth = 16;

  explicit CNvxEditSpin(CNvxEdit* owner) : m_pOwnerEdit(owner) {}
  ~CNvxEditSpin() override { m_pOwnerEdit = nullptr; }
  CNvxEditSpin(const CNvxEditSpin&) = delete;
  CNvxEditSpin& operator=(const CNvxEditSpin&) = delete;

  virtual BOOL Create(QWidget* parent, UINT id);
  // What a click on an arrow does: a step up or down of the owner edit.
  void Step(BOOL up);

 private:
  CNvxEdit* m_pOwnerEdit;
};
