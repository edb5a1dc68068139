// The modeless template wizard with the pages it owns.
#include <connwrightwizard/newtemplatewizard.h>

#include <connwrightwizard/cappptemplatedependencepage.h>
#include <connwrightwizard/cappptemplatepage.h>

namespace connwright {
namespace {

// The pages are members, so they live exactly as long as the wizard that holds pointers to them.
class COwningTemplateWizard : public CAppTemplateWizard {
public:
    explicit COwningTemplateWizard(CWnd* pParent) : CAppTemplateWizard(pParent)
    {
        // Pages appear in the order they are added, so the name page comes first.
        AddPage(&m_namePage);
        AddPage(&m_propertyPage);
        AddPage(&m_dependencePage);
        SetWizardMode();
    }

private:
    CAppTemplateNamePage m_namePage;
    CAppTemplatePage m_propertyPage;
    CAppTemplateDependencePage m_dependencePage;
};

} // namespace

CAppTemplateWizard* CreateAppTemplateWizard(CWnd* pParent)
{
    auto* pWizard = new COwningTemplateWizard(pParent);
    // The caller gets a pointer once the window exists; a failed Create frees the wizard with its
    // pages.
    if (!pWizard->Create(pParent)) {
        delete pWizard;
        return nullptr;
    }
    return pWizard;
}

} // namespace connwright
