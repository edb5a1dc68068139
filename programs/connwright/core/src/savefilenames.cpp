#include <connwrightcore/savefilenames.h>

#include <connwrightcore/connvocab.h>

namespace connwright {

namespace {

bool IsTaken(const std::vector<CString>& names, size_t nUpTo, const CString& strName)
{
    for (size_t i = 0; i < nUpTo; ++i)
        if (names[i] == strName)
            return true;
    return false;
}

// strPath with text inserted before the extension of its file name.
CString Inserted(const CString& strPath, const CString& strText)
{
    const int nSlash = strPath.ReverseFind('/');
    const int nDot = strPath.ReverseFind('.');
    if (nDot > nSlash + 1)
        return strPath.Left(nDot) + strText + strPath.Mid(nDot);
    return strPath + strText;
}

// Unique among the names before nUpTo: the name itself, or with a number.
CString Unique(const std::vector<CString>& names, size_t nUpTo, const CString& strName)
{
    CString strCandidate = strName;
    for (int n = 2; IsTaken(names, nUpTo, strCandidate); ++n) {
        CString strNumber;
        strNumber.Format("_%d", n);
        strCandidate = Inserted(strName, strNumber);
    }
    return strCandidate;
}

} // namespace

CString WithBrokerSuffix(const CString& strPath, int nBrokerType)
{
    return Inserted(strPath, CString("_") + BrokerName(nBrokerType));
}

std::vector<CString> ProposeSaveFileNames(const std::vector<SaveFileEntry>& entries, const CString& strFolder)
{
    std::vector<CString> names;
    for (size_t i = 0; i < entries.size(); ++i) {
        const SaveFileEntry& entry = entries[i];
        const CString strProposed =
            entry.m_strFilePath.IsEmpty() ? strFolder + "/" + entry.m_strName + ".cfg" : entry.m_strFilePath;
        size_t nEarlier = names.size();
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == strProposed)
                nEarlier = k;
        if (nEarlier == names.size()) {
            names.push_back(strProposed);
        } else if (!entry.m_strFilePath.IsEmpty()) {
            // This connector keeps its own file; the earlier one moves aside.
            names.push_back(strProposed);
            names[nEarlier] =
                Unique(names, names.size(), WithBrokerSuffix(strProposed, entries[nEarlier].m_nBrokerType));
        } else {
            names.push_back(Unique(names, names.size(), WithBrokerSuffix(strProposed, entry.m_nBrokerType)));
        }
    }
    return names;
}

} // namespace connwright
