#pragma once
// The document of an export preview window: it holds nothing (the text lives in its view)
// and is never modified, so closing the window never asks to save; there is nothing to
// save either.

#include "platform/ui/Document.h"

class CDraloDocFormatPreview : public platform::ui::Document {
 public:
  CDraloDocFormatPreview() {
    for (int id : {platform::ui::ID_FILE_SAVE, platform::ui::ID_FILE_SAVE_AS})
      OnUpdateCommand(id, [](platform::ui::CmdUI& cmd) { cmd.Enable(false); });
  }
};
