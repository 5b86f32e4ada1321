// What the mail tests share: a mail cell run through its source the way the mail thread
// runs it, with the platform's socket entry points bound, and its log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pipe/core/settings.h"
#include "pipe/sources/sources.h"

namespace tvx::pipe::test {

class MailCellTest : public ::testing::Test {
 protected:
  MailCellTest() {
    bind_entry_points(bindings_);
    worker_.bindings = &bindings_;
  }
  ~MailCellTest() override { free_entry_points(bindings_); }

  // A mail cell of this mailbox text and these options (CELL_ENABLED added), logging into
  // a buffer; its index.
  size_t add(const std::string& mailbox_text, ULONG flags) {
    CELL c;
    c.type = TYPE_POP3PEEK;
    c.flags = CELL_ENABLED | flags;
    c.refresh = 60;
    mailbox_text.copy(c.data, sizeof c.data - 1);
    c.work->log.capacity = 8192;
    c.work->log.buffer = std::make_unique<char[]>(c.work->log.capacity);
    return table_.append(std::move(c));
  }
  // One check of cell i now, on this thread; the cell's text.
  std::string check(size_t i) {
    const CELL& c = table_[i];
    const CellView view{static_cast<const CELLCONFIG&>(c), c.id, c.work};
    SourceCall call{view, *c.work, texts_, worker_};
    char out[kTextSize] = {};
    mail_text(call, out);
    return out;
  }
  std::string log(size_t i) const { return table_[i].work->log.buffer.get(); }

  SourceTexts texts_ = builtin_settings().texts;
  CellTable table_{texts_};
  Bindings bindings_;
  WorkerContext worker_;
};

}  // namespace tvx::pipe::test
