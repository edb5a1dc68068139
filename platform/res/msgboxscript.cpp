#include <afx/msgboxscript.h>

#include <deque>
#include <mutex>

struct CMessageBoxScript::State {
    std::mutex mutex;
    std::vector<MessageBoxRequest> boxes;
    std::deque<int> answers;
};

CMessageBoxScript::CMessageBoxScript() : m_state(std::make_shared<State>())
{
    m_previous = AfxSetMessageBoxHandler([state = m_state](const MessageBoxRequest& request) {
        std::lock_guard lock(state->mutex);
        state->boxes.push_back(request);
        if (state->answers.empty())
            return AfxGetDefaultMessageBoxAnswer(request.type);
        const int answer = state->answers.front();
        state->answers.pop_front();
        return answer;
    });
}

CMessageBoxScript::~CMessageBoxScript()
{
    AfxSetMessageBoxHandler(std::move(m_previous));
}

void CMessageBoxScript::Answer(int nResult)
{
    std::lock_guard lock(m_state->mutex);
    m_state->answers.push_back(nResult);
}

std::vector<MessageBoxRequest> CMessageBoxScript::GetBoxes() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->boxes;
}

int CMessageBoxScript::GetCount() const
{
    std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->boxes.size());
}

int CMessageBoxScript::GetPendingAnswers() const
{
    std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->answers.size());
}
