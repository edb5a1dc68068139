// The pending-change paths: a change made through another definition's
// window, opened in its own window, expanded in a third, saved, renamed and
// deleted; and the title of the windows that own the changes.
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/pendingpaths.h>

#include <srvlink2/agentproperty.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using bowrighttest::CTestHost;
using srvlink2::CPointerArray;
using srvlink2::CRZBusObjDef;

CPointerArray* Path(std::initializer_list<CRZBusObjDef*> defs)
{
    auto* path = new CPointerArray;
    for (CRZBusObjDef* d : defs)
        path->Add(d);
    return path;
}

std::vector<CRZBusObjDef*> Elements(CRZBusObjDef* key)
{
    std::vector<CRZBusObjDef*> out;
    if (const CPointerArray* path = bowright::GetPendingPath(key))
        for (INT_PTR i = 0; i < path->GetSize(); ++i)
            out.push_back(static_cast<CRZBusObjDef*>(path->GetAt(i)));
    return out;
}

// Saved and loaded: only the pending paths make it count as modified.
CRZBusObjDef* Clean(CRZBusObjDef* def)
{
    def->SetParentProject("Paths");
    def->SetState(srvlink2::RZ_STATE_LOADED);
    return def;
}

TEST(PendingPaths, AChangeFollowsTheWindowThatHoldsIt)
{
    CTestHost host;
    bowright::ClearPendingPaths();
    std::unique_ptr<CRZBusObjDef> b(Clean(bowrighttest::MakeDefinition("PathB", {{"Id", "String", true}}, {})));
    std::unique_ptr<CRZBusObjDef> a(Clean(bowrighttest::MakeDefinition("PathA", {{"Part", "PathB"}}, {})));
    std::unique_ptr<CRZBusObjDef> c(Clean(bowrighttest::MakeDefinition("PathC", {{"Part", "PathB"}}, {})));
    std::unique_ptr<CRZBusObjDef> a2(Clean(bowrighttest::MakeDefinition("PathA2", {{"Part", "PathB"}}, {})));

    bowright::CBowrightDoc docA;
    docA.SetDefinition(a.get());
    docA.SetTitle(nullptr);
    EXPECT_EQ(docA.GetTitle(), CString("PathA:Paths"));

    // Attribute 2.1 changed in A's window: B's change belongs to A.
    bowright::RegisterPendingPath(Path({b.get(), a.get()}), b.get());
    docA.SetTitle(nullptr);
    EXPECT_EQ(docA.GetTitle(), CString("PathA:Paths *"));
    EXPECT_TRUE(bowright::IsInPendingPath(b.get()));

    // B opened in its own window takes its change over.
    bowright::UpdatePendingPathsOnOpen(b.get());
    EXPECT_EQ(Elements(b.get()), (std::vector<CRZBusObjDef*>{b.get()}));
    EXPECT_FALSE(bowright::IsInPendingPath(a.get()));
    docA.SetTitle(nullptr);
    EXPECT_EQ(docA.GetTitle(), CString("PathA:Paths"));

    // Back through A; then B expanded in C's window: the change is C's.
    bowright::RegisterPendingPath(Path({b.get(), a.get()}), b.get());
    CPointerArray toB;
    toB.Add(c.get());
    bowright::ReroutePendingPaths(b.get(), toB);
    EXPECT_EQ(Elements(b.get()), (std::vector<CRZBusObjDef*>{c.get()}));

    // A saved under a new name: A2 stands where A stood.
    bowright::RegisterPendingPath(Path({b.get(), a.get()}), b.get());
    bowright::ReplaceInPendingPaths(a.get(), a2.get());
    EXPECT_EQ(Elements(b.get()), (std::vector<CRZBusObjDef*>{b.get(), a2.get()}));

    // Saving A2 drops what A2 owns.
    bowright::DropPendingPathsOwnedBy(a2.get());
    EXPECT_EQ(bowright::GetPendingPathCount(), 0);

    // A deleted definition leaves every path; an emptied path is its key's.
    bowright::RegisterPendingPath(Path({b.get(), a.get()}), b.get());
    bowright::RegisterPendingPath(Path({a.get()}), c.get());
    bowright::ForgetPendingDefinition(a.get());
    EXPECT_EQ(Elements(b.get()), (std::vector<CRZBusObjDef*>{b.get()}));
    EXPECT_EQ(Elements(c.get()), (std::vector<CRZBusObjDef*>{c.get()}));

    // The owners' windows are opened.
    host.m_opened.clear();
    bowright::OpenPendingOwners();
    EXPECT_EQ(host.m_opened.size(), 2u);
    bowright::ClearPendingPaths();
}

TEST(PendingPaths, AnImportThatOverwritesOrReplacesReroutesThePaths)
{
    CTestHost host;
    bowright::ClearPendingPaths();
    std::unique_ptr<CRZBusObjDef> b(Clean(bowrighttest::MakeDefinition("ImpPathB", {{"Id", "String", true}}, {})));
    std::unique_ptr<CRZBusObjDef> old(Clean(bowrighttest::MakeDefinition("ImpPathA", {{"Id", "String", true}}, {})));
    std::unique_ptr<CRZBusObjDef> fresh(Clean(bowrighttest::MakeDefinition("ImpPathA", {{"Part", "ImpPathB"}}, {})));
    std::unique_ptr<CRZBusObjDef> gone(Clean(bowrighttest::MakeDefinition("ImpPathD", {{"Id", "String", true}}, {})));
    // The old A no longer holds B; the definition replacing it does.
    bowright::RegisterPendingPath(Path({b.get(), old.get()}), b.get());
    bowright::RegisterPendingPath(Path({gone.get()}), gone.get());
    CMapPtrToPtr replaced;
    replaced.SetAt(old.get(), fresh.get());
    CPointerArray changed;
    changed.Add(gone.get());
    bowright::RevalidatePendingPaths(replaced, changed);
    EXPECT_EQ(Elements(b.get()), (std::vector<CRZBusObjDef*>{b.get(), fresh.get()}));
    EXPECT_EQ(bowright::GetPendingPath(gone.get()), nullptr) << "an overwritten change is gone";
    EXPECT_EQ(host.m_opened, std::vector<std::string>{"ImpPathA"});
    bowright::ClearPendingPaths();
}

TEST(PendingPaths, FindStringNoCase)
{
    CStringList list;
    list.AddTail("Order");
    list.AddTail("Item");
    list.AddTail("ORDER");
    POSITION first = bowright::FindStringNoCase(list, "order", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.GetAt(first), CString("Order"));
    POSITION next = first;
    list.GetNext(next);
    POSITION second = bowright::FindStringNoCase(list, "order", next);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(list.GetAt(second), CString("ORDER"));
    EXPECT_EQ(bowright::FindStringNoCase(list, "none", nullptr), nullptr);
}

} // namespace
