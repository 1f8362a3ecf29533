#pragma once
// Fixtures shared by the suite's tests: a temporary folder, a temporary registry and Windows
// folder (so no test touches the user's), environment overrides, a pseudo-terminal pair
// standing for a serial cable and a file-size limit standing for a full disk.

#include <atomic>
#include <string>

namespace testsupport {

// A fresh folder under /tmp, removed with its content when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes bytes to name (folders created) and returns the full path.
  std::string write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

// Sets an environment variable for the lifetime of the object, restoring the old value.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_;
};

// A home folder of the test's own while it lives: HOME and XDG_CONFIG_HOME point into a
// temporary folder that holds an empty "Documents" (the user's documents folder).
class ScopedHome {
 public:
  ScopedHome();
  const std::string& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  ScopedEnv home_;
  ScopedEnv config_;
};

// Points TERRAK_REGISTRY_DIR and TERRAK_WINDOWS_DIR at empty temporary folders.
class ScopedRegistry {
 public:
  ScopedRegistry();
  const std::string& registryDir() const { return registryDir_; }
  const std::string& windowsDir() const { return windowsDir_; }

 private:
  TempDir dir_;
  std::string registryDir_;
  std::string windowsDir_;
  ScopedEnv registryEnv_;
  ScopedEnv windowsEnv_;
};

// A pseudo-terminal pair: the slave device plays the serial port the program opens,
// the master is the instrument's end of the cable. The master is raw and non-blocking;
// neither end is inherited by programs the test starts.
//
// slavePath() is a link to the slave device (/dev/pts/N) in a folder of the pair's own,
// removed first when the pair goes. The kernel gives a freed number to the next
// pseudo-terminal opened anywhere on the machine: a COM registration of /dev/pts/N that
// outlived the pair would name another test's line, while one of the link names no device.
class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  int masterFd() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }
  // Writes all bytes to the master end.
  void writeMaster(const std::string& bytes);
  // Reads from the master end until count bytes arrived or timeoutMs passed (real time).
  std::string readMaster(std::size_t count, int timeoutMs);
  // Closes the master end now, as a cable pulled or an instrument switched off: the slave
  // side is hung up. Safe to call from another thread while the slave is read.
  void closeMaster();

 private:
  std::atomic<int> master_{-1};
  int slaveKeeper_ = -1;  // keeps the slave side alive between opens
  TempDir linkFolder_;
  std::string slavePath_;
};

// While it lives, this process's files may grow to limit bytes and SIGXFSZ is ignored, so a
// write beyond the limit fails with EFBIG as a write to a full disk fails: a full disk
// without mounting anything. ok() says whether the limit is in force.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long long limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  unsigned long long normalSoft_ = 0;
  unsigned long long normalHard_ = 0;
  void (*previousHandler_)(int) = nullptr;
  bool changed_ = false;
  bool ok_ = false;
};

// Whether someone holds an flock on lockPath now: a fresh descriptor cannot take it.
bool flockHeldElsewhere(const std::string& lockPath);

// Gives the test process folders of its own, removed when the process ends: the run-time
// folder (XDG_RUNTIME_DIR: the suite's named locks, single-instance guards and window
// registry) and a home with its configuration, data and cache folders (profiles, the
// registry's hives, the trash). A program of the suite the same user runs meanwhile is never
// seen, and no test writes the user's own files. The test mains call it once, before any
// case runs.
void useOwnUserFolders();

std::string testdataPath(const std::string& relative);
// A folder for artefacts (screenshots, PDFs) under the build tree, created on demand.
std::string artifactPath(const std::string& name);

}  // namespace testsupport
