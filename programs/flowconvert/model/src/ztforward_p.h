// The IZTComponent operations of the symbol and link bases, forwarded to
// their embedded component data.
#pragma once

// Expands to the out-of-class definitions of the component operations for the class given as
// Class, so that the symbol and link bases need not repeat them. The class must declare each of
// these methods and have an m_component member that offers the same operations. Arguments,
// reference outputs and results pass through unchanged, and search state, texts and the document
// are reached through m_component. GetUID is the exception: it takes the class's own GetID and
// casts it to long. Each line but the last must end in a backslash, or the macro stops there.
#define FLOWCONVERT_IZTCOMPONENT_FORWARD(Class)                                                                        \
    int Class::GetKind()                                                                                               \
    {                                                                                                                  \
        return m_component.GetKind();                                                                                  \
    }                                                                                                                  \
    CString Class::GetTypeName()                                                                                       \
    {                                                                                                                  \
        return m_component.GetTypeName();                                                                              \
    }                                                                                                                  \
    long Class::GetUID()                                                                                               \
    {                                                                                                                  \
        return static_cast<long>(GetID());                                                                             \
    }                                                                                                                  \
    CString Class::GetName()                                                                                           \
    {                                                                                                                  \
        return m_component.GetName();                                                                                  \
    }                                                                                                                  \
    CString Class::GetLabel()                                                                                          \
    {                                                                                                                  \
        return m_component.GetLabel();                                                                                 \
    }                                                                                                                  \
    CString Class::GetDescription()                                                                                    \
    {                                                                                                                  \
        return m_component.GetDescription();                                                                           \
    }                                                                                                                  \
    void Class::CreateLabel(bool bShowType, bool bShowID, bool bShowLabel)                                             \
    {                                                                                                                  \
        m_component.CreateLabel(bShowType, bShowID, bShowLabel);                                                       \
    }                                                                                                                  \
    void Class::SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowID, bool bShowLabel)                  \
    {                                                                                                                  \
        m_component.SetLabelText(pLabel, bShowType, bShowID, bShowLabel);                                              \
    }                                                                                                                  \
    void Class::SetLabel(const CString& strLabel)                                                                      \
    {                                                                                                                  \
        m_component.SetLabel(strLabel);                                                                                \
    }                                                                                                                  \
    void Class::SetDescription(const CString& strDescription)                                                          \
    {                                                                                                                  \
        m_component.SetDescription(strDescription);                                                                    \
    }                                                                                                                  \
    bool Class::HasHit()                                                                                               \
    {                                                                                                                  \
        return m_component.HasHit();                                                                                   \
    }                                                                                                                  \
    void Class::ClearHit()                                                                                             \
    {                                                                                                                  \
        m_component.ClearHit();                                                                                        \
    }                                                                                                                  \
    void Class::GetSearchState(int& nField, int& nHitStart, int& nHitEnd)                                              \
    {                                                                                                                  \
        m_component.GetSearchState(nField, nHitStart, nHitEnd);                                                        \
    }                                                                                                                  \
    void Class::DumpText(CString& strText)                                                                             \
    {                                                                                                                  \
        m_component.DumpText(strText);                                                                                 \
    }                                                                                                                  \
    void Class::ResetSearch()                                                                                          \
    {                                                                                                                  \
        m_component.ResetSearch();                                                                                     \
    }                                                                                                                  \
    bool Class::IsSearchDone()                                                                                         \
    {                                                                                                                  \
        return m_component.IsSearchDone();                                                                             \
    }                                                                                                                  \
    bool Class::FindInText(CString& strField, FindReplaceParams& params, int nNextField, bool bApply)                  \
    {                                                                                                                  \
        return m_component.FindInText(strField, params, nNextField, bApply);                                           \
    }                                                                                                                  \
    bool Class::FindNext(FindReplaceParams& params, int nFieldAfterDescription)                                        \
    {                                                                                                                  \
        return m_component.FindNext(params, nFieldAfterDescription);                                                   \
    }                                                                                                                  \
    void Class::AdvanceSearchPos(int nDelta)                                                                           \
    {                                                                                                                  \
        m_component.AdvanceSearchPos(nDelta);                                                                          \
    }                                                                                                                  \
    void Class::SetSearchDone()                                                                                        \
    {                                                                                                                  \
        m_component.SetSearchDone();                                                                                   \
    }                                                                                                                  \
    IScnDocument* Class::GetDocument()                                                                                 \
    {                                                                                                                  \
        return m_component.GetDocument();                                                                              \
    }                                                                                                                  \
    void Class::SetDocument(IScnDocument* pDocument)                                                                   \
    {                                                                                                                  \
        m_component.SetDocument(pDocument);                                                                            \
    }                                                                                                                  \
    int Class::GetSearchField()                                                                                        \
    {                                                                                                                  \
        return m_component.GetSearchField();                                                                           \
    }
