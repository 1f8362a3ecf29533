/*
 * Supplies the runtime class record that lets CNvxListBox be created dynamically.
 */
#include "Nvx/Dll/controls/NvxListBox.h"

IMPLEMENT_DYNCREATE(CNvxListBox, CListBox)
