// The reader of the old diagram text and the building of components from
// its records.
#include <flowconvertmodel/cscneditmodel.h>

#include "flowconvertmodel_p.h"
#include "flowconvertmodelres.h"

#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>

#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <string>

namespace flowconvert {
namespace {

// Turns the lines of a diagram text into symbols, links and text boxes of the model. The first
// character of a trimmed line picks its role: # opens a class, * gives a key and its value, ~ adds
// a line to that value and $ changes a model setting. Values gather in m_keys, and once a record
// is complete BuildRecord makes the component from them. Symbols are entered in m_instIDs under
// their written id and links name their ends by such ids, so a symbol's record must stand before
// the records of its links.
constexpr const char* kWhite = " \t\r\n\v\f";

// Strips white space at both ends, which also takes off the CR that std::getline leaves from a CR
// LF. A line of white space alone gives an empty string, which ReadText skips.
CString Trimmed(const std::string& line)
{
    const size_t nFirst = line.find_first_not_of(kWhite);
    if (nFirst == std::string::npos)
        return CString();
    const size_t nLast = line.find_last_not_of(kWhite);
    return CString(line.substr(nFirst, nLast - nFirst + 1).c_str());
}

// Every line break of a text (LF, CR LF, or a CR LF that already was
// doubled to CR CR LF) made one CR LF.
CString NormaliseBreaks(const CString& strText)
{
    CString strOut;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const char ch = strText[i];
        if (ch == '\r') {
            // The whole run of CRs is looked at before anything is written. "a\r\r\nb" becomes
            // "a\r\nb": i is set to the LF and the loop's own step passes it. A run with no LF
            // behind it is no line break, and its CRs are copied one by one.
            int j = i;
            while (j < nLength && strText[j] == '\r')
                ++j;
            if (j < nLength && strText[j] == '\n') {
                strOut += "\r\n";
                i = j;
                continue;
            }
        } else if (ch == '\n') {
            strOut += "\r\n";
            continue;
        }
        strOut += ch;
    }
    return strOut;
}

// Reads "(10,20),(110,60)" as left 10, top 20, right 110, bottom 60. A text such as "(10,20)"
// fills only two numbers, so all four are set back to 0: the result is a whole rectangle or zeros,
// never a mixture.
void ReadRect(const CString& strRect, int& nLeft, int& nTop, int& nRight, int& nBottom)
{
    nLeft = nTop = nRight = nBottom = 0;
    if (std::sscanf(strRect.GetString(), "(%d,%d),(%d,%d)", &nLeft, &nTop, &nRight, &nBottom) != 4)
        nLeft = nTop = nRight = nBottom = 0;
}

// Gives the size of n without its sign, not the sign itself: -3 and 3 both give 3.
int Sign(int n)
{
    return n < 0 ? -n : n;
}

} // namespace

// A key is held back in strKey and strValue until the next #, the next * or the end of the text,
// because ~ lines may still add to it. bPending says that such a key is waiting. A class line with
// no key lines after it therefore builds nothing.
void CScnEditModel::ReadText(std::istream& in)
{
    // Each file is a diagram of its own: nothing of the last one is seen.
    m_instIDs.clear();
    // The keys are cleared per text, not per record: a key that a record leaves out still has the
    // value an earlier record gave it.
    m_keys.clear();
    CString strClass;
    CString strKey;
    CString strValue;
    bool bPending = false;
    std::string line;
    while (std::getline(in, line)) {
        const CString strLine = Trimmed(line);
        if (strLine.IsEmpty())
            continue;
        const char chFirst = strLine[0];
        const CString strRest = strLine.Mid(1);
        switch (chFirst) {
        // A new class line ends the record before it, so the waiting key is stored and the
        // component built while strClass still names the old class.
        case '#':
            if (bPending)
                ProcessRecord(strClass, strKey, strValue);
            strClass = strRest;
            bPending = false;
            break;
        // The empty class makes ProcessRecord store the previous key without building. Only the
        // first colon splits, so "*Type:Transition:a:b" gives key "Type" and value
        // "Transition:a:b". Without a colon the key is empty and nothing is stored for the line.
        case '*': {
            if (bPending)
                ProcessRecord(CString(), strKey, strValue);
            const int nColon = strRest.Find(':');
            strKey = nColon >= 0 ? strRest.Left(nColon) : CString();
            strValue = nColon >= 0 ? strRest.Mid(nColon + 1) : CString();
            bPending = true;
            break;
        }
        case '~': strValue += "\r\n" + strRest; break;
        case '$': ApplySetting(strRest); break;
        case '!': AfxMessageBoxF(MB_OK, LoadModelString(IDS_TEXT_ERROR_LINE).GetString(), strLine.GetString()); break;
        default: AfxMessageBoxF(MB_OK, LoadModelString(IDS_TEXT_UNKNOWN_LINE).GetString(), strLine.GetString()); break;
        }
    }
    // No class line follows the last record, so it is built here.
    if (bPending)
        ProcessRecord(strClass, strKey, strValue);
    // The font is set once all components exist, which gives symbols, links and texts the same
    // one.
    CODFont font;
    font.m_face = "System";
    font.m_pointSize = 8;
    for (int i = 0; i < GetComponentCount(); ++i)
        GetComponent(i)->SetFont(font);
}

// Stores the key before building, so that the last key of a record is in m_keys when BuildRecord
// reads it. An empty key stores nothing and an empty class builds nothing. The label's breaks are
// changed in the caller's strValue too.
void CScnEditModel::ProcessRecord(const CString& strClass, const CString& strKey, CString& strValue)
{
    if (!strKey.IsEmpty()) {
        if (strKey == "Label")
            strValue = NormaliseBreaks(strValue);
        m_keys[strKey.GetString()] = strValue;
    }
    if (!strClass.IsEmpty())
        BuildRecord(strClass);
}

CString CScnEditModel::Key(const char* pszKey) const
{
    auto it = m_keys.find(pszKey);
    return it != m_keys.end() ? it->second : CString();
}

// Tells a key with an empty value from one that was not given, which Key answers alike with an
// empty string.
bool CScnEditModel::HasKey(const char* pszKey) const
{
    return m_keys.count(pszKey) != 0;
}

// Maps the class name of the text to a component kind. CreateSymbol and CreateLink return the very
// object passed in or null, which is why the static_casts hold and why the fields are filled only
// after the null check. The copy helper leaves a field at its own default when the key is absent.
void CScnEditModel::BuildRecord(const CString& strClass)
{
    const CString strLabel = Key("Label");
    const CString strDesc = Key("Desc");
    const CString strInstID = Key("InstID");
    const CString strRect = Key("Rect");
    auto copy = [this](const char* pszKey, CString& strField) {
        if (HasKey(pszKey))
            strField = Key(pszKey);
    };
    if (strClass == "CStartSymbol") {
        CreateSymbol(new CZTSymStart, strLabel, strDesc, strInstID, strRect);
    } else if (strClass == "CEndSuccessSymbol") {
        CreateSymbol(new CZTSymEndSuccess, strLabel, strDesc, strInstID, strRect);
    } else if (strClass == "CEndFailureSymbol") {
        CreateSymbol(new CZTSymEndFailure, strLabel, strDesc, strInstID, strRect);
    } else if (strClass == "CActivitySymbol") {
        if (auto* pAction =
                static_cast<CZTSymAction*>(CreateSymbol(new CZTSymAction, strLabel, strDesc, strInstID, strRect)))
            copy("CodeFragment", pAction->m_strCode);
    } else if (strClass == "CIPortSymbol") {
        if (auto* pCall = static_cast<CZTSymServiceCall*>(
                CreateSymbol(new CZTSymServiceCall, strLabel, strDesc, strInstID, strRect))) {
            copy("RegBusObj", pCall->m_strRegBusObj);
            copy("RegBusObjVerb", pCall->m_strRegVerb);
            copy("RegBusObjRef", pCall->m_strRegRef);
            copy("CmpBusObj", pCall->m_strCmpBusObj);
            copy("CmpBusObjVerb", pCall->m_strCmpVerb);
            copy("CmpBusObjRef", pCall->m_strCmpRef);
        }
    } else if (strClass == "CNestedActivitySymbol") {
        CreateSymbol(new CZTSymSubdiagram, strLabel, strDesc, strInstID, strRect);
    } else if (strClass == "CIteratorSymbol") {
        if (auto* pIterator =
                static_cast<CZTSymIterator*>(CreateSymbol(new CZTSymIterator, strLabel, strDesc, strInstID, strRect))) {
            pIterator->m_nType = Key("Type") == "Attribute" ? CZTSymIterator::kAttribute : CZTSymIterator::kObject;
            copy("BusObj", pIterator->m_strBusObj);
            copy("Variable", pIterator->m_strVariable);
        }
    } else if (strClass == "CCtrlFloLink") {
        if (auto* pLink = static_cast<CZTLinkTransition*>(
                CreateLink(new CZTLinkTransition, strLabel, strDesc, strInstID, Key("Connection"), Key("Vertices")))) {
            const CString strType = Key("Type");
            // "Transition:x>0" gives a transition with condition "x>0", and "Exception:Err" an
            // exception with condition "Err". With no colon the link is an exception and the whole
            // value is its condition.
            const int nColon = strType.Find(':');
            pLink->m_bTransition = nColon >= 0 && strType.Left(nColon) == "Transition";
            pLink->m_strCondition = nColon >= 0 ? strType.Mid(nColon + 1) : strType;
        }
    } else if (strClass == "CPubEvtLink") {
        CreateLink(new CZTLinkService, strLabel, strDesc, strInstID, Key("Connection"), Key("Vertices"));
    } else if (strClass == "CColTextComp") {
        CreateText(strDesc, strRect);
    } else {
        AfxMessageBoxF(MB_OK, LoadModelString(IDS_TEXT_UNKNOWN_CLASS).GetString(), strClass.GetString());
    }
}

// Takes over pSymbol: on failure it is deleted and null returned, on success the model holds it
// and the pointer is only lent to the caller. The shape must exist before its rectangle can be
// measured and moved.
CZTSymbol* CScnEditModel::CreateSymbol(CZTSymbol* pSymbol, const CString& strLabel, const CString& strDesc,
                                       const CString& strInstID, const CString& strRect)
{
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    ReadRect(strRect, nLeft, nTop, nRight, nBottom);
    if (!pSymbol->CreateShape() || !pSymbol->InitSymbol()) {
        delete pSymbol;
        return nullptr;
    }
    // The symbol keeps its class's size: only its top-left corner is taken.
    const CRect shape = GetSymbolRect(pSymbol);
    // With the shape's corner at (10,5) and a written corner of (100,50) the symbol moves by
    // (90,45).
    pSymbol->Translate(nLeft - shape.left, nTop - shape.top);
    pSymbol->SetLabel(strLabel);
    pSymbol->SetDescription(strDesc);
    const long nInstID = std::atol(strInstID.GetString());
    pSymbol->SetID(static_cast<DWORD>(nInstID));
    if (!InsertComponents(CODComponentSet{pSymbol})) {
        // A refused symbol (a second start) is no end for any link.
        delete pSymbol;
        return nullptr;
    }
    // Entered only after the insertion succeeded, so the table holds no deleted symbol. A repeated
    // id makes the later symbol the one found.
    m_instIDs[nInstID] = pSymbol;
    return pSymbol;
}

// Takes over pLink as CreateSymbol does its symbol. Both ends must name a known symbol and a port
// index within its port count; otherwise the user is told, the link is deleted and reading goes
// on.
CZTLink* CScnEditModel::CreateLink(CZTLink* pLink, const CString& strLabel, const CString& strDesc,
                                   const CString& strInstID, const CString& strConnection, const CString& strVertices)
{
    long nFrom = 0, nFromPort = 0, nTo = 0, nToPort = 0;
    // "(3,0)->(7,1)" runs from port 0 of symbol 3 to port 1 of symbol 7. A text that gives fewer
    // than four numbers counts as all zeros.
    if (std::sscanf(strConnection.GetString(), "(%ld,%ld)->(%ld,%ld)", &nFrom, &nFromPort, &nTo, &nToPort) != 4)
        nFrom = nFromPort = nTo = nToPort = 0;
    CZTSymbol* pSource = FindInstID(nFrom);
    CZTSymbol* pTarget = FindInstID(nTo);
    CODPortComponent* pSourcePort = pSource != nullptr && nFromPort >= 0 && nFromPort < pSource->GetPortCount()
                                        ? pSource->GetPort(nFromPort)
                                        : nullptr;
    CODPortComponent* pTargetPort =
        pTarget != nullptr && nToPort >= 0 && nToPort < pTarget->GetPortCount() ? pTarget->GetPort(nToPort) : nullptr;
    const long nInstID = std::atol(strInstID.GetString());
    if (pSourcePort == nullptr || pTargetPort == nullptr) {
        AfxMessageBoxF(MB_OK, LoadModelString(IDS_TEXT_LINK_END_UNKNOWN).GetString(), nInstID, nFrom, nFromPort, nTo,
                       nToPort);
        delete pLink;
        return nullptr;
    }
    const CPoint start = pSourcePort->GetCenter();
    const CPoint end = pTargetPort->GetCenter();
    pLink->CreateLine(false, start, end);
    pLink->InitLink();
    pLink->SetLabel(strLabel);
    pLink->SetDescription(strDesc);
    pLink->SetID(static_cast<DWORD>(nInstID));

    // The inner points as written; the ends stay at the ports. The first
    // and last bends are squared up when they are off by at most 3 units.
    const std::vector<CPoint> read = ParseVertices(strVertices);
    std::vector<CPoint> points{start};
    // Writing the test as i + 1 < size keeps it right for an empty list, where size - 1 would wrap
    // round. With two or more points read, points has the same indexes as read, which the squaring
    // below relies on.
    for (size_t i = 1; i + 1 < read.size(); ++i)
        points.push_back(read[i]);
    points.push_back(end);
    const size_t n = read.size();
    if (n > 2) {
        auto square = [&](CPoint from, CPoint bend, size_t nIndex) {
            const int dx = from.x - bend.x;
            const int dy = from.y - bend.y;
            // With start (10,10) and first bend (12,40), dx is -2 and dy is -30: the leg is mostly
            // upright and off by 2, so the bend's x becomes 10. A mostly level leg has its y moved
            // instead. Equal distances change nothing.
            if (Sign(dy) > Sign(dx) && Sign(dx) <= 3)
                points[nIndex].x += dx;
            else if (Sign(dy) < Sign(dx) && Sign(dy) <= 3)
                points[nIndex].y += dy;
        };
        square(start, read[1], 1);
        square(end, read[n - 2], n - 2);
    }
    pLink->SetVertices(points);
    // The tail goes first: CZTLink::AcceptConnection can judge the head end against the source
    // symbol only when there is one.
    CODPortComponent::Connect(pLink->GetEnd(CODLinkComponent::tail), pSourcePort);
    CODPortComponent::Connect(pLink->GetEnd(CODLinkComponent::head), pTargetPort);
    pLink->SetOrthogonal(TRUE);
    if (!InsertComponent(pLink)) {
        delete pLink;
        return nullptr;
    }
    return pLink;
}

// Grows the box from its top-left corner: (10,10)-(110,60) becomes (10,10)-(140,70). Autosizing is
// switched off before the new rectangle is set, so that the text does not decide the size.
void CScnEditModel::CreateText(const CString& strText, const CString& strRect)
{
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    ReadRect(strRect, nLeft, nTop, nRight, nBottom);
    auto* pText = new CODTextComponent(CString(), CRect(nLeft, nTop, nRight, nBottom));
    if (!InsertComponents(CODComponentSet{pText})) {
        delete pText;
        return;
    }
    CString strShown = NormaliseBreaks(strText);
    strShown.Replace("\r\n", " \r\n");
    pText->SetText(strShown);
    // The old texts ran in a wider font: the box grows by 30 % and 20 %.
    nRight += static_cast<int>(0.3 * (nRight - nLeft));
    nBottom += static_cast<int>(0.2 * (nBottom - nTop));
    pText->SetValue(OD_PROP_AUTOSIZE, 0);
    pText->SetRect(CRect(nLeft, nTop, nRight, nBottom));
}

// Splits at the first colon. Only the value "1" switches a setting on; any other value, or none,
// switches it off. Unknown names are passed over. A GridXY of "(25,50)" hands 0.25 and 0.5 to
// ClampFactor.
void CScnEditModel::ApplySetting(const CString& strSetting)
{
    const int nColon = strSetting.Find(':');
    const CString strKey = nColon >= 0 ? strSetting.Left(nColon) : strSetting;
    const CString strValue = nColon >= 0 ? strSetting.Mid(nColon + 1) : CString();
    const bool bOn = strValue == "1";
    if (strKey == "GridVisible") {
        m_bGridVisible = bOn;
    } else if (strKey == "SnapToGrid") {
        m_bSnapToGrid = bOn;
    } else if (strKey == "ShowPageBounds") {
        m_bShowPageBounds = bOn;
    } else if (strKey == "ReadOnly") {
        SetReadOnly(bOn ? TRUE : FALSE);
    } else if (strKey == "GridXY") {
        // Hundredths of an inch; a value that does not read as two numbers
        // leaves the spacings as they are.
        float fX = 0;
        float fY = 0;
        if (std::sscanf(strValue.GetString(), "(%f,%f)", &fX, &fY) == 2) {
            m_fGridSpacingX = ClampFactor(fX * 0.01f);
            m_fGridSpacingY = ClampFactor(fY * 0.01f);
        }
    }
}

// Reads "3:(10,10)-(10,40)-(50,40)" as three points. The leading count is an upper limit: the list
// ends earlier when the text runs out or a point cannot be read, and the points read so far are
// kept. Without a colon the list is empty.
std::vector<CPoint> CScnEditModel::ParseVertices(const CString& strVertices)
{
    std::vector<CPoint> points;
    const int nColon = strVertices.Find(':');
    if (nColon < 0)
        return points;
    const int nCount = std::atoi(strVertices.Left(nColon).GetString());
    // "-" separates the points, so no coordinate is negative here.
    int nStart = nColon + 1;
    while (static_cast<int>(points.size()) < nCount) {
        const CString strPoint = strVertices.Tokenize("-", nStart);
        // Tokenize makes the position negative when no piece is left.
        if (nStart < 0)
            break;
        int x = 0;
        int y = 0;
        if (std::sscanf(strPoint.GetString(), "(%d,%d)", &x, &y) != 2)
            break;
        points.emplace_back(x, y);
    }
    return points;
}

} // namespace flowconvert
