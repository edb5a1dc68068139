// The helpers the property grids' sources share.
#include "propgrid_p.h"

#include <QApplication>
#include <QKeyEvent>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace connwright {
namespace propgrid {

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
