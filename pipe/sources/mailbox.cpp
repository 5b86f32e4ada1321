// Taking a mailbox text apart in its working copy, and masking its password.
#include "pipe/sources/mailbox.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tvx::pipe {

namespace {

// Where the password stands in the mailbox text: [begin, end) of its characters, or
// begin == end == npos without one. The whole mailbox text counts, not only the 111
// characters a check reads: a password running past them is hidden all the same, and the
// masked form, longer than the stored one when the password is shorter than the mask, still
// gives its password back.
struct Span {
  size_t begin = std::string::npos;
  size_t end = std::string::npos;
};

Span password_span(const char* mailbox_text) {
  const std::string_view text = mailbox_text ? mailbox_text : "";
  const size_t at = text.rfind('@');
  const size_t colon = text.find(':');
  if (at == std::string_view::npos || colon == std::string_view::npos || colon > at) return {};
  return {colon + 1, at};
}

}  // namespace

void parse_mailbox(const char* mailbox_text, Mailbox& box) {
  box.user = nullptr;
  box.password = nullptr;
  box.port = kPop3Port;
  box.host = box.copy;
  std::strncpy(box.copy, mailbox_text ? mailbox_text : "", kMailboxCopySize - 1);
  box.copy[kMailboxCopySize - 1] = '\0';

  char* at = std::strrchr(box.copy, '@');
  char* colon = std::strchr(box.copy, ':');
  if (at != nullptr) {
    box.user = box.copy;
    if (colon != nullptr && colon < at) {
      *colon = '\0';
      if (colon[1] != '\0') box.password = colon + 1;
      colon = std::strchr(at + 1, ':');
    }
    *at = '\0';
    if (at[1] != '\0') box.host = at + 1;
  }
  if (colon != nullptr) {
    *colon = '\0';
    // Leading blanks and a sign, then digits up to the first other character.
    if (colon[1] != '\0') box.port = static_cast<LONG>(std::strtol(colon + 1, nullptr, 10));
  }
}

std::string masked_mailbox(const char* mailbox_text) {
  std::string shown(mailbox_text ? mailbox_text : "");
  const Span span = password_span(mailbox_text);
  if (span.begin != std::string::npos) shown.replace(span.begin, span.end - span.begin, kPasswordMask);
  return shown;
}

std::string unmasked_mailbox(const char* edited, const char* stored) {
  std::string result(edited ? edited : "");
  const Span shown = password_span(edited);
  const Span kept = password_span(stored);
  if (shown.begin == std::string::npos || kept.begin == std::string::npos) return result;
  if (result.compare(shown.begin, shown.end - shown.begin, kPasswordMask) != 0) return result;
  return result.replace(shown.begin, shown.end - shown.begin, std::string(stored).substr(kept.begin, kept.end - kept.begin));
}

}  // namespace tvx::pipe
