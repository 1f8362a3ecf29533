/*
 * Turns plain inputs into small decisions for a conversion: which observation bits to scan, what
 * span a file name stands for, how high the antenna is, which bytes a name may keep and when
 * static or kinematic data starts. The functions do not call each other. Only the static-state
 * tracker remembers anything between calls, so its epochs have to arrive in order.
 */
#include "Components/Brevin/raw/RinexConversionRules.h"

#include "platform/text/Gbk.h"

#include <cmath>
#include <string_view>
#include <vector>

std::uint32_t ScanObservationBits(const std::set<ObservationType>& types) {
  std::uint32_t bits = 0;
  for (ObservationType type : types) {
    switch (type) {
      case ObsC1:
      case ObsP1: bits |= 0x040; break;
      case ObsL1: bits |= 0x020; break;
      case ObsD1: bits |= 0x080; break;
      case ObsL2: bits |= 0x100; break;
      case ObsP2: bits |= 0x200; break;
      case ObsD2: bits |= 0x400; break;
      default: break;
    }
  }
  return bits;
}

int AutomaticNameKind(std::uint32_t firstWeek, std::uint32_t firstMs, std::uint32_t lastWeek, std::uint32_t lastMs) {
  const double seconds = (static_cast<double>(lastWeek) - firstWeek) * 604800.0 +
                         (static_cast<double>(lastMs) - firstMs) / 1000.0;
  const auto duration = static_cast<long long>(std::trunc(seconds));
  const std::uint32_t s1 = firstMs / 1000;
  const std::uint32_t s2 = lastMs / 1000;
  // Closeness alone is not enough: epochs at 1790 s and 1810 s are 20 s apart but lie in half
  // hours 0 and 1, so they get kind 2. The duration test in turn keeps equal slots of different
  // weeks apart.
  if (duration < 1800 && s1 / 1800 == s2 / 1800) return 1;
  if (duration < 43200 && s1 / 43200 == s2 / 43200) return 2;
  return 3;
}

bool ReducedAntennaHeight(const CQrdTrack::AntennaData& antenna, double& height) {
  const double reading = antenna.heightReading;
  if (antenna.heightKind == 0) {
    if (std::isnan(reading) || std::isnan(antenna.verticalOffset)) return false;
    height = reading + antenna.verticalOffset;
    return true;
  }
  const double horizontal = antenna.horizontalOffset;
  if (std::isnan(reading) || std::isnan(horizontal)) return false;
  height = 0.0;
  if (reading != 0.0 || horizontal != 0.0) {
    const double d = reading * reading - horizontal * horizontal;
    // Reading 2.0 with horizontal offset 1.2 gives d = 2.56 and v = 1.6, and reading -2.0 gives
    // -1.6. A reading no larger than the offset gives 0 instead of the root of a negative number.
    const double v = d <= 0 ? 0.0 : std::copysign(std::sqrt(d), reading);
    height = v + antenna.verticalOffset;
  }
  return true;
}

CString SafeFileNamePart(const CString& text) {
  CString out;
  out.reserve(text.size());
  // The text is the instrument's (GBK): a character a name cannot hold is one only where it
  // stands as a character of its own (乗's second byte 0x5C is no backslash, 0x81 0x7C no '|').
  constexpr std::string_view kNotInNames = "/\\:*?\"<>|";
  std::vector<bool> refused(text.size(), false);
  for (std::size_t at = platform::text::gbkFindFirstOf(text, kNotInNames); at != std::string::npos;
       at = platform::text::gbkFindFirstOf(text, kNotInNames, at + 1))
    refused[at] = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Two dots become one "_", so "a..b" turns into "a_b", while a single dot stays.
    if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
      out += '_';
      ++i;
    } else if (c < 0x20 || c == 0x7F || refused[i]) {
      out += '_';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

CStaticStateTracker::Event CStaticStateTracker::Next(std::int32_t isStatic, int& kinematicSwitch) {
  Event event = None;
  if (kinematicSwitch) {
    event = Kinematic;
    kinematicSwitch = 0;
  } else if (lastStatic != -1 && isStatic != lastStatic) {
    event = isStatic ? Static : Kinematic;
  } else if (lastStatic == -1 && isStatic == 0) {
    // Data that begins static gives no event; only a kinematic start is marked.
    event = Kinematic;
  }
  // Also stored after a forced switch, so a static epoch following a forced static one gives no
  // event.
  lastStatic = isStatic;
  return event;
}
