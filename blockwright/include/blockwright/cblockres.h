// Block name translations: what the user sees of a block (its path name,
// parameter labels, description) by its English path name. The table is a
// resource of Blockwright's resource library, read once per process.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cmap.h>
#include <afx/cmapstringtostring.h>
#include <afx/cstring.h>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CBlockTranslation {
public:
    explicit CBlockTranslation(int nParamBlockSize = 10);

    void SetName(const CString& strName, const CString& strTranslation);
    void SetParam(const CString& strParam, const CString& strTranslation);
    void SetDescription(const CString& strDescription) { m_strDescription = strDescription; }
    const CString& GetName() const { return m_strName; }
    // The parameter's translation, or empty when the entry has none.
    CString GetParam(const CString& strParam) const;
    const CString& GetDescription() const { return m_strDescription; }
    int GetParamCount() const { return static_cast<int>(m_params.GetCount()); }

private:
    CString m_strName;
    CMapStringToString m_params;
    CString m_strDescription;
};

class BLOCKWRIGHT_EXPORT CBlockRes {
public:
    // Resource id and type of the translation table.
    static constexpr unsigned RESOURCE_ID = 25259;

    CBlockRes();
    CBlockRes(const CBlockRes&) = delete;
    CBlockRes& operator=(const CBlockRes&) = delete;
    virtual ~CBlockRes();

    // The process's table, loaded from the resource on first use.
    static CBlockRes* GetInstance();

    CString GetBlockTranslation(const CString& strBlock) const;
    CString GetParamTranslation(const CString& strBlock, const CString& strParam) const;
    CString GetDescriptionTranslation(const CString& strBlock) const;
    CBlockTranslation* Find(const CString& strBlock) const;
    int GetCount() const { return static_cast<int>(m_table.GetCount()); }

    // Reads the table from the resource; empty when it is missing or unreadable.
    void Load();
    // Reads the table from the text of a translation document (a leading
    // UTF-8 byte order mark is skipped); entries add to and replace those held.
    void LoadText(const CString& strText);

private:
    void RemoveAll();

    CMap<CString, const char*, CBlockTranslation*, CBlockTranslation*> m_table;
};

} // namespace blockwright
