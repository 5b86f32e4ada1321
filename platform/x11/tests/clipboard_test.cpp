// The CLIPBOARD selection with xclip on the other side: our text read by it in both
// forms, its text read by us.
#include "platform/x11/tests/x11_fixture.h"

namespace tvx::x11::testing {
namespace {

using Clipboard = X11Test;

std::string read_ours() {
  if (!WinOpenClipbrd(0)) return "<not opened>";
  const auto* text = reinterpret_cast<const char*>(WinQueryClipbrdData(0, CF_TEXT));
  std::string copy = text ? text : "<none>";
  WinCloseClipbrd(0);
  return copy;
}

TEST_F(Clipboard, OurTextIsServedToOtherPrograms) {
  ASSERT_TRUE(WinOpenClipbrd(hab_));
  WinEmptyClipbrd(hab_);
  ASSERT_TRUE(WinSetClipbrdText(hab_, "CPU 42 % caf\xC3\xA9"));
  WinCloseClipbrd(hab_);
  EXPECT_EQ(run({"xclip", "-o", "-selection", "clipboard"}), "CPU 42 % caf\xC3\xA9");
  EXPECT_EQ(run({"xclip", "-o", "-selection", "clipboard", "-t", "STRING"}), "CPU 42 % caf\xE9");
  const std::string targets = run({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"});
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  EXPECT_EQ(read_ours(), "CPU 42 % caf\xC3\xA9");
}

TEST_F(Clipboard, AnotherProgramsTextIsRead) {
  // xclip serves exactly one request, then ends.
  Child xclip = Child::start({"xclip", "-quiet", "-loops", "1", "-selection", "clipboard", "-i"},
                             std::string("from xclip \xC3\xBC"));
  std::string text;
  EXPECT_TRUE(pump_until([&] { return (text = read_ours()) == "from xclip \xC3\xBC"; })) << text;
  EXPECT_TRUE(pump_until([&] { return xclip.poll_exit(); }));
}

}  // namespace
}  // namespace tvx::x11::testing
