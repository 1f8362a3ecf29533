/*
 * Composes the integer ids of the format tree's nodes and takes them apart again with constexpr
 * arithmetic. For example, outputString(12, 3) is 11012003, from which secondPart gives 12 and
 * thirdPart gives 3. Definition and index must each stay within 0 to 999, or they carry into the
 * part above.
 */
#pragma once
// Block ids of the nodes and strings of the format tree: first part x 1,000,000 + block
// type x 1,000 + number.

namespace dralo::blockid {

// Plain small numbers, well below the bases, so they cannot coincide with a composed id.
inline constexpr int kHeaderSection = 1;
inline constexpr int kInputSection = 2;
inline constexpr int kOutputSection = 3;

inline constexpr int kOutputBase = 11000000;
inline constexpr int kBlockHeaderBase = 12000000;
inline constexpr int kApplicationHeaderBase = 13000000;
inline constexpr int kFileHeader = 14000000;
inline constexpr int kFileFooter = 15000000;
inline constexpr int kDefaultOutputBase = 17000000;
inline constexpr int kInputBase = 21000000;
inline constexpr int kInputHeaderBase = 24000000;
inline constexpr int kRestrictionBase = 26000000;

constexpr int outputString(int definition, int index) { return kOutputBase + definition * 1000 + index; }
// Index 0 stands for the definition itself, so its strings have to count from 1.
constexpr int outputDefinition(int definition) { return outputString(definition, 0); }
constexpr int blockHeader(int definition) { return kBlockHeaderBase + definition * 1000; }
// The application number goes into the third part, unlike the definitions, which go into the
// second.
constexpr int applicationHeader(int application) { return kApplicationHeaderBase + application; }
constexpr int defaultOutput(int definition) { return kDefaultOutputBase + definition * 1000; }
constexpr int inputString(int definition, int index) { return kInputBase + definition * 1000 + index; }
constexpr int inputDefinition(int definition) { return inputString(definition, 0); }
constexpr int inputHeader(int definition) { return kInputHeaderBase + definition * 1000; }
constexpr int restriction(int definition) { return kRestrictionBase + definition * 1000; }

constexpr int secondPart(int id) { return id / 1000 % 1000; }
constexpr int thirdPart(int id) { return id % 1000; }

}  // namespace dralo::blockid
