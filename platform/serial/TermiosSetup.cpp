/*
 * Translates LineSettings into a termios record without touching a device. Speed and data bits are
 * checked before the first change, so a refusal leaves the caller's record as it was. Flags not
 * named here keep the values the caller passed in.
 */
#include "platform/serial/TermiosSetup.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace platform::serial {

namespace {

constexpr std::array<std::pair<std::uint32_t, speed_t>, 10> kSpeeds{{
    {300, B300}, {600, B600}, {1200, B1200}, {2400, B2400}, {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
}};

std::optional<speed_t> speedOf(std::uint32_t baudRate) {
  for (const auto& [rate, speed] : kSpeeds)
    if (rate == baudRate) return speed;
  return std::nullopt;
}

tcflag_t sizeFlag(int dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    // Stands for 8 bits only, since applyLineSettings refuses sizes outside 5 to 8 first.
    default: return CS8;
  }
}

tcflag_t parityFlags(Parity parity) {
  switch (parity) {
    case Parity::Odd: return PARENB | PARODD;
    case Parity::Even: return PARENB;
    // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space).
    case Parity::Mark: return PARENB | CMSPAR | PARODD;
    case Parity::Space: return PARENB | CMSPAR;
    case Parity::None: break;
  }
  return 0;
}

}  // namespace

TermiosOutcome applyLineSettings(const LineSettings& settings, termios& tio) {
  TermiosOutcome outcome;
  const auto speed = speedOf(settings.baudRate);
  if (!speed) {
    outcome.ok = false;
    outcome.error = "baud rate " + std::to_string(settings.baudRate) + " is not supported (300 to 115200)";
    return outcome;
  }
  if (settings.dataBits < 5 || settings.dataBits > 8) {
    outcome.ok = false;
    outcome.error = std::to_string(settings.dataBits) + " data bits are not supported (5 to 8)";
    return outcome;
  }

  // Input must pass unchanged: with ICRNL left on, for example, a received carriage return would
  // arrive as a line feed.
  tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
  if (settings.inputXonXoff) tio.c_iflag |= IXOFF;
  if (settings.checkParity && settings.parity != Parity::None) tio.c_iflag |= INPCK;
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // The old size has to be cleared first, because the size is a field of several bits and OR-ing
  // CS7 onto CS8 would leave CS8.
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio.c_cflag |= CLOCAL | CREAD | sizeFlag(settings.dataBits) | parityFlags(settings.parity);
  if (settings.stopBits != StopBits::One) tio.c_cflag |= CSTOPB;
  if (settings.stopBits == StopBits::OnePointFive)
    outcome.note = "1.5 stop bits are not available here; 2 stop bits are used";
  // Makes read() return without waiting, which leaves all timing to the caller.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, *speed);
  cfsetospeed(&tio, *speed);
  return outcome;
}

}  // namespace platform::serial
