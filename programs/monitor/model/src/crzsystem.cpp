// The root of the object tree: see crzsystem.h.
#include <monitor/crzsystem.h>

#include <monitor/ccotree.h>
#include <monitor/crzserver.h>

namespace monitor {

CRZSystem::CRZSystem(const CString& name) : CRZObj(name, 2) {}

int CRZSystem::GetImageIndex()
{
    return LookupImage("System");
}

int CRZSystem::IsSystem()
{
    return 1;
}

// Cuts at each ';' and keeps empty pieces, so "a;;b;" gives "a", "" and "b", and ";" gives one
// empty name. An empty value gives no names.
std::vector<CString> CRZSystem::SplitRegisteredServers(const CString& value)
{
    std::vector<CString> names;
    CString text = value;
    for (int at = text.Find(';'); at >= 0; at = text.Find(';')) {
        names.push_back(text.Left(at));
        text = text.Mid(at + 1);
    }
    // A last name without its ';' still counts.
    if (!text.IsEmpty())
        names.push_back(text);
    return names;
}

int CRZSystem::LoadRegisteredServers(const CString& registeredServers)
{
    auto* tree = dynamic_cast<CCOTree*>(m_tree);
    for (const CString& name : SplitRegisteredServers(registeredServers)) {
        auto* server = new CRZServer(name, this);
        // Once inserted, the server belongs to its tree item. With no CCOTree nothing would own
        // it, so it is deleted at once, and the method still answers 1.
        if (tree != nullptr)
            tree->InsertObject(server, m_treeItem, TVI_SORT);
        else
            delete server;
    }
    return 1;
}

} // namespace monitor
