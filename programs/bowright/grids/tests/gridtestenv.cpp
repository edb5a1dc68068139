/*
 * Builds definitions in one shared project, shows one in a real grid window and turns the outcome
 * into short strings that tests can compare. Define fills a definition, Open hands it to the grid
 * through the recording host, and Type or SelectRows then act on that grid, so Open has to come
 * first. Edits land in the definition itself, where Names and Positions read them back.
 * Definitions stay in the data manager after a test, while the windows and the copied data are
 * dropped in TearDown.
 */
#include "gridtestenv.h"

#include <bowrightgrids/attrclipboard.h>
#include <bowrightgrids/attrrows.h>

#include <srvlink2/agentproperty.h>

#include <QApplication>

using srvlink2::CBODefAttr;
using srvlink2::CRZBusObjDef;
using srvlink2::RZ_NAME_FORM;

namespace gridtest {

srvlink2::CDataManager* Manager()
{
    return srvlink2::CDataManager::InitInstance(kProject);
}

CRZBusObjDef* Define(const char* name, std::initializer_list<AttrSpec> attrs)
{
    CRZBusObjDef* def = Manager()->GetBO(name, 1, 0);
    srvlink2::CBODefAttrArray* array = def->GetAttrs(0);
    // The array holds plain pointers, so the attributes are deleted before RemoveAll forgets them.
    // A grid still showing this definition would be left with dangling ones.
    for (INT_PTR i = 0; i < array->GetSize(); ++i)
        delete array->GetAt(i);
    array->RemoveAll();
    int position = 0;
    for (const AttrSpec& spec : attrs) {
        auto* attr = new CBODefAttr(++position, spec.name, spec.type);
        attr->m_strMaxLength = spec.maxLength;
        attr->m_strDefault = spec.defaultValue;
        // The || binds before the ?:, and an empty type counts as simple although IsBasicType("")
        // is false.
        attr->m_bSimpleType = bowright::IsBasicType(spec.type) || CString(spec.type).IsEmpty() ? 1 : 0;
        array->Add(attr);
    }
    def->m_nSortColumn = 1;
    def->m_bSortDescending = 0;
    // State 1 leaves bit 0x8 clear, so a test can see an edit set it.
    def->SetState(1);
    return def;
}

std::string Names(CRZBusObjDef* def)
{
    std::string out;
    srvlink2::CBODefAttrArray* array = def->GetAttrs(0);
    for (INT_PTR i = 0; i < array->GetSize(); ++i)
        out += (i ? "," : "") + std::string(array->GetAt(i)->name(RZ_NAME_FORM).GetString());
    return out;
}

std::string Positions(CRZBusObjDef* def)
{
    std::string out;
    srvlink2::CBODefAttrArray* array = def->GetAttrs(0);
    for (INT_PTR i = 0; i < array->GetSize(); ++i)
        out += (i ? "," : "") + std::to_string(array->GetAt(i)->m_nPosition);
    return out;
}

void TestHost::RegisterPendingPath(CRZBusObjDef* key, srvlink2::CPointerArray& path)
{
    std::string text = std::string(key->name(RZ_NAME_FORM).GetString()) + ":";
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        text += (i ? ">" : "") + std::string(static_cast<CRZBusObjDef*>(path.GetAt(i))->name(RZ_NAME_FORM).GetString());
    m_paths.push_back(text);
}

LRESULT ClaimWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == srvlink2::WM_DM_CLOSEBO) {
        // The name is copied into a CString at once, so the record does not depend on the sender's
        // buffer.
        m_claims.emplace_back(reinterpret_cast<const char*>(lParam));
        return m_answer;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void GridFixture::TearDown()
{
    // The grid goes before its parent window. The clipboard object and the copied column live
    // outside the fixture and would otherwise reach the next test.
    m_grid.reset();
    m_parent.reset();
    bowright::ReleaseClipboardObject();
    bowright::SetCopiedColumn(-1);
}

bowright::CAttrGridCtrl& GridFixture::Open(CRZBusObjDef* def)
{
    m_grid.reset();
    m_parent = std::make_unique<CWnd>();
    EXPECT_TRUE(m_parent->CreateEx(0, nullptr, "editor", WS_OVERLAPPEDWINDOW, 0, 0, 1100, 500, nullptr, nullptr));
    // The host is filled before Create because nothing afterwards tells the grid which definition
    // to show. Its counters and records carry over from an earlier Open.
    m_host.m_pDef = def;
    m_host.m_opened.RemoveAll();
    m_host.m_opened.SetAt(def->name(RZ_NAME_FORM), def);
    m_host.m_hView = m_parent->GetSafeHwnd();
    m_grid = std::make_unique<bowright::CAttrGridCtrl>();
    m_grid->SetHost(&m_host);
    EXPECT_TRUE(m_grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 500), m_parent.get(), 1004));
    m_parent->ShowWindow(SW_SHOW);
    QApplication::processEvents();
    return *m_grid;
}

std::string GridFixture::Column(ROWCOL col)
{
    std::string out;
    for (ROWCOL r = 1; r <= m_grid->GetRowCount(); ++r)
        out += (r > 1 ? "|" : "") + std::string(m_grid->CGridCore::GetValueRowCol(r, col).GetString());
    return out;
}

void GridFixture::Type(ROWCOL row, ROWCOL col, const char* text)
{
    m_grid->SetCurrentCell(row, col);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(m_grid->StartEditing()) << "row " << row << " col " << col;
    m_grid->SetEditText(text);
    m_grid->EndEditing();
    QApplication::processEvents();
}

void GridFixture::SelectRows(ROWCOL first, ROWCOL last)
{
    m_grid->ClearSelection();
    m_grid->SelectRange(CGridRange().SetRows(first, last));
    m_grid->SetCurrentCell(first, 1);
    // Selected again so that the rows stay selected even if moving the current cell changed the
    // selection.
    m_grid->SelectRange(CGridRange().SetRows(first, last));
}

} // namespace gridtest
