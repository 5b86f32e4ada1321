// The table of cell types: keyword, texts the set-up page offers, what a type stores in the
// configuration file, its options. Types 13..34 are presets of the pipe type.
#include <cstring>

#include "pipe/core/cell.h"

namespace tvx::pipe {

// Every preset row gets the same tail: an empty sixth text, both flags false, no options and an
// empty last string. A preset therefore differs from the plain "pipe" row only in its five leading
// texts, the fifth being the pipe name it listens on.
#define TVX_PIPE_PRESET(keyword, description, display, prefix, pipe) \
  { keyword, description, display, prefix, pipe, "", false, false, {"", "", "", ""}, "" }

// A row's position is its type number: type_of_keyword returns the index it finds here and
// option_text indexes rows by type, so inserting or moving a row renumbers every type after it.
// Rows 0..12 are the plain types ("pipe" is 12), and the 22 presets follow from 13. Each row has
// four option slots, where an empty text means that option is not offered, and a ~ precedes the
// letter marked as the option's mnemonic.
const CELLTYPE CELLTYPES[TYPE_COUNT] = {
    {"cpuload",
     "CPU load meter",
     "CPU Load",
     "CPU: ",
     "",
     "",
     false,
     false,
     {"~Limit to 99%", "~Use newer DosPerfSysCall method", "", ""},
     "RM"},
    {"physmem",
     "available physical memory",
     "Available Physical Memory",
     "Mem: ",
     "",
     "",
     false,
     true,
     {"", "", "", ""},
     "R"},
    {"freespace", "drive/partition free space", "Drive ", "", "", "Drive", true, true, {"", "", "", ""}, "RL"},
    {"files", "file monitor", "Files", "", "", "File", true, true, {"Show ~count", "Show ~size", "", ""}, "RFB"},
    {"power", "battery status", "Battery Status", "", "", "", false, false, {"", "", "", ""}, "R"},
    {"clock", "clock", "Clock", "", "", "", false, false, {"Show ~seconds", "AM/PM ~mode", "", ""}, "R"},
    {"calendar",
     "calendar",
     "Calendar",
     "",
     "",
     "",
     false,
     false,
     {"Show ~day of the week", "Show ~month", "Show ~year", "Display month ~name"},
     "R"},
    {"uptime",
     "system uptime",
     "System Uptime",
     "",
     "",
     "",
     false,
     false,
     {"Show ~seconds", "Show ~days", "", ""},
     "R"},
    {"processes",
     "system processes",
     "Active Tasks/Threads/Modules",
     "",
     "",
     "",
     false,
     false,
     {"Show ~active task count", "Show ~thread count", "Show ~module count", ""},
     "R"},
    {"pop3peek",
     "POP3 mailbox",
     "POP3 Mailbox",
     "Mail: ",
     "",
     "URL",
     true,
     true,
     {"Show message ~count", "Show total ~size", "Show e~rrors", "Show server ~output"},
     "RF"},
    {"trafin",
     "IP traffic: incoming",
     "Incoming IP Traffic",
     "In: ",
     "",
     "Interf.",
     true,
     true,
     {"Show ~current CPS", "Show ~average CPS", "Show ~peak CPS", "Show ~total byte amount"},
     "RL"},
    {"trafout",
     "IP traffic: outgoing",
     "Outgoing IP Traffic",
     "Out: ",
     "",
     "Interf.",
     true,
     true,
     {"Show ~current CPS", "Show ~average CPS", "Show ~peak CPS", "Show ~total byte amount"},
     "RL"},
    {"pipe", "custom pipe listener", "Pipe", "", "", "Pipe", true, false, {"", "", "", ""}, "XF"},
    TVX_PIPE_PRESET("pipe4aicq", "AICQ pipe: ICQ status", "AICQ Status", "", "\\PIPE\\AICQ"),
    TVX_PIPE_PRESET("pipe4glossel", "Glossel pipe: current layout", "Glossel", "", "\\PIPE\\GLOSSEL"),
    TVX_PIPE_PRESET("pipe4seti", "SETI@HOME pipe: completion percentage", "SETI@HOME Completion Percentage",
                    "SETI: ", "\\PIPE\\SETI-PROG.TVX"),
    TVX_PIPE_PRESET("pipe4TP-fan1", "ThermoProtect pipe: fan #1 speed", "Fan #1 Speed, RPM",
                    "Fan1: ", "\\PIPE\\TP-fan1"),
    TVX_PIPE_PRESET("pipe4TP-fan2", "ThermoProtect pipe: fan #2 speed", "Fan #2 Speed, RPM",
                    "Fan2: ", "\\PIPE\\TP-fan2"),
    TVX_PIPE_PRESET("pipe4TP-fan3", "ThermoProtect pipe: fan #3 speed", "Fan #3 Speed, RPM",
                    "Fan3: ", "\\PIPE\\TP-fan3"),
    TVX_PIPE_PRESET("pipe4TP-temp#1", "ThermoProtect pipe: temperature probe #1, C", "Temperature Probe #1, Celsius",
                    "Temp1: ", "\\PIPE\\TP-temp1"),
    TVX_PIPE_PRESET("pipe4TP-temp#1F", "ThermoProtect pipe: temperature probe #1, F",
                    "Temperature Probe #1, Fahrenheit", "Temp1: ", "\\PIPE\\TP-temp1F"),
    TVX_PIPE_PRESET("pipe4TP-temp#2", "ThermoProtect pipe: temperature probe #2, C", "Temperature Probe #2, Celsius",
                    "Temp2: ", "\\PIPE\\TP-temp2"),
    TVX_PIPE_PRESET("pipe4TP-temp#2F", "ThermoProtect pipe: temperature probe #2, F",
                    "Temperature Probe #2, Fahrenheit", "Temp2: ", "\\PIPE\\TP-temp2F"),
    TVX_PIPE_PRESET("pipe4TP-temp#3", "ThermoProtect pipe: temperature probe #3, C", "Temperature Probe #3, Celsius",
                    "Temp3: ", "\\PIPE\\TP-temp3"),
    TVX_PIPE_PRESET("pipe4TP-temp#3F", "ThermoProtect pipe: temperature probe #3, F",
                    "Temperature Probe #3, Fahrenheit", "Temp3: ", "\\PIPE\\TP-temp3F"),
    TVX_PIPE_PRESET("pipe4TP-VcoreA", "ThermoProtect pipe: CPU core voltage A", "CPU Core Voltage A, Volts",
                    "CoreA: ", "\\PIPE\\TP-VcoreA"),
    TVX_PIPE_PRESET("pipe4TP-VcoreB", "ThermoProtect pipe: CPU core voltage B", "CPU Core Voltage B, Volts",
                    "CoreB: ", "\\PIPE\\TP-VcoreB"),
    TVX_PIPE_PRESET("pipe4TP-3.3V", "ThermoProtect pipe: +3.3 voltage", "+3.3 Voltage, Volts",
                    "+3.3: ", "\\PIPE\\TP-3.3V"),
    TVX_PIPE_PRESET("pipe4TP-5V", "ThermoProtect pipe: +5.0 voltage", "+5.0 Voltage, Volts", "+5.0: ", "\\PIPE\\TP-5V"),
    TVX_PIPE_PRESET("pipe4TP-m5V", "ThermoProtect pipe: -5.0 voltage", "-5.0 Voltage, Volts",
                    "-5.0: ", "\\PIPE\\TP-m5V"),
    TVX_PIPE_PRESET("pipe4TP-12V", "ThermoProtect pipe: +12.0 voltage", "+12.0 Voltage, Volts",
                    "+12.0: ", "\\PIPE\\TP-12V"),
    TVX_PIPE_PRESET("pipe4TP-m12V", "ThermoProtect pipe: -12.0 voltage", "-12.0 Voltage, Volts",
                    "-12.0: ", "\\PIPE\\TP-m12V"),
    TVX_PIPE_PRESET("pipe4TP-CMOS", "ThermoProtect pipe: CMOS battery voltage", "CMOS Battery, Volts",
                    "CMOS: ", "\\PIPE\\TP-CMOS"),
    TVX_PIPE_PRESET("pipe4TP-VSB", "ThermoProtect pipe: +5.0 standby voltage", "+5.0 Standby Voltage, Volts",
                    "+5V: ", "\\PIPE\\TP-VSB"),
    TVX_PIPE_PRESET("pipe4TP-case", "ThermoProtect pipe: case intrusion", "Case Intrusion",
                    "Case: ", "\\PIPE\\TP-case"),
};

#undef TVX_PIPE_PRESET

// Linear search over every row in table order, returning the first index whose keyword matches
// exactly. The match is case-sensitive, so "clock" gives 5 but "Clock" gives -1. A null keyword
// also gives -1 without searching.
int type_of_keyword(const char* keyword) {
  if (keyword == nullptr) return -1;
  for (int t = 0; t < TYPE_COUNT; ++t) {
    if (std::strcmp(CELLTYPES[t].keyword, keyword) == 0) return t;
  }
  return -1;
}

// Gives "" instead of a pointer into the table for a type outside 0..TYPE_COUNT-1 or a slot k
// outside 0..3, so callers can treat "" uniformly as "no option here".
const char* option_text(LONG type, int k, bool perfsyscall_available) {
  if (type < 0 || type >= TYPE_COUNT || k < 0 || k > 3) return "";
  // The CPU load meter's second option chooses the DosPerfSysCall method, so it is hidden
  // (returned as "") when that call is not available. For example, option_text(0, 1, false) gives
  // "" while option_text(0, 0, false) still gives "~Limit to 99%".
  if (type == TYPE_CPULOAD && k == 1 && !perfsyscall_available) return "";
  return CELLTYPES[type].options[k];
}

// Only three types qualify: the POP3 mailbox and the incoming and outgoing IP traffic meters.
// Every other type, including all pipe presets, gives false.
bool needs_tcpip(LONG type) { return type == TYPE_POP3PEEK || type == TYPE_TRAFIN || type == TYPE_TRAFOUT; }

}  // namespace tvx::pipe
