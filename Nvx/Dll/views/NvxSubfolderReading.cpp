#include "Nvx/Dll/views/NvxSubfolderReading.h"

#include "Nvx/Dll/shell/NvxFolderContentFill.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/process/Clock.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// How long the window's thread waits for the worker between two rounds of its events.
constexpr std::uint32_t kWaitMs = 20;

// What the worker and the window's thread share; shared, so it outlives either.
struct Reading {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool named = false;  // the names are read and sorted
  std::optional<std::vector<NvxSubfolder>> folders;
  std::atomic<std::size_t> total{0};
  std::atomic<std::size_t> lookedInto{0};
  std::atomic<bool> stop{false};
};

void sortAsTheTreeDoes(std::vector<NvxSubfolder>& folders) {
  std::vector<std::pair<QString, NvxSubfolder>> keyed;
  keyed.reserve(folders.size());
  for (NvxSubfolder& folder : folders) keyed.emplace_back(QString::fromStdString(folder.name), std::move(folder));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) folders[i] = std::move(keyed[i].second);
}

void readOnWorker(const std::shared_ptr<Reading>& reading, const std::string& native) {
  std::optional<std::vector<NvxSubfolder>> folders;
  if (const std::optional<std::vector<std::string>> names = NvxListFolders(native)) {
    folders.emplace();
    folders->reserve(names->size());
    for (const std::string& name : *names) folders->push_back(NvxSubfolder{name, true});
    sortAsTheTreeDoes(*folders);
  }
  {
    const std::lock_guard<std::mutex> lock(reading->mutex);
    reading->named = true;
    reading->folders = folders;
    reading->total = folders ? folders->size() : 0;
  }
  // Each subfolder is looked into on this thread; the window's thread reads the answers only
  // once this one finished.
  if (folders) {
    for (NvxSubfolder& folder : *folders) {
      if (reading->stop) break;
      folder.bOpenable = NvxFolderHasSomethingToDisplay(native + "/" + folder.name, false);
      ++reading->lookedInto;
    }
  }
  const std::lock_guard<std::mutex> lock(reading->mutex);
  if (folders && !reading->stop) reading->folders = std::move(folders);
  reading->finished = true;
  reading->done.notify_all();
}

}  // namespace

std::optional<std::vector<NvxSubfolder>> NvxReadSubfolders(QWidget* parent, const std::string& path,
                                                          const std::string& native) {
  auto reading = std::make_shared<Reading>();
  std::thread([reading, native] { readOnWorker(reading, native); }).detach();
  CNvxFolderContentFill fill(parent);
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(reading->mutex);
      if (platform::process::clock().waitFor(reading->done, lock, kWaitMs, [&] { return reading->finished; }))
        return reading->folders;
    }
    if (!fill.Serve(path, reading->lookedInto, reading->total)) break;
  }
  // Aborted: the worker stops before its next subfolder; the names it read, if any, all offer
  // to open.
  reading->stop = true;
  const std::lock_guard<std::mutex> lock(reading->mutex);
  return reading->named ? reading->folders : std::nullopt;
}
