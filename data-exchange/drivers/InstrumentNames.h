#pragma once
// Names crossing between PC and instrument: which instrument entry names may become PC
// names, short (8.3) names made in an instrument folder, the name a file gets there, and the date of
// an instrument entry as the file information shows it.

#include "platform/fs/ShortName.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drivers {

struct TransferInfo;
class CardFolderEntries;

// An instrument entry name that may name a PC file or folder: not empty, not "." or "..",
// and without "/", "\", ":" or a control character.
bool IsSafeEntryName(const std::string& name);
// The box that refuses such a name, naming it.
void RefuseEntryName(const std::string& name);
// The PC name (UTF-8, as the disk holds names) of an instrument's entry name (code page
// 936); none for a name that may not become a PC name or is no GBK.
std::optional<std::string> PcNameOf(const std::string& instrumentName);

// A PC name as the instrument's names are written, in code page 936: a UTF-8 name converted,
// a name that is GBK already as it is; what GBK cannot hold becomes '_', as in the short
// names Windows makes.
std::string InstrumentFormOf(const std::string& pcName);
// Whether InstrumentFormOf holds every character of the PC name: false where GBK lacks one
// (written '_') or the name is neither UTF-8 nor GBK text.
bool InstrumentFormKeepsName(const std::string& pcName);
// The name a copy's notes keep for the PC name: its instrument form when that holds the
// whole name, else the PC name's own bytes, so two names that differ only in what GBK
// cannot hold ("a😀.txt", "a😁.txt", both "a_.txt"), or bytes that are no text, never stand
// for one copy.
std::string CopyNoteName(const std::string& pcName);

// What in a PC name the instrument's names cannot hold ("':'", "a control character"): its
// card keeps FAT names, which refuse * ? : " < > | and control characters, and its file calls
// read * and ? as patterns. Empty where the name may be sent as it is.
std::string WhatTheInstrumentCannotHold(const std::string& pcName);

// The short (8.3) name, in code page 936, a PC name gets in an instrument folder holding
// folderNames, made as Windows makes it in the folder it writes into: a name whose GBK form is
// 8.3 already and holds all its characters is that form; another, and one whose GBK form lost
// characters ("a_.txt" for "a📍.txt"), gets platform/fs's generated name with a tail, free
// among the folder's names. It depends on the instrument folder only, never on the PC
// neighbours.
std::string InstrumentShortName(const std::string& pcName, const std::vector<std::string>& folderNames);
// The same in a folder that answers taken(name) for a short name in upper case, its tail
// searches starting where hints say (platform/fs ShortName.h).
std::string InstrumentShortName(const std::string& pcName, const std::function<bool(const std::string&)>& taken,
                                platform::fs::TailHints& hints);

// The name, in code page 936, the copy of a file sent stands for: targetName when one is given
// (a converted file, a code list for the internal memory), else the name of the PC file
// `source` (empty when that PC file is not found).
std::string CopyLongName(const TransferInfo& info);
// The same where the PC file's name (its bytes) is known.
std::string CopyLongName(const TransferInfo& info, const std::string& pcName);
// The name a file gets in the instrument's current folder, the folder `targetFolder` whose
// entries `folder` knows: the name its driver's notes give the copy of CopyLongName
// (CardCopyNotes), never one another item of the same upload took; empty without one.
std::string MakeInstrumentFileName(const TransferInfo& info, CardFolderEntries& folder);
std::string MakeInstrumentFileName(const TransferInfo& info, CardFolderEntries& folder, const std::string& pcName);

// "yy-mm-dd hh:mm" and "a" or "p" on a 12-hour clock (00:05 is 12:05a, 12:30 is 12:30p).
std::string FormatEntryDate(std::uint16_t date, std::uint16_t time);

}  // namespace drivers
