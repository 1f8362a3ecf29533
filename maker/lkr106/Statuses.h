#pragma once
// Every Linkor status (README.md) and the text COM_ViewError shows for it.

#include <string>

namespace lkr106 {

inline constexpr short kOk = 0;
inline constexpr short kNotInitialised = 3900;
inline constexpr short kNotConnected = 3901;
inline constexpr short kAlreadyConnected = 3902;
inline constexpr short kPortFailed = 3903;
inline constexpr short kNoReply = 3904;
inline constexpr short kDamaged = 3905;
inline constexpr short kLineBroken = 3906;
inline constexpr short kBadArgument = 3907;
inline constexpr short kWrongAnswer = 3908;
inline constexpr short kAbandoned = 3909;
inline constexpr short kNotFound = 3920;
inline constexpr short kNotFolder = 3922;
inline constexpr short kEndOfFile = 3924;
inline constexpr short kBadHandle = 3926;
inline constexpr short kNoRoom = 3928;
inline constexpr short kBadName = 3930;
inline constexpr short kNoEntry = 3932;
inline constexpr short kFolderNotEmpty = 3934;
inline constexpr short kIsFolder = 3936;
inline constexpr short kTooManyOpen = 3938;
inline constexpr short kNoCard = 3964;
inline constexpr short kCardChanged = 3966;
inline constexpr short kNameExists = 3978;

// The library's own text for a status ("Linkor error N" for one it does not know).
std::string statusText(short status);

}  // namespace lkr106
