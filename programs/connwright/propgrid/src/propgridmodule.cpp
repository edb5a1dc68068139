// Load-time frame of the property grids: their resource library and the
// helpers their sources share.
#include "propgrid_p.h"

#include <utils/resourcedll.h>

#include <afx/afxres.h>

#include <QApplication>
#include <QKeyEvent>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace connwright {
namespace propgrid {
namespace {

HINSTANCE g_hPropGridResources = nullptr;

class CPropGridModule {
public:
    CPropGridModule()
    {
        // Looked up through its own handle; the program's stays current.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("ConnwrightPropGridRes.dll"))
            g_hPropGridResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CPropGridModule g_propGridModule;

} // namespace

CPropGridResources::CPropGridResources() : m_hPrevious(AfxGetResourceHandle())
{
    if (g_hPropGridResources != nullptr)
        AfxSetResourceHandle(g_hPropGridResources);
}

CPropGridResources::~CPropGridResources()
{
    AfxSetResourceHandle(m_hPrevious);
}

CString String(UINT nId)
{
    CString strText;
    if (g_hPropGridResources == nullptr || !strText.LoadString(g_hPropGridResources, nId)) {
        if (!AfxLoadString(nId, strText))
            strText.Empty();
    }
    return strText;
}

CString Message(UINT nId, std::initializer_list<CString> args)
{
    const CString strFormat = String(nId);
    CString strResult;
    auto next = args.begin();
    for (int i = 0; i < strFormat.GetLength(); ++i) {
        const char ch = strFormat[i];
        if (ch == '%' && i + 1 < strFormat.GetLength()) {
            const char kind = strFormat[i + 1];
            if (kind == 's' || kind == 'd') {
                if (next != args.end())
                    strResult += *next++;
                ++i;
                continue;
            }
            if (kind == '%') {
                strResult += '%';
                ++i;
                continue;
            }
        }
        strResult += ch;
    }
    return strResult;
}

bool ParseInt32(const CString& strText, int& nValue)
{
    CString strTrimmed = strText;
    strTrimmed.Trim();
    if (strTrimmed.IsEmpty())
        return false;
    const char* pszBegin = strTrimmed.GetString();
    if (!std::isdigit(static_cast<unsigned char>(pszBegin[0])) && pszBegin[0] != '-' && pszBegin[0] != '+')
        return false;
    char* pszEnd = nullptr;
    errno = 0;
    const long long nRead = std::strtoll(pszBegin, &pszEnd, 10);
    if (pszEnd == pszBegin || *pszEnd != '\0' || errno == ERANGE || nRead < INT_MIN || nRead > INT_MAX)
        return false;
    nValue = static_cast<int>(nRead);
    return true;
}

bool CGridKeyFilter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && m_handler) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bShift = (pKey->modifiers() & Qt::ShiftModifier) != 0;
        int nKey = 0;
        if (pKey->key() == Qt::Key_Tab || pKey->key() == Qt::Key_Backtab)
            nKey = kKeyTab;
        else if (pKey->key() == Qt::Key_Delete)
            nKey = kKeyDelete;
        if (nKey != 0 && m_handler(nKey, bShift || pKey->key() == Qt::Key_Backtab))
            return true;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void Beep(int /*nFrequency*/, int /*nMilliseconds*/)
{
    QApplication::beep();
}

} // namespace propgrid
} // namespace connwright
