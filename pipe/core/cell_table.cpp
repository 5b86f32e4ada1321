// The cell table: main-thread changes, published as immutable snapshots for the workers.
#include "pipe/core/cell_table.h"

#include <utility>

namespace tvx::pipe {

// Publishing an empty snapshot at construction means snapshot() has something to return before the
// first change.
CellTable::CellTable(const SourceTexts& texts) : texts_(texts) { publish(); }

int CellTable::find(ULONG id) const {
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// Ids come from a counter that starts at 1 and only grows, so a removed cell's id is not handed
// out again and find returns -1 for it. A cell that already has a CellWork keeps it.
void CellTable::adopt(CELL& cell) {
  cell.id = next_id_++;
  if (!cell.work) cell.work = std::make_shared<CellWork>();
}

// Every cell in the new table gets a fresh id, so texts still in flight for the old ids find no
// cell and are dropped.
void CellTable::replace(std::vector<CELL>&& cells) {
  cells_ = std::move(cells);
  for (CELL& c : cells_) adopt(c);
  publish();
}

size_t CellTable::append(CELL&& cell) {
  adopt(cell);
  cells_.push_back(std::move(cell));
  publish();
  return cells_.size() - 1;
}

void CellTable::remove(size_t i) {
  if (i >= cells_.size()) return;
  cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(i));
  publish();
}

void CellTable::swap(size_t i, size_t j) {
  if (i >= cells_.size() || j >= cells_.size() || i == j) return;
  std::swap(cells_[i], cells_[j]);
  publish();
}

void CellTable::publish() {
  auto next = std::make_shared<Snapshot>();
  next->cells.reserve(cells_.size());
  // Only the CELLCONFIG part of each cell is copied; the CellWork is shared, so workers and the
  // main thread see the same countdowns and log.
  for (const CELL& c : cells_) next->cells.push_back(CellView{static_cast<const CELLCONFIG&>(c), c.id, c.work});
  next->texts = texts_;
  std::shared_ptr<const Snapshot> old;
  {
    std::lock_guard lock(publish_lock_);
    // The previous snapshot is moved into old so that its last reference, if this is it, is
    // released after the lock is dropped.
    old = std::exchange(published_, std::move(next));
  }
  // The old snapshot is released outside the lock; a worker may still hold it.
}

std::shared_ptr<const Snapshot> CellTable::snapshot() const {
  std::lock_guard lock(publish_lock_);
  return published_;
}

}  // namespace tvx::pipe
