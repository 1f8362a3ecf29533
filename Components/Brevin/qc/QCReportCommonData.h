#pragma once
// What the report sections of one report period share: the figures of the period and the
// satellite sets the tracking summary fills; cleared when a new report period begins.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/qc/QCLimits.h"

#include <cstdint>
#include <set>

struct QCReportCommonData {
  std::int32_t expectedEpochs = 0;
  double observationInterval = 0.0;  // seconds
  CString reportFileName;
  std::set<long> tracked;
  std::set<long> missingObservations;
  std::set<long> withoutNavigation;
  CQCLimits spareThresholds;
  std::uint32_t startWeek = 0;
  std::uint32_t startMs = 0;
  std::uint32_t endWeek = 0;
  std::uint32_t endMs = 0;

  void Clear() { *this = QCReportCommonData{}; }
};
