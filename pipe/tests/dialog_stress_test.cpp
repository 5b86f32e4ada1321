// The dialogs' own ways of changing the cell table, run while the update, mail and pipe
// threads work: cells made from the scratch record (New, Clone), removed, moved, and
// edited through the set-up's CellEdit (type changes that restart the cell, texts, log
// buffers resized under a live view). Under ThreadSanitizer this shows the edits reach the
// workers through snapshots only; everywhere, the bar stays consistent.
#include <cstdio>
#include <random>

#include "pipe/dialogs/cell_edit.h"
#include "pipe/dialogs/cell_list.h"
#include "pipe/dialogs/log_buffer.h"
#include "pipe/tests/bar_fixture.h"
#include "pipe/tests/pipe_support.h"

namespace tvx::pipe {
namespace {

using test::BarTest;
using test::cells;
using test::piper;

class DialogStress : public BarTest {
 protected:
  test::PrivateRuntimeFolder pipes_;
};

TEST_F(DialogStress, CellsComeGoMoveAndChangeUnderRunningWorkers) {
  start(piper() + cells({"clock,white,C,,,1,137\nlog000=1,", "uptime,white,U,,,1,8",
                         "pop3peek,white,M,,,1,8\ndata002=127.0.0.1:1", "pipe,white,P,,,1,72\ndata003=\\PIPE\\STRESS",
                         "files,white,F,,,1,392\ndata004=/nonexistent/*"}));
  std::mt19937 rng(5);
  CELL scratch;
  QMSG msg;
  for (int round = 0; round < 500; ++round) {
    m_.engine.tick();  // a pass starts while the table changes below
    const size_t n = m_.cells.size();
    const size_t r = n ? rng() % n : 0;
    switch (rng() % 7) {
      case 0:  // New
        if (n) copy_to_scratch(scratch, m_.cells[r]);
        reset_for_new(scratch, m_.settings.texts.numbers);
        scratch.flags |= CELL_ENABLED;
        add_cell(m_, scratch);
        break;
      case 1:  // Clone
        if (n) {
          copy_to_scratch(scratch, m_.cells[r]);
          add_cell(m_, scratch);
        }
        break;
      case 2:  // Remove
        if (n > 2) remove_cell(m_, r);
        break;
      case 3:  // Up or Down
        if (n > 1) swap_cells(m_, r % (n - 1), r % (n - 1) + 1);
        break;
      case 4: {  // a new type, which restarts the cell
        if (!n) break;
        CellEdit edit(m_, int(r), scratch);
        const LONG type = LONG(rng() % (TYPE_PIPE + 1));
        edit.restart([type](CELL& c) { c.type = type; });
        edit.refresh_soon();
        break;
      }
      case 5: {  // logging on, a new buffer size, the Logging page watching
        if (!n) break;
        CellEdit edit(m_, int(r), scratch);
        CELL& cell = edit.record();
        cell.flags |= CELL_LOG;
        ensure_log_buffer(cell);
        resize_log_buffer(cell, LONG(1 + rng() % 4));
        cell.work->log.view.store(m_.client);
        edit.changed();
        log_view_text(cell.work->log);
        break;
      }
      default: {  // texts and options as typed
        if (!n) break;
        CellEdit edit(m_, int(r), scratch);
        std::snprintf(edit.record().prefix, sizeof edit.record().prefix, "%d: ", round);
        edit.record().flags ^= CELL_OPTION1;
        edit.changed();
        edit.refresh_soon();
        break;
      }
    }
    while (WinPeekMsg(m_.hab, &msg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(m_.hab, &msg);
  }
  tvx::testing::settle();
  LONG widths = 8;
  for (const CELL& c : m_.cells.cells()) widths += c.width;
  EXPECT_EQ(frame_pos().cx, widths);
  EXPECT_EQ(m_.cells.snapshot()->cells.size(), m_.cells.size());
}

}  // namespace
}  // namespace tvx::pipe
