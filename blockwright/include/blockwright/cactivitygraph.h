// CActivityGraph: the table from id to object of one activity, which owns
// its code units, block calls, parameters, ports, constants, links and notes
// (value lists belong to their holders), and answers the link questions of
// writing. The activity document of an editing session keeps one.
#pragma once

#include <blockwright/cactivityobject.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace blockwright {

class CObjCodeUnit;

class BLOCKWRIGHT_EXPORT CActivityGraph {
public:
    CActivityGraph();
    CActivityGraph(const CActivityGraph&) = delete;
    CActivityGraph& operator=(const CActivityGraph&) = delete;
    ~CActivityGraph();

    // Takes ownership; the object is found by its id from then on.
    void Adopt(CActivityObject* pObject);
    // Deletes the object; a parameter takes its sub-activity and everything
    // in it along. Nothing else is changed (links stay as they are).
    void Delete(CActivityObject* pObject);
    // The object, the sub-activity of a parameter and everything under it.
    static void CollectTree(CActivityObject* pObject, std::vector<CActivityObject*>& out);
    CActivityObject* Find(const CString& strId) const;
    std::size_t GetCount() const { return m_objects.size(); }
    // Every object of the table, in the order of their ids' text.
    void GetAll(std::vector<CActivityObject*>& out) const;

    // The objects at the two ends of a link, a parameter end replaced by its
    // block call; false when the link or an end is missing.
    bool GetLinkEnds(const CString& strLinkId, CActivityObject*& pSource, CActivityObject*& pTarget) const;
    // The other end of the link seen from strId; "" when the link is missing.
    CString GetLinkPeer(const CString& strLinkId, const CString& strId) const;
    // Whether a link starts at the object.
    bool HasOutLink(const CString& strId) const;

    // Writes the code unit as a document of its own and prints it.
    bool SaveCodeUnit(CObjCodeUnit* pCodeUnit, CString& strXml, bool bPrettyPrint);

private:
    std::map<std::string, std::unique_ptr<CActivityObject>, std::less<>> m_objects;
};

} // namespace blockwright
