// The notebook's "General" page (dialog 100). It changes no setting itself: each control
// posts the client's command when its state differs from the setting, so repeated
// notifications do nothing. "Set time" and "Set date" set the system clock directly.
#include "clock/clock_window.h"
#include "clock/set_clock.h"
#include "clock/tvx_clock_res.h"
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

void fill(HWND page, const ClockState& s) {
  DATETIME now{};
  DosGetDateTime(&now);
  spin(page, IDC_HOURS, 0, 23, now.hours);
  spin(page, IDC_MINUTES, 0, 59, now.minutes);
  spin(page, IDC_SECONDS_SPIN, 0, 59, now.seconds);
  spin(page, IDC_DAY, 1, 31, now.day);
  WinSendDlgItemMsg(page, IDC_MONTH, SPBM_SETARRAY, MPFROMP(kMonths), MPFROMLONG(12));
  WinSendDlgItemMsg(page, IDC_MONTH, SPBM_SETCURRENTVALUE, MPFROMLONG(now.month - 1u), nullptr);

  const Settings& set = s.settings;
  WinCheckButton(page, IDC_ONTOP_NO + set.topmost, 1);
  WinCheckButton(page, IDC_SMALL + (set.large ? 1 : 0), 1);
  WinCheckButton(page, IDC_CORNER_OFF + set.corner, 1);
  WinCheckButton(page, IDC_MONOCHROME, set.monochrome);
  WinCheckButton(page, IDC_TWELVE_HOUR, set.twelve_hour);
  WinCheckButton(page, IDC_SHOW_SECONDS, set.seconds);
  WinCheckButton(page, IDC_LOCK, set.lock);
}

// A check box against its switch: the toggle command when they differ.
void check_box(HWND page, ULONG id, bool setting, const ClockState& s, USHORT toggle) {
  if ((WinQueryButtonCheckstate(page, id) != 0) != setting) post_command(s, toggle);
}

// A radio group against its setting: the group's first command plus the checked index.
void radio_group(HWND page, ULONG first, int count, int setting, const ClockState& s, USHORT command) {
  const LONG index = LONG(LONGFROMMR(WinSendDlgItemMsg(page, first, BM_QUERYCHECKINDEX, nullptr, nullptr)));
  if (index >= 0 && index < count && index != setting) post_command(s, USHORT(command + index));
}

void control(HWND page, ULONG id, const ClockState& s) {
  const Settings& set = s.settings;
  if (id == IDC_MONOCHROME) {
    check_box(page, id, set.monochrome, s, CMD_MONOCHROME);
  } else if (id == IDC_SMALL || id == IDC_LARGE) {
    radio_group(page, IDC_SMALL, 2, set.large ? 1 : 0, s, CMD_SMALL);
  } else if (id == IDC_TWELVE_HOUR) {
    check_box(page, id, set.twelve_hour, s, CMD_TWELVE_HOUR);
  } else if (id == IDC_SHOW_SECONDS) {
    check_box(page, id, set.seconds, s, CMD_SECONDS);
  } else if (id >= IDC_ONTOP_NO && id <= IDC_ONTOP_NO + 3) {
    radio_group(page, IDC_ONTOP_NO, 4, set.topmost, s, CMD_TOPMOST);
  } else if (id >= IDC_CORNER_OFF && id <= IDC_CORNER_OFF + 4) {
    radio_group(page, IDC_CORNER_OFF, 5, set.corner, s, CMD_CORNER);
  } else if (id == IDC_LOCK) {
    check_box(page, id, set.lock, s, CMD_LOCK);
  }
}

}  // namespace

MRESULT general_page_proc(HWND page, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* s = static_cast<ClockState*>(WinQueryWindowPtr(page, QWL_USER));
  switch (msg) {
    case WM_INITDLG:
      s = static_cast<ClockState*>(mp2);
      WinSetWindowPtr(page, QWL_USER, s);
      if (s) fill(page, *s);
      return MRFROMLONG(FALSE);
    case WM_CONTROL:
      if (s) control(page, SHORT1FROMMP(mp1), *s);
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
