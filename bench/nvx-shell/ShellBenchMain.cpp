/*
 * Runs the registered benchmarks between setting up and tearing down the folder that Root() names.
 */
#include "bench/nvx-shell/ShellBench.h"

#include "Nvx/Dll/NvxProfileEntries.h"
#include "platform/fs/DriveMap.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

std::string& Root() {
  static std::string root;
  return root;
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  char pattern[] = "/tmp/nvx-shell-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  // Must come before the profile path, the drive and MakeFiles, which all build on Root().
  Root() = pattern;
  NvxSetProfilePath(Root() + "/Nvx220.INI");
  {
    // The block ends the life of the drive object before its folder is deleted.
    platform::fs::ScopedDrive drive('T', Root());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  NvxSetProfilePath("");
  std::error_code ignored;
  std::filesystem::remove_all(Root(), ignored);
  return 0;
}
