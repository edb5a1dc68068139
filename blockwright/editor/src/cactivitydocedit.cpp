// The activity document's editing operations: adding objects to a code
// unit, deleting them with what depends on them, copying out and pasting in.
#include <blockwright/cactivitydoc.h>

namespace blockwright {

CActivityObject* CActivityDoc::AddFunctionBlock(const CString&, const CString&, POINT, CString&)
{
    return nullptr;
}

CActivityObject* CActivityDoc::AddPort(const CString&, const CString&, const CString&, POINT, CString&)
{
    return nullptr;
}

CActivityObject* CActivityDoc::AddConstant(const CString&, POINT, CString&)
{
    return nullptr;
}

CActivityObject* CActivityDoc::AddNote(const CString&, int, const CString&, POINT, CString&)
{
    return nullptr;
}

CActivityObject* CActivityDoc::AddLink(const CString&, const CString&, const CString&, CString&)
{
    return nullptr;
}

CActivityObject* CActivityDoc::AddVariablePort(int, int, const CString&, const CString&, POINT, CString&)
{
    return nullptr;
}

bool CActivityDoc::DeleteObject(const CString&)
{
    return false;
}

bool CActivityDoc::RemoveObject(const CString&)
{
    return true;
}

void CActivityDoc::CollectDependants(CActivityObject*, std::vector<CString>&) const {}

bool CActivityDoc::ExportObjects(const CStringArray&, CString&)
{
    return false;
}

bool CActivityDoc::ImportObjects(const CString&, const CString&, POINT)
{
    return false;
}

void CActivityDoc::OnZoomTo() {}

void CActivityDoc::OnPreferences() {}

} // namespace blockwright
