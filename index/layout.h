// Layout of an index document into the view's rows. Each title is broken from its end (the
// stored order is reversed reading order) at spaces into rows right-aligned at the view's right
// edge less the record's indent; the rows name their characters in the stored text. One pass
// over the document, at most two measurements per row.
#pragma once

#include <cstdint>

#include "index/index_record.h"

// LayoutIndex's refusals, the common -4 and -2 taken as unsigned 16-bit values.
constexpr int kLayoutIndexRefused = 65532;  // first record has Style 0 or an empty text
constexpr int kLayoutIndexNoMemory = 65534;
constexpr int kRowsGrowth = 128;       // rows are added in steps of this many
constexpr int kMaxIndexRows = 0xFFFF;  // Capacity and RowCount are 16-bit

// Lays document out for the view's Width. 0: the view owns document (and has freed the one it
// had, unless it is the same). Otherwise document stays the caller's: ResultMissing (-1) without
// a view, ResultNoDocument (2) without a document, kLayoutIndexRefused, kLayoutIndexNoMemory
// (the view is then left with no rows). VisibleRows and MaxTopRow are 0 after any refusal;
// TopRow is never changed. The font found selected in the context is selected again.
int LayoutIndex(IndexView* view, std::uint8_t* document);

// Makes room for kRowsGrowth more rows; row index must be the spare row after the last full one.
// 0, or ResultNoMemory with row index zeroed (no memory, or Capacity would pass 16 bits).
int GrowRows(IndexView* view, int index);

// Sets and gives MaxTopRow: VisibleRows less the visible rows that fit in Height counted from
// the last row up. ResultMissing, with MaxTopRow unchanged, without rows or visible rows.
int ComputeMaxTopRow(IndexView* view);
