#pragma once
// Runs a file-name dialog modally with script acting on it while it is open; the dialog's
// result (-1 when it never ran).

#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "tools/testsupport/ModalScript.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>

inline int RunSelectFilename(CNvxSelectFilenameDlgCV& dialog,
                             const std::function<void(CNvxSelectFilenameDlgCV&)>& script) {
  int result = -1;
  EXPECT_TRUE(testsupport::whileModal<QDialog>(
      [&](QDialog& open) { script(dynamic_cast<CNvxSelectFilenameDlgCV&>(open)); },
      [&] { result = dialog.DoModal(nullptr, static_cast<UINT>(-1)); }));
  return result;
}
