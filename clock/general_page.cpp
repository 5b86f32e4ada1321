// The notebook's "General" page (dialog 100): a table of its controls and the client's
// commands (kit/binding_page.h), so that it changes no setting itself. "Set time" and
// "Set date" set the system clock directly.
#include "clock/clock_window.h"
#include "clock/set_clock.h"
#include "clock/tvx_clock_res.h"
#include "kit/binding_page.h"
#include "platform/dos/datetime.h"
#include "platform/win/controls.h"
#include "platform/win/dialogs.h"

namespace tvx::clk {
namespace {

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

void spin(HWND page, ULONG id, LONG lower, LONG upper, LONG value) {
  WinSendDlgItemMsg(page, id, SPBM_SETLIMITS, MPFROMLONG(ULONG(upper)), MPFROMLONG(ULONG(lower)));
  WinSendDlgItemMsg(page, id, SPBM_SETCURRENTVALUE, MPFROMLONG(ULONG(value)), nullptr);
}

LONG spin_value(HWND page, ULONG id) {
  LONG value = 0;
  WinSendDlgItemMsg(page, id, SPBM_QUERYVALUE, &value, MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
  return value;
}

// The settings the page shows, each with the client's command that changes it.
constexpr kit::Binding<ClockState> kBindings[] = {
    {IDC_ONTOP_NO, kit::Bind::RadioGroup, 4, [](const ClockState& s) { return int(s.settings.topmost); }, CMD_TOPMOST},
    {IDC_SMALL, kit::Bind::RadioGroup, 2, [](const ClockState& s) { return s.settings.large ? 1 : 0; }, CMD_SMALL},
    {IDC_CORNER_OFF, kit::Bind::RadioGroup, 5, [](const ClockState& s) { return int(s.settings.corner); }, CMD_CORNER},
    {IDC_MONOCHROME, kit::Bind::CheckBox, 1, [](const ClockState& s) { return int(s.settings.monochrome); }, CMD_MONOCHROME},
    {IDC_TWELVE_HOUR, kit::Bind::CheckBox, 1, [](const ClockState& s) { return int(s.settings.twelve_hour); },
     CMD_TWELVE_HOUR},
    {IDC_SHOW_SECONDS, kit::Bind::CheckBox, 1, [](const ClockState& s) { return int(s.settings.seconds); }, CMD_SECONDS},
    {IDC_LOCK, kit::Bind::CheckBox, 1, [](const ClockState& s) { return int(s.settings.lock); }, CMD_LOCK},
};

// The time and date spins show the moment the page opened; they do not follow the clock.
void fill_time_and_date(HWND page) {
  DATETIME now{};
  DosGetDateTime(&now);
  spin(page, IDC_HOURS, 0, 23, now.hours);
  spin(page, IDC_MINUTES, 0, 59, now.minutes);
  spin(page, IDC_SECONDS_SPIN, 0, 59, now.seconds);
  spin(page, IDC_DAY, 1, 31, now.day);
  WinSendDlgItemMsg(page, IDC_MONTH, SPBM_SETARRAY, MPFROMP(kMonths), MPFROMLONG(12));
  WinSendDlgItemMsg(page, IDC_MONTH, SPBM_SETCURRENTVALUE, MPFROMLONG(now.month - 1u), nullptr);
}

}  // namespace

MRESULT general_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* s = static_cast<ClockState*>(WinQueryWindowPtr(page, QWL_USER));
  switch (msg) {
    case WM_INITDLG:
      s = static_cast<ClockState*>(mp2);
      WinSetWindowPtr(page, QWL_USER, s);
      fill_time_and_date(page);
      if (s) kit::fill_page<ClockState>(page, *s, kBindings);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (s) kit::notify_page<ClockState>(page, SHORT1FROMMP(mp1), *s, kBindings, s->client);
      return nullptr;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == IDC_SET_TIME) {
        set_time_of_day(spin_value(page, IDC_HOURS), spin_value(page, IDC_MINUTES), spin_value(page, IDC_SECONDS_SPIN));
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == IDC_SET_DATE) {
        set_calendar_date(spin_value(page, IDC_MONTH) + 1, spin_value(page, IDC_DAY));
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(page, msg, mp1, mp2);
}

}  // namespace tvx::clk
