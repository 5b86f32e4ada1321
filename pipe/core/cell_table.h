// The cell table and how four threads share it.
//
// The main thread owns the table: the cells in display order with their settings and what
// they show. Only it adds, removes, reorders or edits cells. After every such change it
// publishes a snapshot: an immutable array of copies of the cells' settings (with the
// SourceTexts the sources read) plus, per cell, a shared reference to its CellWork. A
// snapshot is replaced as a whole; the pointer to the current one is swapped under a lock
// held only for that swap or for taking a reference.
//
// A worker thread takes a reference at the start of a pass and walks that snapshot only, so
// it never follows a table being replaced and never reads a count larger than its array.
// Countdowns, requests and source state live in each cell's CellWork, which stays alive
// while any snapshot lists it, and keeps its place across reorders. Texts still reach the
// main thread only by message (engine.h); the cell id in each message finds the cell again
// after a reorder and lets a text for a removed cell be dropped.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "pipe/core/cell.h"
#include "pipe/core/settings.h"

namespace tvx::pipe {

// One cell as the worker threads see it.
struct CellView {
  CELLCONFIG config;
  ULONG id = 0;
  std::shared_ptr<CellWork> work;
};

struct Snapshot {
  std::vector<CellView> cells;
  SourceTexts texts;
};

class CellTable {
 public:
  // texts: the program's shared texts, copied into every snapshot (owned by the caller).
  explicit CellTable(const SourceTexts& texts);

  // ---- Main thread ----
  size_t size() const { return cells_.size(); }
  CELL& operator[](size_t i) { return cells_[i]; }
  const CELL& operator[](size_t i) const { return cells_[i]; }
  std::span<CELL> cells() { return cells_; }
  std::span<const CELL> cells() const { return cells_; }
  // Index of the cell with this id, -1 when it is gone.
  int find(ULONG id) const;

  // Each of these publishes the changed table.
  void replace(std::vector<CELL>&& cells);
  size_t append(CELL&& cell);
  void remove(size_t i);
  void swap(size_t i, size_t j);
  // Publishes the table again after cells' settings or the shared texts were changed in place.
  void publish();

  // ---- Any thread ----
  std::shared_ptr<const Snapshot> snapshot() const;

 private:
  void adopt(CELL& cell);

  const SourceTexts& texts_;
  std::vector<CELL> cells_;
  ULONG next_id_ = 1;
  mutable std::mutex publish_lock_;  // guards published_ only
  std::shared_ptr<const Snapshot> published_;
};

}  // namespace tvx::pipe
