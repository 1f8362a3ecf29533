#pragma once
// One drive's change watcher: a thread at idle priority that waits on inotify for names
// made, removed, moved or changed in attributes in the drive's folder and in the folders the
// tree has listed, and tells its view through notify (called on the watcher's thread; the
// view posts it to itself). Linux watches one folder at a time, so the view adds each folder
// it lists; a folder that cannot be watched is simply not watched.

#include <functional>
#include <string>
#include <thread>

namespace explorer {

class DriveWatcher {
 public:
  DriveWatcher(int driveIndex, std::function<void(int driveIndex)> notify);
  ~DriveWatcher();
  DriveWatcher(const DriveWatcher&) = delete;
  DriveWatcher& operator=(const DriveWatcher&) = delete;

  // Starts watching the drive's native folder; false (and no thread) when inotify refuses.
  bool start(const std::string& nativeRoot);
  void watchFolder(const std::string& nativeFolder);
  // Tells the thread to end and waits for it.
  void stop();
  bool running() const { return thread_.joinable(); }

 private:
  void run();

  int driveIndex_;
  std::function<void(int)> notify_;
  int inotify_ = -1;
  int stopEvent_ = -1;
  std::thread thread_;
};

}  // namespace explorer
