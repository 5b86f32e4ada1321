// Dialog and control identifiers of the Pipe Monitor's settings dialogs: the properties
// notebook's pages (Display, Colours, Numbers, Cells) and the cell set-up notebook with its
// pages (Cell, Colors, Numbers, Programs, Logging). The Colours and Numbers pages serve both
// notebooks.
#pragma once

// ---- Display page (dialog 200) ----
#define DLG_DISPLAY 200
#define IDC_SIZE_GROUP 201
#define IDC_GROW_GROUP 202
#define IDC_ONTOP_GROUP 203
#define IDC_CORNER_GROUP 204
#define IDC_SIZE_SMALL 205  // ... 208 custom: one radio per size mode
#define IDC_CUSTOM_SIZE 209
#define IDC_GROW_LEFT 211  // 212 right
#define IDC_DESC_FONT 215
#define IDC_CELL_FONT 216
#define IDC_ONTOP_NO 220     // ... 223 pop/hide
#define IDC_CORNER_OFF 231   // ... 235 bottom right
#define IDC_LOCK 240

// ---- Colours page (dialog 600) ----
#define DLG_COLORS 600
#define IDC_DEFAULT_GROUP 601
#define IDC_TEXT_LABEL 602
#define IDC_BACK_LABEL 603
#define IDC_TEXT_COLOR 604
#define IDC_CELL_COLOR 605
#define IDC_RULES_GROUP 606
#define IDC_RULE_OP 607     // + 4k: comparison of rule k (0..2)
#define IDC_RULE_VALUE 608  // + 4k
#define IDC_RULE_TEXT 609   // + 4k: text colour
#define IDC_RULE_CELL 610   // + 4k: cell colour
#define IDC_RULE_LAST 618

// ---- Numbers page (dialog 199) ----
#define DLG_NUMBERS 199
#define IDC_B_SUFFIX 186
#define IDC_BYTES 187
#define IDC_KB_UNIT_LABEL 188
#define IDC_KB_THRESHOLD 189
#define IDC_KB_IF_LABEL 190
#define IDC_KB_SUFFIX 191
#define IDC_KILOBYTES 192
#define IDC_MB_UNIT_LABEL 193
#define IDC_MB_THRESHOLD 194
#define IDC_MB_IF_LABEL 195
#define IDC_MB_SUFFIX 196
#define IDC_MEGABYTES 197
#define IDC_USE_DEFAULT 198

// ---- Cell list page (dialog 100) ----
#define DLG_CELLS 100
#define IDC_CELL_LIST 113
#define IDC_NEW 114
#define IDC_EDIT 115
#define IDC_REMOVE 116
#define IDC_UP 117
#define IDC_DOWN 118
#define IDC_CLONE 150

// ---- Cell set-up notebook (dialog 127) ----
#define DLG_SETUP 127
#define IDC_SETUP_BOOK 151

// ---- Cell page (dialog 152) ----
#define DLG_GENERAL 152
#define IDC_TYPE 103
#define IDC_TYPE_LABEL 104
#define IDC_NAME_LABEL 105
#define IDC_NAME 107
#define IDC_PREFIX_LABEL 108
#define IDC_PREFIX 109
#define IDC_EMPTY_LABEL 110
#define IDC_EXPIRE 119
#define IDC_REFRESH_LABEL 120
#define IDC_REFRESH 121
#define IDC_SECONDS_LABEL 122
#define IDC_DATA_LABEL 123
#define IDC_DATA 124
#define IDC_DATA_LIST 125
#define IDC_DATA_BROWSE 126
#define IDC_ENABLE 128
#define IDC_EMPTY 130
#define IDC_LAZY 131
#define IDC_MAILBOX 132  // the mailbox without its password (POP3 cells)
#define IDC_CREDIT 153
#define IDC_OPTION1 154  // ... 157

// ---- Programs page (dialog 160) ----
#define DLG_PROGRAMS 160
#define IDC_CHANGE_ENABLE 161
#define IDC_CHANGE_BROWSE 162
#define IDC_CHANGE_APP 163
#define IDC_CLICK_ENABLE 164
#define IDC_CLICK_BROWSE 165
#define IDC_CLICK_APP 166
#define IDC_CHANGE_GROUP 167
#define IDC_CLICK_GROUP 168
#define IDC_PROGRAMS_HINT 169

// ---- Logging page (dialog 170) ----
#define DLG_LOGGING 170
#define IDC_LOG 171
#define IDC_LOG_TIME 172
#define IDC_LOG_SIZE_LABEL 173
#define IDC_LOG_SIZE 174
#define IDC_LOG_KB_LABEL 175
#define IDC_LOG_VIEW 176
#define IDC_LOG_APPEND 177
#define IDC_LOG_FILE 178
#define IDC_LOG_BROWSE 179
