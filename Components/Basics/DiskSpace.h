#pragma once
// The free space of the disk that holds a path, classified against a low and a minimum
// limit, with the last state of every disk remembered so callers can react to a change.
// On this platform a disk is the mount point of the path's file system.

#include "Components/Basics/SyncGuard.h"
#include "Components/Basics/WinTypes.h"

#include <cstdint>
#include <map>

class CDiskSpace {
 public:
  enum StateType { SpaceOk = 1, SpaceLow = 2, SpaceCritical = 3, SpaceUnknown = 4, SpaceNoState = 5 };

  CDiskSpace() = default;
  CDiskSpace(const CDiskSpace&) = delete;
  CDiskSpace& operator=(const CDiskSpace&) = delete;
  virtual ~CDiskSpace() = default;

  std::uint64_t GetLowLimit();
  std::uint64_t GetMinLimit();
  // The minimum becomes half of the low limit.
  void SetGeneralDefaultLowLimit(std::uint64_t bytes);
  void SetGeneralDefaultMinLimit(std::uint64_t bytes);

  // Classifies the bytes free to the caller; SpaceUnknown (nothing stored, nothing filled)
  // when the system cannot tell. previous: the disk's state before, or SpaceNoState.
  StateType CheckState(const char* path, CString* disk = nullptr, std::uint64_t* totalBytes = nullptr,
                       std::uint64_t* freeBytes = nullptr, StateType* previous = nullptr);
  // The stored state of the path's disk, checked first when there is none.
  StateType GetLastState(const char* path);

 private:
  static CString GetDiskFromThePath(const char* path);

  CCriticalSectionSyncGuard guard_;
  std::map<CString, StateType> states_;
  std::uint64_t lowLimit_ = 0;
  std::uint64_t minLimit_ = 0;
};

// The library-wide CDiskSpace; a low limit of 0 counts as 102 400 000 bytes.
class CDiskSpaceUtil {
 public:
  virtual ~CDiskSpaceUtil() = default;
  static void SetGeneralDefaultLowLimit(std::uint64_t bytes);
  static void SetGeneralDefaultMinLimit(std::uint64_t bytes);
  static CDiskSpace::StateType GetLastState(const char* path);
  static CDiskSpace::StateType CheckState(const char* path, CString* disk = nullptr,
                                          std::uint64_t* totalBytes = nullptr,
                                          std::uint64_t* freeBytes = nullptr,
                                          CDiskSpace::StateType* previous = nullptr);
};
