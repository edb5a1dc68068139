// Keeping the libraries' plain boxes while an operation that reports its
// own failure runs.
#include <mapwrightdoc/cgatheredboxes.h>

#include <utility>

namespace mapwright {

CGatheredBoxes::CGatheredBoxes() : m_pKept(std::make_shared<std::vector<MessageBoxRequest>>())
{
    // The previous handler is taken first and stays set while it is read:
    // the new one passes questions on to it.
    auto pPrevious = std::make_shared<MessageBoxHandler>();
    m_previous = AfxSetMessageBoxHandler([pKept = m_pKept, pPrevious](const MessageBoxRequest& request) {
        if ((request.type & MB_TYPEMASK) == MB_OK) {
            pKept->push_back(request);
            return IDOK;
        }
        return *pPrevious ? (*pPrevious)(request) : AfxDefaultMessageBoxHandler(request);
    });
    *pPrevious = m_previous;
    m_bGathering = true;
}

CGatheredBoxes::~CGatheredBoxes()
{
    End();
}

void CGatheredBoxes::End()
{
    if (!m_bGathering)
        return;
    m_bGathering = false;
    AfxSetMessageBoxHandler(std::move(m_previous));
}

CString CGatheredBoxes::GetFirst() const
{
    return m_pKept->empty() ? CString() : m_pKept->front().text;
}

void CGatheredBoxes::ShowKept()
{
    End();
    const std::vector<MessageBoxRequest> kept = std::move(*m_pKept);
    m_pKept->clear();
    for (const MessageBoxRequest& request : kept)
        MessageBoxA(request.owner, request.text, request.caption, request.type);
}

} // namespace mapwright
