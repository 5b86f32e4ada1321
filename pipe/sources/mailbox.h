// The mailbox text of a mail cell, "user:password@host:port", taken apart, and the
// masked form in which the cell set-up dialog shows it (the password never on screen).
#pragma once

#include <string>

#include "platform/base/types.h"

namespace tvx::pipe {

constexpr LONG kPop3Port = 110;
constexpr size_t kMailboxCopySize = 112;  // the working copy: at most 111 characters

// A parsed mailbox text. The pointers point into copy; user and password are null when
// the mailbox text has no such part. The user name may hold "@": the host begins after
// the last one.
struct Mailbox {
  const char* user = nullptr;
  const char* password = nullptr;
  const char* host = copy;
  LONG port = kPop3Port;
  char copy[kMailboxCopySize] = {};

  Mailbox() = default;
  Mailbox(const Mailbox&) = delete;  // the pointers point into this object
  Mailbox& operator=(const Mailbox&) = delete;
};

// Fills box from the mailbox text (cut to 111 characters; null reads as empty).
void parse_mailbox(const char* mailbox_text, Mailbox& box);

// What the set-up dialog's mailbox field shows: the mailbox text with its password, if it
// has one, replaced by kPasswordMask.
constexpr const char* kPasswordMask = "********";
std::string masked_mailbox(const char* mailbox_text);
// The mailbox text to store when the user left the field reading `edited`: a password
// still reading kPasswordMask is the stored one, put back; anything else is taken as typed.
std::string unmasked_mailbox(const char* edited, const char* stored);

}  // namespace tvx::pipe
