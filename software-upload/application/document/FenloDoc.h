#pragma once
// CFenloDoc: the document of the software loading program. It holds no file content: the
// serial port, baud rate and family of the instrument in use, the selection of the next
// upload ("folder>name1>name2"), and the paths of the program's two settings files. A ".sul"
// file is an empty marker: opening one only starts afresh. The operations that run the
// upload engine (FenloDocUploads.cpp) each make one engine, run it on a worker thread and
// destroy it before they return.

#include "software-upload/application/document/EngineSession.h"
#include "platform/ui/Document.h"

#include <string>
#include <utility>

class CFenloDoc : public platform::ui::Document {
  Q_OBJECT

 public:
  CFenloDoc();
  ~CFenloDoc() override;

  bool OnNewDocument() override;
  // diskPaths: the disk path of each file of the selection, by the text it gives the file.
  void SetUploadSelection(const std::string& selection, upload::UploadDiskPaths diskPaths = {}) {
    m_strUploadSelection = selection;
    m_uploadDiskPaths = std::move(diskPaths);
  }

  // The profile file (named like the application title) and CORVEX_AL.INI; each is created
  // with its defaults when missing. Empty when it can be neither found nor created.
  static std::string LocateProfileFile();
  static std::string LocateSharedIniFile();

  // One upload of the selection for families 0, 1, 2 and 4 (others: 0, nothing done).
  short UploadToInstrument(bool showSuccessMessage);
  // The same for families 2 and 5, always with the success message.
  short UploadToTeskInstrument();
  // Asks for a folder and saves the instrument's configuration there.
  short SaveConfiguration();
  // Asks the running engine to stop, whatever the family; never waits.
  void CancelUpload();

  fenlo::InstrumentLink Link() const { return {m_nPort, m_nBaudRate, m_nInstrumentFamily}; }

  int m_nBaudRate = 0;
  int m_nPort = 0;
  int m_nInstrumentFamily = 2;
  std::string m_strUploadSelection;
  upload::UploadDiskPaths m_uploadDiskPaths;
  std::string m_strProfileFile;
  std::string m_strSharedIniFile;

 protected:
  bool ReadFile(const std::string& path, std::string& error) override;
  bool WriteFile(const std::string& path, std::string& error) override;
  // The folder the configuration save is put in (the browse dialog); false: none chosen.
  virtual bool ChooseConfigurationFolder(std::string& folder);

 private:
  short runUpload(const std::string& fileList, bool showSuccessMessage);
};
