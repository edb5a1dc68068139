#include <connwrightpropgrid/userpropcol.h>

#include "connwrightpropgridres.h"
#include "propgrid_p.h"

namespace connwright {
namespace {

struct ColumnEntry {
    UINT nTitle;
    int nWidth;
};

void FillTable(UserPropColArray& table, std::initializer_list<ColumnEntry> entries, int nSlots)
{
    for (INT_PTR i = 0; i < table.GetSize(); ++i)
        delete table[i];
    table.SetSize(nSlots);
    int nColumn = 0;
    for (INT_PTR i = 0; i < nSlots; ++i)
        table[i] = nullptr;
    for (const ColumnEntry& entry : entries) {
        auto* pColumn = new UserPropCol;
        pColumn->title = propgrid::String(entry.nTitle);
        pColumn->width = entry.nWidth;
        pColumn->column = nColumn;
        pColumn->flag = 1;
        table[nColumn++] = pColumn;
    }
}

// The tables live as long as the process; their entries are freed when
// they are refilled and at exit.
struct ColumnTables {
    UserPropColArray app, std, hbx, tornix, halvex, maps;
    ~ColumnTables()
    {
        for (UserPropColArray* pTable : {&app, &std, &hbx, &tornix, &halvex, &maps})
            for (INT_PTR i = 0; i < pTable->GetSize(); ++i)
                delete (*pTable)[i];
    }
};

ColumnTables& Tables()
{
    static ColumnTables tables;
    return tables;
}

} // namespace

CUserPropColumns::CUserPropColumns()
{
    ColumnTables& t = Tables();
    FillTable(t.app,
              {{IDS_COL_ROW_HEADER, 25},
               {IDS_COL_NAME, 120},
               {IDS_COL_VALUE, 120},
               {IDS_COL_ENCRYPTED, 55},
               {IDS_COL_UPDATE_METHOD, 100},
               {IDS_COL_DESCRIPTION, 200}},
              6);
    FillTable(t.std,
              {{IDS_COL_ROW_HEADER, 25},
               {IDS_COL_NAME, 170},
               {IDS_COL_VALUE, 190},
               {IDS_COL_UPDATE_METHOD, 100},
               {IDS_COL_ENCRYPTED, 200}},
              5);
    FillTable(t.hbx, {{IDS_COL_ROW_HEADER, 20}, {IDS_COL_BUSINESS_OBJECT, 200}, {IDS_COL_NO_MAPPING, 100}}, 3);
    FillTable(t.tornix, {{IDS_COL_ROW_HEADER, 20}, {IDS_COL_BUSINESS_OBJECT, 200}, {IDS_COL_MESSAGE_SET, 200}}, 3);
    FillTable(t.halvex, {{IDS_COL_ROW_HEADER, 20}, {IDS_COL_BUSINESS_OBJECT, 200}}, 2);
    FillTable(t.maps,
              {{IDS_COL_ROW_HEADER, 25},
               {IDS_COL_BUSINESS_OBJECT, 120},
               {IDS_COL_MAP, 120},
               {IDS_COL_MAP_TYPE, 100},
               {IDS_COL_EXPLICIT, 100}},
              6);
}

UserPropColArray& AppPropColumns()
{
    return Tables().app;
}
UserPropColArray& StdPropColumns()
{
    return Tables().std;
}
UserPropColArray& HbxBoColumns()
{
    return Tables().hbx;
}
UserPropColArray& TornixBoColumns()
{
    return Tables().tornix;
}
UserPropColArray& HalvexBoColumns()
{
    return Tables().halvex;
}
UserPropColArray& AssocMapColumns()
{
    return Tables().maps;
}

int GetAppPropColumnIndex(int nEntry)
{
    UserPropColArray& table = AppPropColumns();
    if (nEntry >= 0 && nEntry < table.GetSize() && table[nEntry] != nullptr)
        return table[nEntry]->column;
    return nEntry;
}

} // namespace connwright
