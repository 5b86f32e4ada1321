// libFuzzer target: any bytes (up to the first NUL) as a mail cell's mailbox text,
// "user:password@host:port". Checks that the parts lie in the working copy as the
// mailbox text's own characters, and that the set-up dialog's round trip loses nothing: the
// masked form hides the password a check sends, and left as shown it gives back the stored
// mailbox text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pipe/sources/mailbox.h"

namespace {

using namespace tvx::pipe;

void require(bool ok) {
  if (!ok) std::abort();
}

bool in_copy(const Mailbox& box, const char* part) {
  return part >= box.copy && part < box.copy + kMailboxCopySize && std::memchr(part, '\0', box.copy + kMailboxCopySize - part);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string mailbox_text = input.substr(0, input.find('\0'));
  const std::string cut = mailbox_text.substr(0, kMailboxCopySize - 1);

  Mailbox box;
  parse_mailbox(mailbox_text.c_str(), box);
  require(in_copy(box, box.host));
  if (box.user) require(box.user == box.copy && cut.compare(0, std::strlen(box.user), box.user) == 0);
  if (box.password) {
    require(in_copy(box, box.password) && box.user != nullptr);
    const size_t at = static_cast<size_t>(box.password - box.copy);
    require(cut.compare(at, std::strlen(box.password), box.password) == 0 && cut[at - 1] == ':');
  }
  if (box.host != box.copy) require(cut.compare(box.host - box.copy, std::strlen(box.host), box.host) == 0);

  // The password a check would send is masked from its first character on.
  const std::string shown = masked_mailbox(mailbox_text.c_str());
  if (box.password) require(shown.compare(static_cast<size_t>(box.password - box.copy), std::strlen(kPasswordMask), kPasswordMask) == 0);
  require(unmasked_mailbox(shown.c_str(), mailbox_text.c_str()) == mailbox_text);
  // A password typed over the mask is taken as typed.
  if (box.password && std::strcmp(box.password, kPasswordMask) != 0) {
    const std::string retyped = mailbox_text.substr(0, box.password - box.copy) + "new" +
                                mailbox_text.substr(box.password - box.copy + std::strlen(box.password));
    require(unmasked_mailbox(retyped.c_str(), mailbox_text.c_str()) == retyped);
  }
  return 0;
}
