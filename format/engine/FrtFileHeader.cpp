/*
 * Stores each header text cut to its field's byte limit, dropping a two-byte GBK character whole
 * when the limit would split it.
 */
#include "format/engine/FrtFileHeader.h"

#include "platform/text/Gbk.h"

using platform::text::gbkLeft;

void FrtFileHeader::SetType(std::string_view text) { type_ = gbkLeft(text, kMaxType); }
// A 9-byte text ending in a two-byte character keeps 7 bytes, since byte 8 would be half a
// character.
void FrtFileHeader::SetInstrument(std::string_view text) { instrument_ = gbkLeft(text, kMaxInstrument); }
void FrtFileHeader::SetVersion(std::string_view text) { version_ = gbkLeft(text, kMaxVersion); }
void FrtFileHeader::SetApplication(std::string_view text) { application_ = gbkLeft(text, kMaxText); }
void FrtFileHeader::SetCompany(std::string_view text) { company_ = gbkLeft(text, kMaxText); }
void FrtFileHeader::SetDate(std::string_view text) { date_ = gbkLeft(text, kMaxText); }
void FrtFileHeader::SetComment(std::string_view text) { comment_ = gbkLeft(text, kMaxText); }
void FrtFileHeader::SetTemplateName(std::string_view text) { templateName_ = gbkLeft(text, kMaxText); }
