#pragma once
// One surface of the suite as the table test "the same file from every list" drives it: a
// list, dialog, argument, setting or drop that names a file, tried with each name of the zoo
// (the names a Chinese Windows machine leaves on a disk), each a file with contents of its
// own. A row picks one name, runs the surface once and says what it did; the test then
// reads the folder back: the file read or written is the picked entry, every other file
// keeps its bytes, or the surface refused naming the picked file; and no message it showed
// names a file by a path of this machine where a drive path exists.

#include "platform/prompt/Prompt.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace samefile {

// The zoo's names, below its folder ('/' separates folders; a '\' is a byte of a name).
inline const std::string kUtf8Twin = "测量";                   // beside its GBK twin
inline const std::string kGbkTwin = "\xB2\xE2\xC1\xBF";        // 测量 in GBK bytes
inline const std::string kEndsIn5C = "\xB2\xE2\x81\x5C";       // 测乗 in GBK bytes, last byte 0x5C
inline const std::string kBackslash = "a\\b";                  // beside a folder a holding b
inline const std::string kInFolderA = "a/b";
inline const std::string kInBackslashFolder = "x\\y/in";       // a folder x\y beside x/y
inline const std::string kInSlashFolder = "x/y/in";
inline const std::string kPin = "a📍";                          // GBK cannot hold these two
inline const std::string kFire = "a🔥";
inline const std::string kNoText = "\xFF\x80";                 // bytes that are no GBK text
inline const std::string kInGbkFolder = "\xCA\xFD\xBE\xDD/f";  // in 数据, a folder in GBK bytes
// Decoys beside them, never picked: what a '?' form of a name GBK cannot hold names.
inline const std::string kPinDecoy = "a?";
inline const std::string kNoTextDecoy = "??";
// Names whose own bytes are no GBK text (a UTF-8 name of an odd number of three-byte
// characters), so that the only GBK text of each is its reading: 测 beside its GBK twin, whose
// own name that reading is, and 测📍, whose reading "测?" names its decoy. Made only for the
// rows that name them.
inline const std::string kLoneUtf8Twin = "测";
inline const std::string kLoneGbkTwin = "\xB2\xE2";
inline const std::string kLonePin = "测📍";
inline const std::string kLonePinDecoy = "测?";

// Every name a row picks by default (without the row's extension).
std::vector<std::string> allNames();
// The names only rows that name them make and pick.
std::vector<std::string> loneNames();
// Every name of the zoo, the lone ones last: a file's index, as its content has it.
std::vector<std::string> everyName();
// The zoo's decoys (without the row's extension): files every row must leave as they are.
std::vector<std::string> decoyNames();
// The names whose every part GBK can hold as text (the rest cannot be carried by a
// surface that keeps paths as GBK text).
bool gbkCanName(const std::string& name);

class Zoo {
 public:
  // Makes every name with the extension (".tesk"; "" for none) below folder, each file's bytes
  // from content (its index in everyName()); the lone names and their decoy too where
  // withLoneNames.
  Zoo(std::string folder, std::string extension, const std::function<std::string(std::size_t)>& content,
      bool withLoneNames = false);

  const std::string& folder() const { return folder_; }
  // The file of a name, its bytes, and its relative path (with the extension).
  std::string path(const std::string& name) const { return folder_ + "/" + relative(name); }
  std::string relative(const std::string& name) const { return name + extension_; }
  std::string bytesOf(const std::string& name) const;
  const std::string& extension() const { return extension_; }

  struct Kept {
    std::string bytes;
    unsigned long long inode = 0;
  };
  // Every regular file below the folder, as it is now, by relative path.
  std::map<std::string, Kept> files() const;

 private:
  std::string folder_;
  std::string extension_;
  std::map<std::string, std::string> bytes_;
};

// Where the picked file's folder is named in GBK bytes: its UTF-8 twin, beside it, holding a
// file of the picked file's name with bytes of its own (what is kept of the folder must lead
// back to the GBK one, never to its twin). Nothing for another folder.
void makeUtf8TwinOfItsFolder(const std::string& pickedPath);

// What a surface did with the name picked.
enum class Act {
  Read,     // it read the picked file: seen holds what it read
  Wrote,    // it wrote the picked file: the name holds new bytes
  Deleted,  // the picked file is gone
  Renamed,  // the picked file's inode stands under a new name: renamedTo
  Refused,  // it did nothing and said why: refusal
};

struct Outcome {
  Act act = Act::Refused;
  std::string seen;
  std::string renamedTo;  // a relative path below the zoo folder
  std::string refusal;
};

struct Row {
  std::string surface;
  // The zoo's extension (with its dot) and each file's bytes (default: a text of its own).
  std::string extension = ".tesk";
  std::function<std::string(std::size_t)> content;
  // What the surface does with a name it can carry.
  Act act = Act::Read;
  // The names tried (default: all).
  std::vector<std::string> names;
  // Names the surface must refuse (it cannot carry them), default none.
  std::function<bool(const std::string& name)> refuses;
  // The answers the user gives to the questions the surface asks, in order (the rest: the
  // answer Enter gives).
  std::vector<platform::prompt::Answer> answers;
  // Runs the surface on the name picked in the zoo (whose T: drive is the zoo's folder).
  std::function<Outcome(const Zoo& zoo, const std::string& name)> run;
};

// The rows of one test program (each program links the libraries of its areas).
std::vector<Row> rowsUnderTest();

// The rows of each area.
std::vector<Row> fileDialogRows();
std::vector<Row> classLibraryRows();
std::vector<Row> suiteFolderRows();
std::vector<Row> codeListRows();

}  // namespace samefile
