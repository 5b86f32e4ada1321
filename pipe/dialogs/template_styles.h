// Window styles of the dialogs' controls, shared by the template tables.
#pragma once

#include "platform/win/controls.h"

namespace tvx::pipe::styles {

constexpr ULONG kShown = WS_VISIBLE;
constexpr ULONG kGroupBox = SS_GROUPBOX | kShown;
// DT_MNEMONIC makes a '~' underline the letter after it; kRightLabel does not have this style.
constexpr ULONG kLabel = SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC | kShown;
constexpr ULONG kRightLabel = SS_TEXT | DT_RIGHT | DT_VCENTER | kShown;
// Only a group's first radio carries WS_GROUP and WS_TABSTOP, so it and the kRadio buttons that
// follow form one group with one tab stop.
constexpr ULONG kFirstRadio = BS_AUTORADIOBUTTON | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kRadio = BS_AUTORADIOBUTTON | kShown;
constexpr ULONG kCheck = BS_AUTOCHECKBOX | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kButton = BS_PUSHBUTTON | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kEntry = ES_MARGIN | ES_AUTOSCROLL | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kNumberEntry = kEntry | ES_RIGHT;
constexpr ULONG kDropList = CBS_DROPDOWNLIST | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kNumberSpin = SPBS_NUMERICONLY | SPBS_MASTER | SPBS_JUSTRIGHT | kShown | WS_GROUP | WS_TABSTOP;
// With SPBS_READONLY, the value changes only through the arrows, not by typing.
constexpr ULONG kChoiceSpin = SPBS_READONLY | SPBS_MASTER | SPBS_JUSTCENTER | kShown | WS_GROUP | WS_TABSTOP;
constexpr ULONG kList = kShown | WS_GROUP | WS_TABSTOP;
// MLS_IGNORETAB lets Tab move focus out of the read-only view instead of being typed into it.
constexpr ULONG kLogView = MLS_BORDER | MLS_VSCROLL | MLS_READONLY | MLS_WORDWRAP | MLS_IGNORETAB | kShown | WS_GROUP |
                           WS_TABSTOP;

}  // namespace tvx::pipe::styles
