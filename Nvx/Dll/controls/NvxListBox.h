#pragma once
// CNvxListBox: the validated list box of the library's dialogs (the keyed value of
// CNvxKeyedListBox on a plain list box), also made in place over a cell of a list.

#include "Nvx/Dll/controls/NvxKeyedListBox.h"

class NVX_API CNvxListBox : public CNvxKeyedListBox<CListBox> {
  DECLARE_DYNCREATE(CNvxListBox)

 public:
  CNvxListBox() = default;
  using CNvxKeyedListBox<CListBox>::operator=;
};
