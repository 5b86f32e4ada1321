// What the system source tests share: a fixture tree standing for "/" while the test runs,
// /proc stat lines as the kernel writes them, and a cell run through its source the way the
// update thread runs it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pipe/core/settings.h"
#include "pipe/sources/sources.h"
#include "platform/dos/tests/service_fixtures.h"

namespace tvx::pipe::test {

// /proc/[pid]/stat of a process with these times (clock ticks) and threads.
inline std::string stat_line(uint32_t pid, uint64_t user_ticks, uint64_t system_ticks, uint32_t threads = 1) {
  return std::to_string(pid) + " (p) S 1 1 1 0 -1 0 0 0 0 0 " + std::to_string(user_ticks) + " " +
         std::to_string(system_ticks) + " 0 0 20 0 " + std::to_string(threads) + " 0 0\n";
}

class SourceTest : public ::testing::Test {
 protected:
  // Adds a cell of the type with these options (CELL_ENABLED added) and data; its index.
  size_t add(LONG type, ULONG flags, const std::string& data = "") {
    CELL c;
    c.type = type;
    c.flags = CELL_ENABLED | flags;
    c.refresh = 1;
    data.copy(c.data, sizeof c.data - 1);
    return table_.append(std::move(c));
  }
  // The text cell i's source makes now.
  std::string text(size_t i) {
    const CELL& c = table_[i];
    const CellView view{static_cast<const CELLCONFIG&>(c), c.id, c.work};
    SourceCall call{view, *c.work, texts_, worker_};
    char out[kTextSize] = {};
    source_row(c.type).make(call, out);
    return out;
  }
  void write(const std::string& host_path, const std::string& text) const { tree_.write(host_path, text); }

  tvx::dos::testing::ScopedHostTree tree_;
  SourceTexts texts_ = builtin_settings().texts;
  CellTable table_{texts_};
  WorkerContext worker_;
};

}  // namespace tvx::pipe::test
