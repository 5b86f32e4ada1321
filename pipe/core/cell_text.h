// How a worker thread hands a new cell text to the main thread: the cell text record,
// posted with command 399 (the sender allocates it, the main thread frees it), and the
// sink interface the worker loops post through.
#pragma once

#include <new>

#include "pipe/core/cell.h"

namespace tvx::pipe {

struct CELLTEXT {
  LONG index;            // the cell's index in the table the sender walked
  CHAR text[kTextSize];  // empty: the source has no value
  ULONG cell_id;         // the cell the index meant: finds it after a reorder, drops it once removed
  bool pipe_text = false;  // from the pipe listener, which counts its texts until they are taken
};

// A cleared record for the cell, or null when there is no memory.
inline CELLTEXT* new_cell_text(LONG index, ULONG cell_id) {
  CELLTEXT* record = new (std::nothrow) CELLTEXT{};
  if (record) {
    record->index = index;
    record->cell_id = cell_id;
  }
  return record;
}

// Where the worker loops deliver their results.
class TextSink {
 public:
  virtual ~TextSink() = default;
  // Takes the record over; false when it could not be delivered (the caller frees it).
  virtual bool post_text(CELLTEXT* record) = 0;
  // A pipe cell's expiry countdown ran out; text_serial is the cell's text serial when the
  // countdown was read, so a text that arrived since keeps the cell shown.
  virtual void post_expire(ULONG cell_id, ULONG text_serial) = 0;
  // Mail checks were requested in this pass.
  virtual void wake_mail() = 0;
};

}  // namespace tvx::pipe
