// What saving a diagram and re-creating a scenario share: the document that
// hands a model the server diagram it mirrors itself into, and the search of
// a scenario's diagrams by path.
#pragma once

#include <flowconvertmodel/iscndocument.h>
#include <flowconvertrun/itemplatesource.h>

#include <afx/cstring.h>

namespace flowconvert {

// The server diagram a model mirrors itself into while it is saved.
class CMirrorDocument : public IScnDocument {
public:
    explicit CMirrorDocument(IScnServerDiagram* pDiagram) : m_pDiagram(pDiagram) {}
    IScnServerDiagram* GetServerDiagram() override { return m_pDiagram; }

private:
    IScnServerDiagram* m_pDiagram;
};

// The diagram of that path in a diagram's tree, or null.
SourceDiagram* FindSourceDiagram(SourceDiagram& diagram, const CString& strPath);

} // namespace flowconvert
