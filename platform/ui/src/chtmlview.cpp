/*
 * Shows local HTML pages in a text browser that fills the view and turns each address into
 * notifications a derived class can override. Calls to Navigate2 and clicked links take the same
 * path: LocalUrl makes a file address, OnBeforeNavigate2 may cancel, the file is checked, then the
 * browser loads it and the two completion hooks run. The browser's current source is the shared
 * state: relative addresses resolve against it and the location getters read it. Until OnCreate
 * has made the browser, navigation does nothing and the getters return empty strings.
 */
#include <afx/chtmlview.h>

#include "qtconv_p.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

IMPLEMENT_DYNCREATE(CHtmlView, CFormView)

BEGIN_MESSAGE_MAP(CHtmlView, CFormView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// A file address of an address text or a local path; invalid for any other scheme.
QUrl LocalUrl(const QString& address, const QUrl& base)
{
    if (address.isEmpty())
        return QUrl();
    // Taken as a path and not parsed, so a '#' or '%' in a file name stays part of the name.
    if (address.startsWith(u'/'))
        return QUrl::fromLocalFile(address);
    QUrl url(address);
    if (url.isRelative() && base.isLocalFile())
        url = base.resolved(url);
    return url.isLocalFile() ? url : QUrl();
}

// A text browser that follows no link by itself and loads resources of a
// page only from files.
class HtmlBrowser : public QTextBrowser {
public:
    explicit HtmlBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        // Clicks then only emit anchorClicked, which lets OnCreate route them through Navigate2
        // and its hooks.
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile())
            return QVariant();
        return QTextBrowser::loadResource(type, url);
    }
};

} // namespace

CHtmlView::CHtmlView() : CFormView(0) {}

BOOL CHtmlView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, void* pContext)
{
    return CScrollView::Create(lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

int CHtmlView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFormView::OnCreate(lpcs) == -1)
        return -1;
    QWidget* host = GetWidget();
    m_pBrowser = new HtmlBrowser(host);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
    // The browser is the context object, so the connection ends with it.
    QObject::connect(m_pBrowser, &QTextBrowser::anchorClicked, m_pBrowser, [this](const QUrl& link) {
        const QUrl url = link.isRelative() ? m_pBrowser->source().resolved(link) : link;
        const QByteArray address = url.toString().toUtf8();
        Navigate2(address.constData());
    });
    return 0;
}

// Nothing to paint here: the browser covers the whole view.
void CHtmlView::OnDraw(CDC*) {}

void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders, LPVOID,
                          DWORD)
{
    if (!m_pBrowser)
        return;
    const QUrl url = LocalUrl(afxui::QText(lpszURL), m_pBrowser->source());
    BOOL cancel = FALSE;
    if (!url.isValid()) {
        // Reports the caller's own text, since there is no valid address to give.
        // OnBeforeNavigate2 has not been called at this point.
        OnNavigateError(lpszURL, lpszTargetFrameName, static_cast<DWORD>(INET_E_INVALID_URL), &cancel);
        return;
    }
    const QByteArray address = url.toString().toUtf8();
    OnBeforeNavigate2(address.constData(), dwFlags, lpszTargetFrameName, lpszHeaders, &cancel);
    if (cancel)
        return;
    if (!QFileInfo(url.toLocalFile()).isFile()) {
        OnNavigateError(address.constData(), lpszTargetFrameName, static_cast<DWORD>(INET_E_RESOURCE_NOT_FOUND),
                        &cancel);
        return;
    }
    m_pBrowser->setSource(url);
    OnNavigateComplete2(address.constData());
    OnDocumentComplete(address.constData());
}

// Works on the browser directly, as do GoBack and GoForward, so no navigation hook is called.
void CHtmlView::Refresh()
{
    if (m_pBrowser)
        m_pBrowser->reload();
}

void CHtmlView::GoBack()
{
    if (m_pBrowser)
        m_pBrowser->backward();
}

void CHtmlView::GoForward()
{
    if (m_pBrowser)
        m_pBrowser->forward();
}

CString CHtmlView::GetLocationURL() const
{
    return m_pBrowser ? afxui::CText(m_pBrowser->source().toString()) : CString();
}

CString CHtmlView::GetLocationName() const
{
    if (!m_pBrowser)
        return CString();
    const QString title = m_pBrowser->documentTitle();
    // A page without a title is named by its file, such as "a.html".
    return afxui::CText(title.isEmpty() ? m_pBrowser->source().fileName() : title);
}

// Leaves the cancel flag FALSE, so navigation goes on unless an override sets it.
void CHtmlView::OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, LPCTSTR, BOOL*) {}

void CHtmlView::OnNavigateComplete2(LPCTSTR) {}

void CHtmlView::OnDocumentComplete(LPCTSTR) {}

void CHtmlView::OnNavigateError(LPCTSTR, LPCTSTR, DWORD, BOOL*) {}
