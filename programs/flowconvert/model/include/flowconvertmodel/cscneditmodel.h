// CScnEditModel: the model of one diagram of a collaboration scenario on the
// diagram kit's model: the diagram-wide display settings, the reader of the
// old diagram text that Sketchmill writes (building components from its
// records), the archive the server keeps, the insertion rules, the display
// settings every symbol and link gets, identifiers drawn from the server
// diagram, and the operations on the whole diagram (mirroring into the
// server diagram, sub-diagrams, loose links, repeated identifiers, pages).
#pragma once

#include <flowconvertmodel/flowconvertmodel_export.h>

#include <afx/cstring.h>
#include <diagramkit/odmodel.h>

#include <iosfwd>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class CArchive;

namespace flowconvert {

class CZTLink;
class CZTSymbol;
class IScnDocument;
class IScnServerDiagram;

class FLOWCONVERTMODEL_EXPORT CScnEditModel : public CODModel {
    DECLARE_SERIAL(CScnEditModel)
public:
    static constexpr UINT kSchema = 3;
    // The grid spacing a value out of every sensible range becomes (inches).
    static constexpr float kDefaultGridSpacing = 0.24f;

    CScnEditModel();
    ~CScnEditModel() override;

    void SetDocument(IScnDocument* pDocument) { m_pDocument = pDocument; }
    IScnDocument* GetDocument() const { return m_pDocument; }
    IScnServerDiagram* GetServerDiagram() const;
    // The document new identifiers are drawn from while the model has no
    // document of its own (a diagram edited in its window mirrors itself
    // only when it is saved, yet its new nodes take the scenario's next
    // identifiers all the same).
    void SetIDDocument(IScnDocument* pDocument) { m_pIDDocument = pDocument; }

    // Below 0.0001 or above 100: 0.24; else held between 0.0625 and 6.
    static float ClampFactor(float f);

    // The old diagram text (one diagram a stream). Every problem is reported
    // by a message and reading goes on.
    void ReadText(std::istream& in);
    // Stores one key line's key and value, then builds the record of the
    // class name when it is not empty.
    void ProcessRecord(const CString& strClass, const CString& strKey, CString& strValue);
    // One setting line (the text after "$").
    void ApplySetting(const CString& strSetting);
    // The points of a Vertices value: at most its count, only those written.
    static std::vector<CPoint> ParseVertices(const CString& strVertices);

    // The archive form: the kit model, then the schema word, the six
    // switches, the grid colour and the two spacings.
    void Serialize(CArchive& ar) override;
    // The same as bytes; Load is false (model empty) for what it cannot read.
    std::vector<BYTE> StoreBytes();
    bool LoadBytes(const BYTE* pData, size_t nSize);

    // A set with a start node is refused (message 33571) when the model
    // has one; members get their display settings, sub-diagram and
    // iterator nodes their server sub-diagram.
    BOOL InsertComponents(const CODComponentSet& set) override;
    BOOL InsertComponent(CODComponent* pComp, int nIndex = -1) override;
    // Every symbol and link reached (into groups): its label for the three
    // switches and the model's document. Null and null: the whole model.
    void ApplyDisplaySettings(CODComponent* pContainer, CODComponent* pComp);

    // Identifiers: with a server diagram (the document's, else the
    // identifier document's), drawn from its counter, skipping those the
    // model or another diagram of the scenario uses; without one, or when
    // the counter gives none, the lowest free one above every diagram
    // identifier of the model (never one of the parts' range).
    DWORD GenerateID() override;
    // A new identifier for a component already in the model.
    void ReassignID(CODComponent* pComp);
    // An identifier for a part of a component (a label made anew), from a
    // range of its own, so that parts never use up the scenario's.
    DWORD NextPartID() { return m_nextPartID++; }

    // Whole-diagram operations.
    // Clears the server diagram and mirrors nodes, then links; false (after
    // message 33575) when the clearing failed, and nothing is mirrored.
    // A node or link whose identifier another diagram of the scenario holds
    // on the server is given a new one first (a node owning a sub-diagram
    // keeps its own, which names the sub-diagram).
    bool ExportToServerDiagram();
    void ExportComponents(CODComponent* pContainer, bool bNodes);
    bool AddSubdiagram(CZTSymbol* pNode, bool bTellTree);
    bool RemoveSubdiagram(CZTSymbol* pNode);
    void CreateSubdiagrams(CODComponent* pContainer);
    // The id of the first link without both ends, 0 when none.
    long FindUnconnectedLink(CODComponent* pContainer);
    // Enters every symbol's and link's id into the table (id to class
    // names); a repeat is reported (33580) with the names that share it.
    void CheckDuplicateIDs(std::map<CString, CString>& table, CODComponent* pContainer);
    // The printable part of a page in inches.
    void GetPrintableArea(float& fWidth, float& fHeight) const;
    // A new diagram is one printable page.
    void SetDiagramPages(bool bOnePage);

    // The text dump of every symbol and link, in the model's order.
    CString DumpText();
    // A line "%2d: %10d  %s" (the line from 1, the identifier, the class)
    // for each component the identifier table holds, by identifier: every
    // one (bAll), else only the symbols, links and texts other than labels.
    CString ComponentList(bool bAll) const;

    // The settings.
    bool m_bShowTypeName = false;
    bool m_bShowID = false;
    bool m_bShowLabel = true;
    bool m_bShowPageBounds = true;
    bool m_bGridVisible = false;
    bool m_bSnapToGrid = false;
    float m_fGridSpacingX;
    float m_fGridSpacingY;
    COLORREF m_crGridColor = 0;

    // The old text's table of symbols by their full InstID.
    CZTSymbol* FindInstID(long nInstID) const;

private:
    // Builds one record of the old text from the key table.
    void BuildRecord(const CString& strClass);
    CString Key(const char* pszKey) const;
    bool HasKey(const char* pszKey) const;
    CZTSymbol* CreateSymbol(CZTSymbol* pSymbol, const CString& strLabel, const CString& strDesc,
                            const CString& strInstID, const CString& strRect);
    CZTLink* CreateLink(CZTLink* pLink, const CString& strLabel, const CString& strDesc, const CString& strInstID,
                        const CString& strConnection, const CString& strVertices);
    void CreateText(const CString& strText, const CString& strRect);
    // Gives the parts of a component (ports, drawing, labels) ids of their
    // own range, so that only symbols, links and texts take diagram ids.
    void GivePartIDs(CODComponent* pComp);
    bool ContainsStart(const CODComponentSet& set) const;
    void CheckPageSetup(UINT nMessage);

    // The lowest free identifier above every one the model's diagram
    // components use (the parts' range left out).
    DWORD NextLocalID();

    IScnDocument* m_pDocument = nullptr;
    IScnDocument* m_pIDDocument = nullptr;
    std::unordered_map<long, CZTSymbol*> m_instIDs;
    std::unordered_map<std::string, CString> m_keys;
    static constexpr DWORD kFirstPartID = 0x40000000;
    DWORD m_nextPartID = kFirstPartID;
};

} // namespace flowconvert
