/*
 * Holds a fixed row set with a read cursor. SetColumns chooses which properties later QueryRows
 * calls project, and QueryRows advances m_next, so successive calls walk the rows once.
 */
#include "platform/messaging/mapi_table.h"

namespace vellumo::mapi {

HRESULT MapiTable::SetColumns(const std::vector<ULONG>& columns, ULONG /*flags*/)
{
    if (columns.empty())
        return MAPI_E_INVALID_PARAMETER;
    m_columns = columns;
    return S_OK;
}

HRESULT MapiTable::QueryRows(std::int32_t count, ULONG /*flags*/, RowSet* rows)
{
    rows->clear();
    if (count <= 0)
        return MAPI_E_INVALID_PARAMETER;
    for (; m_next < m_rows.size() && rows->size() < size_t(count); ++m_next) {
        const Row& full = m_rows[m_next];
        if (m_columns.empty()) {
            rows->push_back(full);
            continue;
        }
        Row row;
        for (ULONG column : m_columns) {
            const PropValue* v = FindProp(full, column);
            // A chosen column missing from the row becomes a PT_ERROR value, so every returned row
            // has exactly the chosen columns in their order.
            row.push_back(v ? *v : ErrorProp(column, MAPI_E_NOT_FOUND));
        }
        rows->push_back(std::move(row));
    }
    return S_OK;
}

} // namespace vellumo::mapi
