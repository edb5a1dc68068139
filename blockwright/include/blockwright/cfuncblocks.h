// The function block library: the definitions of every block an editing
// session offers (CFuncBlock with its CFuncParam parameters), loaded from
// the block template file whose location the console reports, with each
// block's image from the console's plug-in folder.
#pragma once

#include <blockwright/blockwright_export.h>
#include <blockwright/objecttypes.h>

#include <afx/carray.h>
#include <afx/cmapstringtoob.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cobject.h>
#include <afx/cstring.h>

#include <xercesc/util/XercesDefs.hpp>

#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace blockwright {

// One parameter definition of a block.
class BLOCKWRIGHT_EXPORT CFuncParam : public CObject {
public:
    CFuncParam(const CString& strName, const CString& strTypes, const CEnumValue& role, int nMinOccurs, int nMaxOccurs,
               const CString& strDescription, bool bSubGraph, const CEnumValue& visibility);
    ~CFuncParam() override;

    const CString& GetName() const { return m_strName; }
    const CString& GetTypes() const { return m_strTypes; }
    const CEnumValue& GetRole() const { return m_role; }
    int GetMinOccurs() const { return m_nMinOccurs; }
    int GetMaxOccurs() const { return m_nMaxOccurs; }
    const CString& GetDescription() const { return m_strDescription; }
    bool IsSubGraph() const { return m_bSubGraph; }
    const CEnumValue& GetVisibility() const { return m_visibility; }
    // ".*" accepts every type; otherwise the name must equal one "|"-separated
    // alternative exactly.
    bool IsTypeAllowed(const CString& strType) const;
    virtual void DebugTrace() const;

private:
    CString m_strName;
    CString m_strTypes;
    CEnumValue m_role;
    int m_nMinOccurs;
    int m_nMaxOccurs;
    CString m_strDescription;
    bool m_bSubGraph;
    CEnumValue m_visibility;
};

// An ordered array of parameter definitions (not owning).
class BLOCKWRIGHT_EXPORT CFuncParams : public CArray<CFuncParam*, CFuncParam*> {
public:
    virtual void DebugTrace() const;
};

// One block definition; owns its parameters.
class BLOCKWRIGHT_EXPORT CFuncBlock : public CObject {
public:
    CFuncBlock(const CString& strName, const CString& strDescription, const CString& strImagePath, bool bError);
    ~CFuncBlock() override;

    const CString& GetName() const { return m_strName; }
    bool IsError() const { return m_bError; }
    const CString& GetImagePath() const { return m_strImagePath; }
    // The translated path name (the path name when there is no translation).
    CString GetTranslatedName() const;
    // The last component of the translated path name, cached on first use.
    const CString& GetDisplayName();
    // The translated description, else the template file's.
    CString GetDescription() const;
    const CString& GetOwnDescription() const { return m_strDescription; }

    // Takes ownership; inputs and outputs go to their arrays and the by-name
    // map (a later name replaces an earlier one in the map only).
    void AddParam(CFuncParam* pParam);
    CFuncParam* FindParam(const CString& strName) const;
    void GetAllParams(CFuncParams& params) const;
    // The parameters shown as ports on the top level: no sub-graph
    // parameters, visibility top only or top and sub.
    void GetInputParams(CFuncParams& params) const;
    void GetOutputParams(CFuncParams& params) const;
    const CFuncParams& GetInputs() const { return m_inputs; }
    const CFuncParams& GetOutputs() const { return m_outputs; }

    // The block's image (its file, else the built-in one), loaded on first
    // use and kept; null when neither loads.
    const QImage* GetImage();
    const QImage* GetBitmap() { return GetImage(); }
    // The hit region: the image's bounds; empty without an image.
    QRect GetRegion();
    void WriteTranslation(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent) const;
    virtual void DebugTrace() const;

private:
    static void TopLevel(const CFuncParams& from, CFuncParams& to);

    CString m_strName;
    CString m_strDisplayName;
    CString m_strDescription;
    CString m_strImagePath;
    bool m_bError;
    std::unique_ptr<QImage> m_pImage;
    bool m_bImageTried = false;
    QRect m_region;
    CFuncParams m_inputs;
    CFuncParams m_outputs;
    std::vector<std::unique_ptr<CFuncParam>> m_owned;
    CMapStringToPtr m_byName;
};

class BLOCKWRIGHT_EXPORT CFuncBlocks : public CObject {
public:
    // The namespace of the block template file's vocabulary.
    static const char* const TEMPLATE_NAMESPACE;
    static const char* const TEMPLATE_FILE; // "client_template.xml"

    CFuncBlocks();
    ~CFuncBlocks() override;

    // Reads the block template file from the console's location and replaces
    // the blocks; false (blocks kept) when anything before the replacement fails.
    bool Load();
    CMapStringToOb* GetBlocks() { return &m_blocks; }
    // The images of the blocks that have one, 32 by 32, in the map's order.
    const std::vector<QImage>& GetImageList() const { return m_images; }
    // Writes a translation skeleton of the loaded blocks.
    void SaveTranslations(const CString& strPath);
    static void DeleteAll(CMapStringToOb& blocks);
    static CEnumValue ParseVisibility(const CString& strValue);
    static CEnumValue ParseRole(const CString& strValue);

private:
    void BuildImageList();

    CMapStringToOb m_blocks;
    std::vector<QImage> m_images;
    const QRect m_imageRect{0, 0, 32, 32};
};

} // namespace blockwright
