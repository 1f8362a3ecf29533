#include "Nvx/Dll/views/NvxSubfolderReading.h"

#include "Nvx/Dll/shell/NvxFolderContentFill.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/process/Clock.h"
#include "platform/process/Event.h"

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
// How long the window's thread waits for a worker told to stop, which ends at its next entry;
// one held up longer in a single read of its file system is left to end alone.
constexpr std::uint32_t kStopWaitMs = 5000;

// What the worker and the window's thread share; shared, so it outlives either.
struct Reading {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool named = false;  // the names are read and sorted
  std::optional<std::vector<NvxSubfolder>> folders;
  std::atomic<std::size_t> total{0};
  std::atomic<std::size_t> lookedInto{0};
  platform::process::Event stop{true};
};

NvxSubfolderListingPause& listingPause() {
  static NvxSubfolderListingPause pause;
  return pause;
}

void sortAsTheTreeDoes(std::vector<NvxSubfolder>& folders) {
  std::vector<std::pair<QString, NvxSubfolder>> keyed;
  keyed.reserve(folders.size());
  for (NvxSubfolder& folder : folders) keyed.emplace_back(QString::fromStdString(folder.name), std::move(folder));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) folders[i] = std::move(keyed[i].second);
}

void readOnWorker(const std::shared_ptr<Reading>& reading, const std::string& native,
                  const NvxSubfolderListingPause& pause) {
  // The listing stops at the entry after the stop: a stopped listing gives no names.
  const auto goOn = [&] {
    if (pause) pause(NvxReadingStep::ListingEntry, native, reading->stop);
    return !reading->stop.isSet();
  };
  std::optional<std::vector<NvxSubfolder>> folders;
  if (const std::optional<std::vector<std::string>> names = NvxListFolders(native, goOn)) {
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
      const std::string subfolder = native + "/" + folder.name;
      if (pause) pause(NvxReadingStep::LookingInto, subfolder, reading->stop);
      if (reading->stop.isSet()) break;
      folder.bOpenable = NvxFolderHasSomethingToDisplay(subfolder, false);
      ++reading->lookedInto;
    }
  }
  const std::lock_guard<std::mutex> lock(reading->mutex);
  if (folders && !reading->stop.isSet()) reading->folders = std::move(folders);
  reading->finished = true;
  reading->done.notify_all();
}

}  // namespace

std::optional<std::vector<NvxSubfolder>> NvxReadSubfolders(QWidget* parent, const std::string& path,
                                                          const std::string& native, bool* pAborted) {
  auto reading = std::make_shared<Reading>();
  std::thread worker([reading, native, pause = listingPause()] { readOnWorker(reading, native, pause); });
  bool aborted = false;
  {
    CNvxFolderContentFill fill(parent);
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(reading->mutex);
        if (platform::process::clock().waitFor(reading->done, lock, kWaitMs, [&] { return reading->finished; }))
          break;
      }
      if (!fill.Serve(path, reading->lookedInto, reading->total)) {
        aborted = true;
        break;
      }
    }
  }
  // Aborted: the worker stops at its next entry (while listing the names, or before looking
  // into the next subfolder) and is waited for.
  if (aborted) reading->stop.set();
  platform::process::Clock& clock = platform::process::clock();
  const std::uint64_t until = clock.tickMs() + kStopWaitMs;
  std::unique_lock<std::mutex> lock(reading->mutex);
  bool finished = false;
  for (;;) {
    finished = clock.waitFor(reading->done, lock, kWaitMs, [&] { return reading->finished; });
    if (finished || clock.tickMs() >= until) break;
  }
  std::optional<std::vector<NvxSubfolder>> folders = reading->named ? reading->folders : std::nullopt;
  lock.unlock();
  if (finished)
    worker.join();
  else
    worker.detach();
  if (pAborted) *pAborted = aborted;
  // Abort while the names were listed gives nothing; once they are read it gives them all,
  // those not yet looked into offering to open.
  return folders;
}

void NvxSetSubfolderListingPause(NvxSubfolderListingPause pause) { listingPause() = std::move(pause); }
