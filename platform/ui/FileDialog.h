#pragma once
// The suite's one file dialog, for every program's Open, Save As, print-to-file and folder
// choices. It lists a folder by the disk's bytes (platform/fs FolderListing, read on a
// worker), shows each name as it reads (platform/text shownName: GBK where the bytes are no
// UTF-8; a GBK name beside its UTF-8 twin marked "(GBK)"), and hands back paths built from those bytes: a listed name, or the name it was
// given, chosen or left unchanged, is the file's own bytes; a name typed anew is UTF-8.
//
// Typing: a name with a Windows pattern ("*.ipt") filters the list; a typed or pasted path
// (a drive path as the dialog shows it, "C:\数据\a.tesk", a path of this machine, or one below
// the folder shown) is matched against the folders part by part (platform/fs FileFromText.h:
// a GBK name by its characters, a twin by its "(GBK)", '\' and '/' alike) and refused with
// its reason where it names nothing or two files; it enters its folder or names its file; a
// folder's name enters it (among several names to open, it is refused: a folder is no file).
// A save name without an extension gets the default suffix, and an existing file whose name
// differs only in the case of ASCII letters (the suite's comparison, FileNameCase.h), as the
// folder holds it when the name is taken, is the one chosen (two such files: refused). Open
// takes a regular file only (a FIFO, a device or a link to nothing is refused), and a row
// chosen from the list only while its name still leads to the entry listed (DiskFile.h);
// Delete and F2 hand a row on only then too. What the dialog shows names files by their drive
// paths ("Look in", questions and refusals). Before the
// dialog closes on a file to save, the suite's refusals come first (platform/fs
// checkReplacement: a FIFO, a device, a read-only file, a file open in this program or
// another), then the program's own check, and only then the question whether to replace an
// existing file (platform/prompt; Enter and nobody to answer keep the file); a refusal or No
// keeps the dialog open. Labels and messages are in the program's
// language (FileDialogTexts.h).

#include "platform/fs/DiskFile.h"
#include "platform/ui/ListedRows.h"

#include <QDialog>
#include <QIcon>
#include <QStringList>
#include <QTreeWidgetItem>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace platform::ui {

class LabelEditor;

class FileDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { Open, OpenMany, Save, Folder };
  using Check = std::function<bool(const std::filesystem::path&)>;

  // An empty caption takes the mode's own ("Open", "Save As", "Choose Folder").
  FileDialog(QWidget* parent, Mode mode, const QString& caption = QString());
  ~FileDialog() override;

  // Open and OpenMany may follow each other (a framework dialog's flags change after it is made).
  void setMode(Mode mode);
  Mode mode() const { return mode_; }
  // The folder shown, by its bytes; one that cannot be read gives way to startFolder's choice,
  // one removed while it is listed to the nearest folder above it that can be read.
  // folderEntered comes before the folder is read, so that a watch it starts misses nothing
  // made after the reading.
  void setFolder(const std::filesystem::path& folder);
  const std::filesystem::path& folder() const { return folder_; }
  // Where the reading of a folder or of names runs: a thread of its own. A test may run it at
  // once, to act at a known point after the reading; an empty one gives the thread back.
  using WorkerStart = std::function<void(std::function<void()>)>;
  static void setWorkerStart(WorkerStart start);
  // The name offered in the name box, by its bytes (shown as it reads); handed back byte
  // for byte while the box shows it unchanged. A whole path also sets the folder.
  void setFileName(const std::filesystem::path& name);
  // Where the dialog starts, and what it remembers for the next one of its kind ("Kdr.Import"):
  // the document's folder where it has one that can be read, else the folder a file was last
  // chosen in by a dialog of this kind (in this run, else in an earlier one, kept in the
  // program's profile), else startFolder's choice. Each file (or folder) chosen makes its
  // folder the kind's.
  void setStartFolder(const std::string& kind, const std::filesystem::path& documentFolder = {});
  // Filters "Format files (*.frt)", patterns in parentheses separated by blanks or ';'. In a
  // save, the name offered takes the extension of the type chosen (nameFollowsType).
  void setFilters(const QStringList& filters, int selected = 0);
  // Filters that read as their descriptions alone, each with its patterns apart ("Tesk files
  // (*.tesk)" with "*.tesk", "Texts" with "*.txt;*.log"), as a program's filter string gives
  // them.
  void setDescribedFilters(const std::vector<std::pair<QString, QString>>& filters, int selected = 0);
  QStringList filters() const { return filters_; }
  // The file-type box (greyed by a program that offers one type only).
  QComboBox* typeBox() const { return type_; }
  int filterIndex() const;
  // Added, after a dot, to a typed save name that has no extension.
  void setDefaultSuffix(const std::string& suffix) { defaultSuffix_ = suffix; }
  void setConfirmReplace(bool ask) { confirmReplace_ = ask; }
  // Open: whether a name that does not exist is refused (it is, unless told otherwise).
  void setFileMustExist(bool must) { fileMustExist_ = must; }
  // OpenMany: the most files one choice may take (0: any number); more are refused saying so.
  void setMaxFiles(std::size_t maximum) { maxFiles_ = maximum; }
  // The names the name box stands for: the rows chosen in the list while it reads as they set
  // it (it holds so many characters only), else the names typed.
  std::size_t namesInField() const;
  // Whether the name box reads as several rows chosen in the list set it.
  bool nameBoxShowsChosenRows() const;
  // The rows chosen in the list as its last change of choice took them (files; folders in
  // Mode::Folder), each as it reads and by its bytes.
  const std::vector<std::pair<QString, std::string>>& chosenRows() const {
    static const std::vector<std::pair<QString, std::string>> none;
    return choiceTookRows_ ? offered_ : none;
  }
  // The one open file this save may replace (a document's own), which the suite's
  // refusals would otherwise refuse as open.
  void setOwnFile(Check isOwnFile) { isOwnFile_ = std::move(isOwnFile); }
  // The program's own check of a chosen file, after the suite's refusals and before the
  // replace question: false keeps the dialog open (the check says why).
  void setFileCheck(Check check) { fileCheck_ = std::move(check); }
  // The Delete key on the list hands the rows chosen there (files and folders, by their
  // bytes, with the identity each was listed with) to the program as they are listed, in one
  // pass over them, no path made and nothing looked at on the disk: the program asks first,
  // and makes each row's file and checks that it is still as listed (DiskFile::stillListed)
  // when it acts on it. When it answers true the folder is listed again. Without one, the key
  // does nothing.
  using DeleteRows = std::function<bool(const ListedRows&)>;
  void setDeleteRows(DeleteRows deleteRows) { deleteRows_ = std::move(deleteRows); }
  // F2 on the list edits the current row's name in place (when a handler is set), as its
  // characters (without the "(GBK)" beside a twin); Enter ends the edit and no more. The
  // handler gets the row by its bytes and the name typed, as bytes, which it sets to the name
  // the file got (an extension the list hides kept). When it answers true the folder is listed
  // again and the renamed row is chosen (the name field reads its new name), else the row
  // reads as before.
  using RenameRow = std::function<bool(const std::filesystem::path& row, std::string& newName)>;
  void setRenameRow(RenameRow renameRow) { renameRow_ = std::move(renameRow); }
  void setAcceptText(const QString& text);
  void setCancelText(const QString& text);
  // Below the list: where a program puts its own controls.
  QWidget* customArea() const { return custom_; }

  // The chosen paths, one unless Mode::OpenMany (a chosen folder in Mode::Folder).
  const std::vector<std::filesystem::path>& selectedPaths() const { return chosen_; }
  std::filesystem::path selectedPath() const { return chosen_.empty() ? std::filesystem::path() : chosen_.front(); }
  // The same files with the identity they were listed or found with.
  const std::vector<fs::DiskFile>& selectedFiles() const { return chosenFiles_; }

  QLineEdit* nameEdit() const { return name_; }
  QPushButton* acceptButton() const { return accept_; }
  QPushButton* cancelButton() const { return cancel_; }
  // A listed row's name by its bytes, and whether the row is a folder.
  static std::string itemBytes(const QListWidgetItem* item);
  static bool itemIsFolder(const QListWidgetItem* item);
  // A details row's name, by its bytes.
  static std::string detailRowBytes(const QTreeWidgetItem* row);
  // A listed row of the folder shown as its file, with the identity it was listed with.
  fs::DiskFile itemFile(const QListWidgetItem* item) const;
  static std::optional<fs::FileIdentity> itemIdentity(const QListWidgetItem* item);
  // A listed row's name as the listing shows it, whatever a program retitled it to.
  static QString itemListedText(const QListWidgetItem* item);
  // How often itemListedText was read in this process (a cost test weighs a pass over the
  // rows by it).
  static std::size_t listedTextReads();
  // How many entries of the listing shown the merges of names read again looked at in this
  // process (a cost test weighs a merge by it).
  static std::size_t mergedEntryLooks();
  // A program retitles rows (an alias, a name without its extension) through here: the rows'
  // sizes follow their texts, and the list lays its rows out once for them all.
  void retitleRows(const std::vector<std::pair<QListWidgetItem*, QString>>& titles);
  QListWidget* list() const { return list_; }
  // The list's two looks: names only, or details, one row per listed row with the size and
  // the time of the last change in columns a program may retitle, fill or cut once
  // detailsFilled is sent. Choosing, Enter, Delete and double-clicks act on the list's rows.
  enum class View { List, Details };
  void setView(View view);
  View view() const { return view_; }
  QTreeWidget* details() const { return details_; }
  // Builds the details rows again from the list's (after a program changed those).
  void refreshDetails();
  // The details rows of a few of the list's rows (each found by a pass over the list) take
  // their texts, after a program retitled them; and rows taken out of both looks at once.
  void retitleDetailRows(const QList<QListWidgetItem*>& rows);
  void removeRows(const QList<QListWidgetItem*>& items);
  // Reads the folder shown again (its files changed) and brings the rows up to date in place:
  // the rows chosen, the current row and the row at the top stay as they were where their
  // files are still there. Calls while it is read make one more reading after it.
  void listAgain();
  // Reads the names given again (another program made, removed, renamed or replaced them in
  // the folder shown) on the worker, and brings their rows up to date, the other rows
  // untouched: rowsGoing before rows leave, rowsCame once new ones are in. Names not all
  // ASCII (one may be the UTF-8 twin of a GBK name, which then reads otherwise), a row being
  // renamed list the folder again instead; names given while a reading or a fill runs are
  // read once it ends.
  void listNamesAgain(std::vector<std::string> names);
  // Whether the listing of the folder shown is in the list, every row of it.
  bool listed() const { return !pending_ && rowsToAdd_.empty(); }

  void accept() override;
  // What OK would carry for the name box as it reads, found by the code OK runs: the rows
  // chosen by their bytes, several names typed, a default suffix added, a name in another case
  // as the folder holds it; each passes the program's own check. The refusals that guard only
  // the user's choice (a file missing, the replace question) are for a program forcing its
  // end to skip. Nothing (the refusal shown, or a folder entered as OK enters it) where OK
  // would carry no files; no files for a box that names none (empty, a pattern).
  std::optional<std::vector<fs::DiskFile>> forcedChoice();

 signals:
  void folderEntered();
  void filterChosen(int index);
  // After listingShown's listing, a filter chosen or a pattern typed: the list holds every
  // row they choose.
  void rowsFilled();
  void listingShown();
  void detailsFilled();
  // listNamesAgain in the details look: the details rows it made again, each alone, the
  // other rows untouched.
  void detailRowsMade(const QList<QTreeWidgetItem*>& rows);
  // listNamesAgain: the rows about to leave the list, and the rows it put in.
  void rowsGoing(const QList<QListWidgetItem*>& rows);
  void rowsCame(const QList<QListWidgetItem*>& rows);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Listing;
  void leaveRows();
  void readFolder();
  void readNames(std::vector<std::string> names);
  // What listAgain and listNamesAgain were asked for while a reading or a fill ran.
  void readWhatChangedMeanwhile();
  // The names read again merged into the listing shown and its rows.
  void mergeNames(const Listing& changes);
  // The row place of a listed entry: the first row that does not come before it.
  int rowPlace(bool folder, const QString& shown) const;
  // The row of a listed entry, -1 where it has none (the type's patterns leave it out).
  int rowOfEntry(const fs::FolderEntry& entry, const QString& shown) const;
  // The patterns the rows are chosen by (a pattern typed, else the type's), and whether an
  // entry of the listing has a row.
  std::vector<std::string> rowPatterns() const;
  bool showsEntry(const fs::FolderEntry& entry, const std::vector<std::string>& patterns) const;
  std::vector<std::size_t> rowsToShow() const;
  QListWidgetItem* makeRow(std::size_t entry) const;
  void addRows(std::vector<std::size_t> rows);
  void addNextRows();
  void sizeRow(QListWidgetItem& item);
  QSize rowSize(const QString& text) const;
  // The list holds every row: the program hears of it, and of a listing shown.
  void rowsComplete();
  void refreshRows(const std::vector<std::size_t>& rows);
  void pollListing();
  void fillList();
  void fillLookIn();
  void onSelectionChanged();
  void activate(QListWidgetItem* item);
  void deleteChosenRows();
  void startRename();
  void finishRename();
  void chooseRenamedRow();
  void makeDetails();
  QTreeWidgetItem* makeDetailRow(const QListWidgetItem* item) const;
  // In the details look, the details row of the list's row at index, made again or dropped.
  QTreeWidgetItem* remakeDetailRow(int index);
  void dropDetailRow(int index);
  void keepRowKeysFirst(QWidget* rows);
  void takeDetailsSelection();
  // The files the names in the box stand for, as OK takes them (a typed folder is entered).
  std::optional<std::vector<fs::DiskFile>> namedByField(const QString& typed);
  bool acceptTyped(const QString& typed);
  bool acceptFolder(const QString& typed);
  void backToName();
  fs::DiskFile fileOfOffered(std::size_t at) const;
  std::optional<fs::DiskFile> fileOfTyped(const QString& typed) const;
  bool fieldShowsChosenRows(const QString& typed) const;
  // Whether a name typed alone ("*.frt") chooses the rows shown rather than a file: a name the
  // folder holds ("a?.frt", typed, chosen in the list or offered) is that file.
  bool namesAPattern(const QString& typed) const;
  // The file a name means: a default suffix added, trailing dots dropped, the case the folder
  // holds; false (said why) where it means none.
  bool nameMeant(fs::DiskFile& file);
  bool mayTake(const fs::DiskFile& file);
  bool mayOpen(const fs::DiskFile& file);
  bool askToReplace(const std::filesystem::path& target);
  // The rows still the entries they were listed as; a refusal is shown and the folder listed
  // again.
  bool stillListed(const std::vector<fs::DiskFile>& rows);
  void finish(const std::vector<fs::DiskFile>& chosen);
  // The extension the type box's entry at index names ("*.tesk" gives "tesk"), by the patterns
  // it was given apart from its text or else by those in its text; empty for several patterns
  // or a wildcard.
  std::string typeExtension(int index) const;
  // Save: the name in the box takes the extension of the type chosen where that type names
  // one ("*.tesk"): the name offered (or chosen in the list) always, a typed one when its
  // extension is one of the dialog's types'. A name without an extension stays.
  void nameFollowsType();
  // Save: after a typed folder was entered, the box offers the name it offered before.
  void offerSaveNameAgain();
  void rememberChosenFolder() const;

  Mode mode_;
  std::filesystem::path folder_;
  std::vector<std::string> patterns_;
  QStringList filters_;
  std::string typedPattern_;
  std::string defaultSuffix_;
  bool confirmReplace_ = true;
  bool fileMustExist_ = true;
  std::size_t maxFiles_ = 0;
  Check isOwnFile_;
  Check fileCheck_;
  DeleteRows deleteRows_;
  RenameRow renameRow_;
  // The row being renamed in place and what it read before.
  LabelEditor* labels_ = nullptr;
  QListWidgetItem* renaming_ = nullptr;
  QString renamingText_;
  // The name, as bytes, of the row renamed last, chosen once the folder is read again.
  std::string renamedTo_;
  // The names the box shows as given or chosen, with the bytes they stand for, and, index for
  // index, the identity each row chosen in the list was listed with.
  std::vector<std::pair<QString, std::string>> offered_;
  std::vector<std::optional<fs::FileIdentity>> offeredIdentities_;
  // Whether the last change of choice in the list took rows into offered_.
  bool choiceTookRows_ = false;
  // The name box's text as the rows chosen set it.
  QString offeredText_;
  // The name a save offered last (given, chosen in the list or following the type), kept
  // while the user walks through folders by typing their names.
  std::pair<QString, std::string> saveName_;
  std::optional<fs::FileIdentity> saveIdentity_;
  std::string kind_;
  std::vector<std::filesystem::path> chosen_;
  std::vector<fs::DiskFile> chosenFiles_;
  std::shared_ptr<Listing> pending_;
  bool listAgainAfter_ = false;
  std::vector<std::string> namesAgainAfter_;
  // A listing that arrived and is put into the list (listingShown once its rows are in).
  bool listingArriving_ = false;
  // The rows of a big listing not yet in the list, added a batch each turn of the events.
  std::vector<std::size_t> rowsToAdd_;
  std::size_t rowsAdded_ = 0;
  // A row's height, and what its icon and margins add to its text's width.
  int rowHeight_ = 0;
  int rowBesideText_ = 0;
  QTimer* fill_ = nullptr;
  std::shared_ptr<Listing> shown_;
  QComboBox* lookIn_ = nullptr;
  QListWidget* list_ = nullptr;
  QTreeWidget* details_ = nullptr;
  View view_ = View::List;
  QLineEdit* name_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QWidget* typeLabel_ = nullptr;
  QComboBox* type_ = nullptr;
  QPushButton* accept_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QWidget* custom_ = nullptr;
  QTimer* poll_ = nullptr;
  // The rows' pictures, taken from the style once a fill: every row shares them (the style
  // reads and decodes a picture's files anew for each one asked for).
  QIcon fileIcon_;
  QIcon folderIcon_;
};

// The folder a dialog starts in: preferred where it is a folder that can be read, else the
// user's documents folder, else home (never the program's own working folder).
std::filesystem::path startFolder(const std::filesystem::path& preferred);
// The start of a dialog of kind (FileDialog::setStartFolder): the document's folder, else
// the kind's last folder in this run, else the one the program's profile kept from an earlier
// run, else startFolder's choice.
std::filesystem::path startFolderOf(const std::string& kind, const std::filesystem::path& documentFolder = {});
// The folder of the file the main window's active document shows; empty when it shows none.
// Where a dialog that opens or imports a file starts when a document is active.
std::filesystem::path activeDocumentFolder();
// The extension a filter names when it names one ("Tesk-8 Files (*.tesk)" gives "tesk");
// empty for several patterns or a wildcard ("*.*").
std::string extensionOfFilter(const QString& filter);

}  // namespace platform::ui
