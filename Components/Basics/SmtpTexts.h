#pragma once
// The SMTP client's texts and the pure steps it is built from: explaining a reply by its
// code, the message's header, preparing body lines, Base64 decoding.

#include <cstddef>
#include <string>

inline constexpr const char* kSmtpCannotConnect = "Server cannot be connected";
inline constexpr const char* kSmtpNoMoreTo = "No more To available";
inline constexpr const char* kSmtpNoReply = "The server did not reply in time";
inline constexpr const char* kSmtpReplyTooLong = "The server's reply is too long";
// A reply is a few lines; a server that sends more without ending its reply is refused.
inline constexpr std::size_t kSmtpMaxReplyBytes = 64 * 1024;
inline constexpr const char* kSmtpLineBreakIn = "A line break is not allowed in ";
inline constexpr const char* kSmtpNulIn = "A NUL character is not allowed in ";
inline constexpr const char* kSmtpAuthUnsupported = "authentication unsupported";

// The explanation of a reply by its own three-digit code; " No Error Number is matched
// with " and the whole reply for a code without one.
std::string SmtpExplain(const std::string& reply);

// The message's header: the subject line ("SUBJECT:" and the subject, as RFC 2047 words in
// the GBK charset when it is not ASCII) and the empty line that ends the header, so that no
// body line is read as a header.
std::string SmtpHeader(const std::string& subject);

// A body text as message lines: every line break (CR LF, a lone CR, a lone LF) becomes
// CR LF, so no line end of the body can read as the end of the data; a line that begins
// with "." is sent with the dot doubled. A break at the very end adds no empty line.
std::string SmtpBodyLines(const std::string& body);

// RFC 4648 Base64; characters outside the alphabet ("=", line ends) are skipped, every
// group of up to four characters gives as many whole bytes as its bits fill.
std::string SmtpBase64Decode(const std::string& text);
