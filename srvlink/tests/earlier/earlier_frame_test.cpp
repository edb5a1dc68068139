// The earlier generation's library frame beside the current one: what it
// has as srvlink2 has it is one class in both (compiled once), what differs
// is its own, and its texts come from its own resource library.
#include <srvlink/callbackactivation.h>
#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzconnector.h>
#include <srvlink/crzexception.h>
#include <srvlink/crzobj.h>
#include <srvlink/csortarray.h>
#include <srvlink/srvlink2.h>
#include <srvlink/updatecallback.h>
#include <srvlink2/callbackactivation.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzconnector.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/csortarray.h>
#include <srvlink2/srvlink2.h>
#include <srvlink2/updatecallback.h>

#include "srvlinkres.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

static_assert(std::is_same_v<srvlink::CRZException, srvlink2::CRZException>);
static_assert(std::is_same_v<srvlink::CRZDuplicateEntityException, srvlink2::CRZDuplicateEntityException>);
static_assert(std::is_same_v<srvlink::CSortArray, srvlink2::CSortArray>);
static_assert(std::is_same_v<srvlink::CallbackActivation, srvlink2::CallbackActivation>);
static_assert(std::is_same_v<srvlink::UpdateCallback, srvlink2::UpdateCallback>);
static_assert(!std::is_same_v<srvlink::CRZObj, srvlink2::CRZObj>);

// The earlier object base has no project and no console failures.
template <class T> constexpr bool kHasProject = requires(T& o)
{
    o.GetParentProject();
};
template <class T> constexpr bool kHasCommsError = requires(T& o)
{
    &T::onCommsError;
};
static_assert(kHasProject<srvlink2::CRZObj> && kHasCommsError<srvlink2::CRZObj>);
static_assert(!kHasProject<srvlink::CRZObj> && !kHasCommsError<srvlink::CRZObj>);

// What the earlier definitions and connectors lack: the placeholder test, the
// held spec's accessors, the dependency queries of the project mode, an
// attribute without a name, a connector of a project's file.
template <class T> constexpr bool kHasProjectQueries = requires(T& d)
{
    d.IsPlaceHolder();
    d.GetOrbPtr();
    d.HasModifiedOpenDependentBOs();
};
static_assert(kHasProjectQueries<srvlink2::CRZBusObjDef>);
static_assert(!kHasProjectQueries<srvlink::CRZBusObjDef>);
static_assert(std::is_default_constructible_v<srvlink2::CBODefAttr>);
static_assert(!std::is_default_constructible_v<srvlink::CBODefAttr>);
static_assert(std::is_constructible_v<srvlink2::CRZConnector, const CString&, const CString&>);
static_assert(!std::is_constructible_v<srvlink::CRZConnector, const CString&, const CString&>);

TEST(EarlierFrame, ASharedExceptionIsCaughtUnderEitherName)
{
    try {
        throw srvlink2::CRZDuplicateEntityException("taken");
    } catch (const srvlink::CRZException& e) {
        EXPECT_EQ(std::string(e.getExceptionStr()), "taken");
    }
}

TEST(EarlierFrame, TheEarlierTextsAreItsOwn)
{
    ASSERT_NE(srvlink::GetSrvlinkResourceHandle(), srvlink2::GetSrvlinkResourceHandle());
    // The earlier library describes a property without a standard entry, and
    // its 140 names the participants' deactivate action.
    EXPECT_FALSE(srvlink::SrvlinkLoadString(IDS_PROPERTY_NO_DESCRIPTION).IsEmpty());
    EXPECT_EQ(std::string(srvlink::SrvlinkLoadString(IDS_PARTICIPANT_DEACTIVATE)), "Deactivate");
    EXPECT_NE(std::string(srvlink2::SrvlinkLoadString(IDS_REL_BAD_FILE_NAME)), "Deactivate");
    for (unsigned id : {IDS_CONNECTOR_DELETE_RUNNING, IDS_REL_DELETE_RUNNING, IDS_XML_INIT_FAILED}) {
        SCOPED_TRACE(id);
        const std::string earlier(srvlink::SrvlinkLoadString(id));
        EXPECT_FALSE(earlier.empty());
        EXPECT_NE(earlier, std::string(srvlink2::SrvlinkLoadString(id)));
        EXPECT_NE(earlier.find("%s"), std::string::npos);
    }
}

} // namespace
