#pragma once
// CCLObjectManager: the code-list document model. It owns the open code lists and the
// records of deleted stored ones, keeps the current selection (views name objects by text
// or position and make them current), the template defaults and limits, the start options,
// and opens one storage connection per load or save. Texts are code page 936.
//
// Valid, said of a model object, means: not null and still held by this manager's code
// lists. Failures throw CCLObjectException (kind, id, name): kinds 0 none, 1 code list,
// 2 layer, 3 code, 4 attribute.

#include "codelist/library/model/CLException.h"
#include "codelist/library/model/CLPageSetup.h"
#include "codelist/library/model/CLStorage.h"
#include "codelist/library/model/Codelist.h"
#include "codelist/library/model/InitKDRExplorerView.h"
#include "codelist/library/model/KDRDefaultValues.h"
#include "Components/OfficeDatabase/Orvik/DatabaseTaskException.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CCLEnvironment {
  int layerViewEnabled = 0;
  int storageKind = 2;
  std::string databasePath;
  std::string saveIvraPath;
  std::string openIvraPath;
};

// The framework's silent user exception: command handling drops it without a message.
class CUserException {};

class CCLObjectManager {
 public:
  enum SpreadFlags { SpreadNone = 0, SpreadAll = 1 };
  static constexpr unsigned kNotFound = static_cast<unsigned>(-1);
  using StringArray = std::vector<std::string>;

  CCLObjectManager();
  CCLObjectManager(const CCLObjectManager&) = delete;
  CCLObjectManager& operator=(const CCLObjectManager&) = delete;
  virtual ~CCLObjectManager();

  // Lifecycle and environment.
  void UpdateEnvironment();
  unsigned GetCountOfCodelist() const { return static_cast<unsigned>(codelists_.Count()); }
  unsigned GetCountOfDeletedCodelist() const { return static_cast<unsigned>(deletedCodelists_.Count()); }
  std::string GetSaveIvraPath() const { return environment_.saveIvraPath; }
  void SetSaveIvraPath(const std::string& path) { environment_.saveIvraPath = path; }
  std::string GetOpenIvraPath() const { return environment_.openIvraPath; }
  void SetOpenIvraPath(const std::string& path) { environment_.openIvraPath = path; }
  CKDRDefaultValues& GetDefVals() { return defVals_; }
  const CKDRDefaultValues& GetDefVals() const { return defVals_; }
  void SetDefVals(const CKDRDefaultValues& values) { defVals_ = values; }
  void SetInitKDRExplorerView(const CInitKDRExplorerView& options) { initExplorerView_ = options; }
  const CInitKDRExplorerView& GetInitKDRExplorerView() const { return initExplorerView_; }
  CDocument* GetDocument() const;
  bool IsLayerViewPossible() const;
  bool IsCurrentCodelistNameChanged() const;
  int GetCurrentValueListAsArray(StringArray& out) const;
  std::string GetCodeObjectType(CKDRDefaultValues::CodeDefaultObjectType type) const;
  const CCLEnvironment& GetEnvironment() const { return environment_; }
  // Whether a storage connection is open (storage not null).
  bool IsStorageAttached() const { return storage_ != nullptr; }

  virtual bool AdaptCodelistToTemplate(CCodelist* codelist);
  virtual std::string GetCurrentCodelistFilePath();
  // The disk path of the current list's own file, by the bytes it was read from or written to.
  std::string GetCurrentCodelistDiskFile();
  // The file that holds the current list's data as it is: its own, else, for an import nobody
  // changed, what it was converted into; "" when the list's data is on no disk.
  std::string GetCurrentCodelistDataFile();
  virtual bool SetDocumentTitle(const std::string& name);
  virtual CKDRTreeView* GetKDRTreeView() const;
  virtual bool CanAddCodelist() const;
  virtual bool CanInsertCodelist() const;
  virtual void RemoveCurrentCodelist();
  virtual void InitializeFromView();
  virtual void SetSpreadFlag(SpreadFlags flag);
  virtual void DisableCLObjectSaved() { clObjectSaved_ = 0; }
  virtual bool IsCLObjectSaved() { return clObjectSaved_ != 0; }
  // Whether a list is new or changed; an import nobody changed is neither.
  virtual bool IsOneCodelistSaveable();
  virtual void RestoreCurrentCLObject();
  virtual void SaveCurrentCLObject();
  virtual bool MakeCodelistNameValid(std::string& name, bool skipOthers);
  virtual bool CanMakeCodelistNameValid(const std::string& name, bool skipOthers);
  virtual bool IsCodelistNameValid(const std::string& name, bool skipOthers);
  virtual bool MakeFolderNameValid(std::string& folder);
  virtual bool IsFolderNameValid(const std::string& folder);
  virtual void AddCodelist(std::string name);
  virtual void CopyCurrentCodelist(std::string name);
  virtual void DeleteCurrentCodelist();
  virtual std::string GetCodelist(unsigned index) const;
  virtual std::string GetCodelistAuthor(unsigned index) const;
  virtual std::string GetCodelistDate(unsigned index) const;
  virtual std::string GetCodelistDBName(unsigned index) const;
  virtual unsigned GetCodelistIndex(std::string name) const;
  virtual void GetCodelistItem(unsigned index, StringArray& row) const;
  virtual std::string GetCodeObjectType(unsigned index) const;
  virtual bool IsCodeShortCutUnique(const std::string& shortCut, CCodelist* codelist) const;
  virtual std::string GetCurrentCodelist() const;
  virtual std::string GetCurrentCodelistAuthor() const;
  virtual std::string GetCurrentCodelistDate() const;
  virtual std::string GetCurrentCodelistDBName() const;
  virtual void InsertCodelist(std::string name, std::string before);
  virtual bool IsCodelistAvailable(std::string name);
  virtual bool IsCurrentCodelistNew();
  // The current list is an import nobody changed since (CCodelist::IsUnchangedCopy).
  bool IsCurrentCodelistUnchangedCopy() const;
  virtual bool IsCurrentCodelistChanged();
  virtual void MoveCodelistItem(std::string from, std::string to);
  virtual void SetCurrentCodelist(std::string name);
  virtual void UpdateCurrentCodelist(std::string name);
  virtual void UpdateCurrentCodelistAuthor(std::string author);
  virtual void UpdateCurrentCodelistDBName(std::string location);
  virtual void AddLayer(std::string name);
  virtual void DeleteCurrentLayer();
  virtual unsigned GetCountOfLayer() const;
  virtual std::string GetCurrentLayer() const;
  virtual std::string GetLayer(std::string codeText) const;
  virtual std::string GetLayer(unsigned index) const;
  virtual void InsertLayer(std::string name, std::string before);
  virtual bool IsLayerAvailable(std::string name);
  virtual void SetCurrentLayer(std::string name);
  virtual void UpdateCurrentLayer(std::string name);
  virtual void AddCode(std::string codeText, StringArray* addedAttributes);
  virtual void DeleteCurrentCode();
  virtual std::string GetCode(unsigned index) const;
  virtual unsigned GetCodeIndex(std::string codeText) const;
  virtual std::string GetCodeName(unsigned index) const;
  virtual std::string GetCodeShortCut(unsigned index) const;
  virtual unsigned GetCountOfCode() const;
  virtual std::string GetCurrentCode() const;
  virtual std::string GetCurrentCodeName() const;
  virtual std::string GetCurrentCodeObjectType() const;
  virtual std::string GetCurrentCodeShortCut() const;
  virtual void InsertCode(std::string codeText, std::string before);
  virtual bool IsCodeAvailable(std::string codeText);
  virtual void SetCurrentCode(std::string codeText);
  virtual void UpdateCurrentCode(std::string& codeText);
  virtual void UpdateCurrentCodeName(std::string& name);
  virtual void UpdateCurrentCodeShortCut(std::string& shortCut);
  virtual void UpdateCurrentCodeObjectType(std::string& text);
  virtual int GetCurrentCodeState() const;
  virtual void SetCurrentCodeState(int state);
  virtual void AddAttribute(std::string name);
  virtual void DeleteCurrentAttribute();
  virtual std::string GetAttributeType(CKDRDefaultValues::AttrType type) const;
  virtual std::string GetValueType(CKDRDefaultValues::AttrValueType type) const;
  virtual std::string GetValueRegion(CKDRDefaultValues::AttrValueRegion region) const;
  virtual std::string GetDefaultNone() const { return noneText_; }
  virtual std::string GetAttribute(unsigned index) const;
  virtual unsigned GetAttributeIndex(std::string name) const;
  virtual void GetAttributeItem(unsigned index, StringArray& row);
  virtual unsigned GetCountOfAttribute() const;
  virtual std::string GetCurrentAttribute() const;
  virtual std::string GetCurrentAttributeType() const;
  virtual std::string GetCurrentAttributeValueType() const;
  virtual std::string GetCurrentAttributeValueRegion() const;
  virtual std::string GetCurrentDefaultValue() const;
  virtual std::string GetCurrentValueList() const;
  virtual std::string GetCurrentValueRegion() const { return GetCurrentAttributeValueRegion(); }
  virtual std::string GetCurrentValueType() const { return GetCurrentAttributeValueType(); }
  virtual void InsertAttribute(std::string name, std::string before);
  virtual bool IsAttributeAvailable(std::string name);
  virtual void MoveAttributeItem(std::string from, std::string to);
  virtual void SetCurrentAttribute(std::string name);
  virtual void UpdateCurrentAttribute(std::string name);
  virtual void UpdateCurrentAttributeItem(StringArray& row);
  virtual void UpdateCurrentAttributeType(std::string text);
  virtual void UpdateCurrentDefaultValue(std::string value);
  virtual void UpdateCurrentValueList(std::string list);
  virtual void UpdateCurrentValueType(std::string text);
  virtual void UpdateCurrentValueRegion(std::string text);
  virtual void SetCurrentValueListAsArray(StringArray& elements);
  // Loading and saving, each in a storage connection of its own (CLObjectManagerStorage.cpp).
  virtual void LoadAllCodelist(bool withContents);
  virtual bool LoadSelectedCodelist(std::string path);
  // Loads the code list of a file that is not its home (an import's temporary database) as
  // a new code list without folder: saving asks where it goes, closing asks to save once it
  // was changed (an unchanged copy loses nothing: CCodelist::IsUnchangedCopy).
  virtual bool LoadSelectedCodelistAsNew(std::string path);
  virtual void LoadCodelistFromDB(std::string& name, CCodelist& codelist, bool withContents);
  virtual std::string LoadCodelistNameInFile(const std::string& path, CCodelist* codelist);
  virtual void SaveAllChangedCodelist();
  // Saves the current code list to its own file (when it has none, or was renamed:
  // "<folder>/<name>.crf"). Before its own file is replaced after it changed on disk since it
  // was read or written, or before another file that exists is replaced, the user is asked;
  // any answer but Yes throws a CCLObjectException without a text.
  virtual void SaveCurrentCodelist();
  // Save As, all or nothing: the current code list takes name and goes to file (engine
  // text), or stays as it was (name, folder, file and title) when the name is refused or the
  // save fails or is refused. A file another open list or window of the program holds is
  // refused. diskFile is the file the user chose, by its entry's bytes: it is the one written
  // (and the list's own file only when it is that very file), whatever file the text names.
  virtual void SaveCurrentCodelistAs(std::string name, std::string file, std::string diskFile);
  // Refused (a CCLObjectException naming it) when the interchange file is a code-list file
  // open in the program.
  virtual void SaveCurrentCodelistToIvra();
  // Whether the file at diskPath is the file of an open code list other than except, or one
  // the program shows in another window (CKDRExplorerViewPort::IsFileOpen).
  bool IsFileInUse(const std::string& diskPath, const CCodelist* except) const;
  virtual void GetAllCodelistNamesAndLocations(StringArray& names, StringArray& locations);
  // The code-list name an interchange file holds; empty when it cannot be read. Defined by
  // the storage library, which links the converter.
  std::string GetCodelistNameFromIvraFile(const std::string& path) const;
  virtual std::string GetDatabasePath() const { return environment_.databasePath; }
  virtual bool IsLayerViewEnabled() const { return environment_.layerViewEnabled != 0; }
  virtual void SetDatabasePath(std::string path) { environment_.databasePath = std::move(path); }
  virtual void SwitchLayerView();
  virtual CCLPageSetup& GetCLPageSetup() { return pageSetup_; }
  virtual const CCLPageSetup& GetCLPageSetup() const { return pageSetup_; }

 protected:
  virtual CCodelist* GetCodelistObject(unsigned index) const { return codelists_.Get(index); }
  virtual void ConvertRefToVendb(std::string& folder, std::string& name);

 private:
  friend class CLObjectManagerTestAccess;

  void EnableCLObjectSaved() { clObjectSaved_ = 1; }
  void ClearCurrentCLObject();
  void ClearPreChoosenCLObject();
  bool IsValid(const CCodelist* codelist) const;
  bool IsValid(const CLayer* layer) const;
  bool IsValid(const CCode* code) const;
  bool IsValid(const CAttribute* attribute) const;
  bool CurrentCodeReady() const;
  bool CurrentAttributeReady() const;
  void MarkChanged(CCodelist* codelist) const { codelist->SetChanged(); }
  void MarkCodeAndListChanged();
  // Sets the value of the current attribute whose display text is text (0, 1, 2 tried in
  // order); nothing when none matches.
  template <typename Enum, typename TextOf>
  void UpdateCurrentAttributeValue(const std::string& text, TextOf textOf, void (CAttribute::*set)(int));
  std::string DateText(const CCodelist& codelist) const;
  void RefuseUnstorable(unsigned kind, const std::string& text, std::size_t maxBytes) const;
  void RefuseInvalidName(unsigned kind, const std::string& name) const;
  std::unique_ptr<CCodelist> NewCodelist(const std::string& name);

  CCode* AddThematicalCode(const std::string& codeText);
  CCode* InsertThematicalCode(const std::string& codeText, const std::string& before);
  void SetCurrentThematicalCode(const std::string& codeText);
  std::string GetThematicalCode(unsigned index) const;
  std::string GetThematicalCodeName(unsigned index) const;
  void AddAttribute(const std::string& name, CCodelist* codelist, CCode* code);
  void AddAttributeAutomatically(CCode* code, StringArray* added);

  [[noreturn]] void ThrowCLObjectException(unsigned kind, unsigned id, const std::string& name,
                                           const std::string& reason = {}) const;
  void TreatException(const std::bad_alloc& error);
  void TreatException(const CCLDBException& error);
  void TreatException(const orvik::CDatabaseTaskException& error);

  void AttachDatabase();
  void DetachDatabase();
  // Close and DetachDatabase: ends the connection of a failed operation too.
  void EndConnection();
  void OpenStorage();
  void LoadCodelistFromDB(unsigned index, CCodelist& codelist, bool withContents);
  void LoadLayerFromDB(CCodelist& codelist);
  void LoadCodeFromDB(CCodelist& codelist, CLayer& layer);
  void LoadAttributeFromDB(CCodelist& codelist, CCode& code);
  // path: the list's file as engine text. chosen: the disk file the user chose in Save As, by
  // its entry's bytes (and was asked there before a file is replaced); none: the list's own.
  void SaveCodelist(CCodelist& codelist, const std::string& path, const std::optional<std::string>& chosen);
  // The explorer hears of the file a code list was saved to.
  void ReportSaved(const std::string& diskFile);
  void SaveCodelistToDB(CCodelist& codelist, const std::string& path, const std::optional<std::string>& chosen);
  void RefuseFileInUse(const std::string& diskPath, const CCodelist* except) const;
  void SaveLayerToDB(CCodelist& codelist);
  void SaveCodeToDB(CCodelist& codelist, CLayer& layer);
  void SaveAttributeToDB(CCodelist& codelist, CCode& code);
  void SynchronizeAllCodelistWithDB();
  void SynchronizeCodelistWithDB(CCodelist& codelist);
  // Whether a stored code list that is open lives in the file of a deletion record.
  bool LivesInOpenCodelist(const CCodelist& record) const;

  std::string noneText_;
  CCLEnvironment environment_;
  CCLPageSetup pageSetup_;
  OwnedList<CCodelist> codelists_;
  OwnedList<CCodelist> deletedCodelists_;
  std::unique_ptr<CCLStorage> storage_;
  CCodelist* currentCodelist_ = nullptr;
  CLayer* currentLayer_ = nullptr;
  CCode* currentCode_ = nullptr;
  CAttribute* currentAttribute_ = nullptr;
  CCodelist* preChosenCodelist_ = nullptr;
  CLayer* preChosenLayer_ = nullptr;
  CCode* preChosenCode_ = nullptr;
  CAttribute* preChosenAttribute_ = nullptr;
  int clObjectSaved_ = 0;
  CKDRDefaultValues defVals_;
  CInitKDRExplorerView initExplorerView_;
  // The owner object the list operations report an out-of-memory failure to.
  CCLObject listOwner_{nullptr};
};
