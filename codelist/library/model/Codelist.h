#pragma once
// A code list: name, state, date (MJD), author, location (the folder of its file), its
// file, the rename flag, the template id and its layers.
//
// A list's file is the one it was read from or last written to; it keeps it whatever name
// the file stores (that name need not be the file's). A list that has none, that the
// user renames (CCLObjectManager::UpdateCurrentCodelist) or that moves to another location
// goes to "<location>/<name>.crf"; renamed back to the name it had there, it has its file again.

#include "codelist/library/model/Layer.h"
#include "platform/fs/FileStamp.h"

#include <cstdint>
#include <optional>

class CCodelist : public CCLObject {
 public:
  explicit CCodelist(CCLObjectManager* manager);
  // A date of -1.0 means now; the template id is the manager's current one.
  CCodelist(CCLObjectManager* manager, const std::string& name, int id, int state, double date,
            const std::string& author, const std::string& location);

  // A stored list that gets a different name (not only in case) records the rename.
  void SetName(const std::string& name) override;
  virtual bool IsShortCutUnique(const std::string& key) const;
  virtual CCodelist* Clone() const;
  virtual void SetChanged();
  virtual int& GetState() { return state_; }
  virtual const double& GetDate() const { return date_; }
  virtual const std::string& GetAuthor() const { return author_; }
  virtual const std::string& GetLocation() const { return location_; }
  virtual void SetState(int state);
  virtual void SetDate(double date) { date_ = date; }
  virtual void SetAuthor(const std::string& author) { author_ = author; }
  // A new location leaves the list's file behind.
  virtual void SetLocation(const std::string& location);
  // The file (engine text) the list is saved to: its own, else "<location>/<name>.crf".
  std::string GetFilePath() const;
  // Its own file: the one read or written last ("" for none), its disk path (the bytes of that
  // very file, which a file named in other bytes that reads the same, made later, cannot take
  // over) and what that file was then.
  const std::string& GetFile() const { return file_; }
  const std::string& GetDiskFile() const { return diskFile_; }
  void SetFile(const std::string& file, const std::string& diskFile, const std::optional<platform::fs::FileStamp>& stamp);
  const std::optional<platform::fs::FileStamp>& GetFileStamp() const { return fileStamp_; }
  // The user's rename: a new name (not only in case) leaves the list's file behind; the name
  // the list had with the file it left, in the same location, takes that file up again.
  void Rename(const std::string& name);
  // The disk path of path (engine text): the list's own file by its bytes, any other file as
  // the text finds it (kdr::nativePathOf); "" when it names none.
  std::string DiskPathOf(const std::string& path) const;
  virtual unsigned GetLayerCount() const { return layers_.Count(); }
  virtual CLayer* FindLayerOfCode(const std::string& codeText) const;
  virtual CLayer* GetLayer(unsigned index) const { return layers_.Get(index); }
  virtual bool AddLayer(CLayer* layer) { return layers_.Add(layer, *this); }
  virtual bool ReplaceLayer(CLayer* old, CLayer* replacement) { return layers_.Replace(old, replacement, *this); }
  virtual bool InsertLayer(CLayer* layer, CLayer* before) { return layers_.Insert(layer, before, *this); }
  virtual bool RemoveLayer(CLayer* layer) { return layers_.Remove(layer); }
  virtual CLayer* FindLayer(const std::string& name) const;
  virtual CCode* FindCode(const std::string& codeText) const;

  int GetStateValue() const { return state_; }
  // A new list made from another file (an import) that nobody changed here since: nothing of
  // it is lost when it goes unsaved. Any change, or a save, ends it.
  bool IsUnchangedCopy() const { return unchangedCopy_; }
  void SetUnchangedCopy(bool unchanged) { unchangedCopy_ = unchanged; }
  // The file an import was converted into (engine text): while the list is an unchanged copy
  // without a file of its own, it holds the list's data as it is.
  const std::string& GetConvertedFile() const { return convertedFile_; }
  void SetConvertedFile(const std::string& file) { convertedFile_ = file; }
  bool IsNameChanged() const { return nameChanged_ != 0; }
  void SetNameChanged(std::uint8_t flag) { nameChanged_ = flag; }
  std::uint16_t GetTemplateID() const { return templateID_; }
  void SetTemplateID(std::uint16_t id) { templateID_ = id; }
  void RemoveAllLayers() { layers_.DeleteAll(); }
  bool Holds(const CLayer* layer) const { return layers_.Contains(layer); }
  const std::vector<CLayer*>& Layers() const { return layers_.Items(); }

 private:
  int state_ = 1;
  double date_;
  std::string author_;
  std::string location_;
  std::string file_;
  std::string diskFile_;
  std::optional<platform::fs::FileStamp> fileStamp_;
  struct LeftFile {
    std::string name;
    std::string location;
    std::string file;
    std::string diskFile;
    std::optional<platform::fs::FileStamp> stamp;
  };
  std::optional<LeftFile> leftFile_;
  std::uint8_t nameChanged_ = 0;
  OwnedList<CLayer> layers_;
  std::uint16_t templateID_ = 0;
  bool unchangedCopy_ = false;
  std::string convertedFile_;
};

// The current local time as a Modified Julian Date.
double nowAsMjd();
