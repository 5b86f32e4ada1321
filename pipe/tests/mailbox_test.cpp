// The mailbox text taken apart, and its masked form in the set-up dialog.
#include "pipe/sources/mailbox.h"

#include <gtest/gtest.h>

#include <string>

namespace tvx::pipe {
namespace {

TEST(ParseMailbox, Table) {
  struct Case {
    const char* mailbox_text;
    const char* user;  // null: none
    const char* password;
    const char* host;
    LONG port;
  };
  const Case cases[] = {
      {"mail.example.org", nullptr, nullptr, "mail.example.org", 110},
      {"mail.example.org:995", nullptr, nullptr, "mail.example.org", 995},
      {"bob@mail.example.org", "bob", nullptr, "mail.example.org", 110},
      {"bob:secret@mail.example.org", "bob", "secret", "mail.example.org", 110},
      {"bob:secret@10.0.0.1:1110", "bob", "secret", "10.0.0.1", 1110},
      // The host begins after the last "@"; the password runs from the first ":".
      {"bob@example.org:se:cr@et@pop.example.org:995", "bob@example.org", "se:cr@et", "pop.example.org", 995},
      {"bob@home@pop.example.org", "bob@home", nullptr, "pop.example.org", 110},
      // Nothing after "@": the host stays at the start of the copy, which holds the user.
      {"bob@", "bob", nullptr, "bob", 110},
      {"bob:@host", "bob", "", "host", 110},
      {"host:", nullptr, nullptr, "host", 110},
      {"host: +25x", nullptr, nullptr, "host", 25},
      {"host:pop3", nullptr, nullptr, "host", 0},
      {"", nullptr, nullptr, "", 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mailbox_text);
    Mailbox box;
    parse_mailbox(c.mailbox_text, box);
    EXPECT_EQ(box.user ? std::string(box.user) : "(none)", c.user ? c.user : "(none)");
    EXPECT_EQ(box.password ? std::string(box.password) : "(none)", c.password ? c.password : "(none)");
    EXPECT_STREQ(box.host, c.host);
    EXPECT_EQ(box.port, c.port);
  }
}

TEST(ParseMailbox, ALongMailboxTextIsCutTo111Characters) {
  const std::string host(200, 'h');
  Mailbox box;
  parse_mailbox(("bob:pw@" + host + ":995").c_str(), box);
  EXPECT_EQ(std::string(box.host), std::string(111 - 7, 'h'));
  EXPECT_EQ(box.port, 110);  // the port was cut off with the rest
}

TEST(MaskedMailbox, ThePasswordNeverShowsAndComesBackUnlessRetyped) {
  const char* stored = "bob@home:s3cr:t@pop.example.org:995";
  const std::string shown = masked_mailbox(stored);
  EXPECT_EQ(shown, "bob@home:********@pop.example.org:995");
  EXPECT_EQ(unmasked_mailbox(shown.c_str(), stored), stored);
  // The host changed, the mask kept: the stored password stays.
  EXPECT_EQ(unmasked_mailbox("bob@home:********@pop.other.org", stored), "bob@home:s3cr:t@pop.other.org");
  // A typed password is taken as typed; so is a mailbox text without one.
  EXPECT_EQ(unmasked_mailbox("bob@home:new@pop.example.org", stored), "bob@home:new@pop.example.org");
  EXPECT_EQ(unmasked_mailbox("bob@pop.example.org", stored), "bob@pop.example.org");
  EXPECT_EQ(masked_mailbox("pop.example.org:110"), "pop.example.org:110");
  EXPECT_EQ(unmasked_mailbox("bob:********@host", "host"), "bob:********@host");
}

TEST(MaskedMailbox, LongMailboxTextsAreMaskedWhole) {
  // The mask, longer than the password, takes the masked form past 111 characters (115): it
  // must still give the password back.
  const std::string user(104, 'u');
  const std::string stored = user + ":pw@h";
  const std::string shown = masked_mailbox(stored.c_str());
  EXPECT_EQ(shown, user + ":********@h");
  EXPECT_EQ(unmasked_mailbox(shown.c_str(), stored.c_str()), stored);
  // A password running past the 111 characters a check reads is hidden too.
  const std::string password(150, 'p');
  EXPECT_EQ(masked_mailbox(("bob:" + password + "@host").c_str()), "bob:********@host");
}

}  // namespace
}  // namespace tvx::pipe
