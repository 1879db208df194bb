#pragma once

#include "platform/messaging/mapi_defs.h"

namespace vellumo::mapi {

// A table of rows read from its start, a given number of rows at a time.
class MapiTable {
public:
    explicit MapiTable(RowSet rows) : m_rows(std::move(rows)) {}

    // The columns later rows come in; a row without one of them gives PT_ERROR there.
    HRESULT SetColumns(const std::vector<ULONG>& columns, ULONG flags);
    // Up to `count` rows from the current position; an empty set past the end.
    HRESULT QueryRows(std::int32_t count, ULONG flags, RowSet* rows);

private:
    RowSet m_rows;
    std::vector<ULONG> m_columns;  // empty: every property of the row
    size_t m_next = 0;
};

} // namespace vellumo::mapi
