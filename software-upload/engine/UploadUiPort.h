#pragma once
// What the upload engine asks of the program's windows besides messages (platform/prompt)
// and the progress dialog (ProgressSink.h): the deletion dialogs the list checks open, the
// notice shown while the instrument deletes a partly loaded object, and the wait cursor.
// Fenlo fills it with its dialogs; tests answer it by deleting on the simulator. With no
// port installed the dialogs answer Cancel and nothing is shown.

namespace upload {

class IUploadUiPort {
 public:
  virtual ~IUploadUiPort() = default;
  // The delete-language dialog, modal; true when it ended with OK (a slot was freed).
  virtual bool runDeleteLanguageDialog() = 0;
  // The delete-character-set dialog, modal; true when it ended with OK (a place was freed).
  virtual bool runDeleteCharacterSetDialog() = 0;
  // The modeless notice "the instrument is deleting the partly uploaded data" (template 174).
  virtual void showDeletingNotice(bool shown) = 0;
  // The wait cursor on (nested calls count) or off.
  virtual void waitCursor(bool on) = 0;
};

// Installs the process's port (nullptr: none). The caller keeps ownership.
void setUploadUiPort(IUploadUiPort* port);
IUploadUiPort* uploadUiPort();

// The wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace upload
