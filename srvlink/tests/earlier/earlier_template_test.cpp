// The earlier generation's collaboration templates against the simulated
// server: a template named alone is fetched from the repository on first
// use, and the business object references and the structure version are the
// server's answers (the current generation makes the reference's name
// itself); a template the repository does not have generates nothing.
#include "simharness.h"

#include <srvlink/crzserver.h>
#include <srvlink/crztemplate.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>

#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kTemplateUser = "operator";
constexpr const char* kTemplatePassword = "template-pw";

using simharness::control;

TEST(EarlierTemplate, ReferencesAndTheStructureVersionAreTheServersAnswers)
{
    CMessageBoxScript boxes;
    control()->reset();
    control()->setAccount(kTemplateUser, kTemplatePassword);
    const std::string name = simharness::servers().serverName();
    srvlink::CRZServer earlierServer(name.c_str());
    ASSERT_EQ(earlierServer.connect(kTemplateUser, kTemplatePassword), 1);
    srvlink2::CRZServer currentServer(name.c_str());
    ASSERT_EQ(currentServer.connect(kTemplateUser, kTemplatePassword), 1);
    IdlStubs::IReposSession_ptr session = earlierServer.GetISession();
    IdlStubs::IReposCollaborationTemplate_var stored = session->IcreateCollaborationTemplate("OrderSync");
    stored->IsetStructureVersion("3.0.0");

    srvlink::CRZTemplate earlier("OrderSync", &earlierServer, IdlStubs::IReposCollaborationTemplate::_nil());
    const int fetchesBefore = simharness::callCount("IgetCollaborationTemplate");
    CString first, second, version;
    ASSERT_TRUE(earlier.GenerateBusObjReference("Order", "Create", first));
    ASSERT_TRUE(earlier.GenerateBusObjReference("Order", "Create", second));
    EXPECT_EQ(std::string(first), "Order_Create_1");
    EXPECT_EQ(std::string(second), "Order_Create_2");
    ASSERT_TRUE(earlier.GetTemplateStructureVersion(version));
    EXPECT_EQ(std::string(version), "3.0.0");
    EXPECT_EQ(simharness::callCount("IgetCollaborationTemplate"), fetchesBefore + 1) << "fetched once";

    srvlink2::CRZTemplate current("OrderSync", &currentServer, session->IgetCollaborationTemplate("OrderSync"));
    CString made;
    ASSERT_TRUE(current.GenerateBusObjReference("Order", "Create", made));
    EXPECT_EQ(std::string(made), "Order_Create");
    EXPECT_EQ(boxes.GetCount(), 0);

    // A template the repository does not have: nothing generated.
    srvlink::CRZTemplate missing("NoSuchTemplate", &earlierServer, IdlStubs::IReposCollaborationTemplate::_nil());
    CString none("left over");
    EXPECT_FALSE(missing.GenerateBusObjReference("Order", "Create", none));
    EXPECT_TRUE(none.IsEmpty());

    earlierServer.disconnect();
    currentServer.disconnect();
}

} // namespace
