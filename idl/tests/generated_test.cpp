// What the callers rely on in omniORB's generated code for the protocol.

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The calls and replies of a client need no type codes: a program that
// links the stubs alone (as this one does) loads neither the library of
// the type codes and Any operators nor omniDynamic under it, whose loading
// every program paid at its start.
TEST(GeneratedCode, ClientStubsLoadNoTypeCodes)
{
    for (const char* library : {"libIdlStubsDyn.so", "libomniDynamic4.so.2"}) {
        void* handle = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_EQ(handle, nullptr) << library << " is loaded";
        if (handle != nullptr)
            ::dlclose(handle);
    }
}

TEST(GeneratedCode, IndexingASequenceAtItsLengthRaisesBadParam)
{
    IdlStubs::stringSeq names;
    EXPECT_THROW((void)names[0], CORBA::BAD_PARAM);
    names.length(2);
    EXPECT_THROW((void)names[2], CORBA::BAD_PARAM);
    IdlStubs::LongLongArray values;
    values.length(1);
    EXPECT_THROW((void)values[1], CORBA::BAD_PARAM);
}

TEST(GeneratedCode, SettingALengthBeyondTheMaximumGrowsTheBuffer)
{
    IdlStubs::byteArray bytes;
    EXPECT_EQ(bytes.maximum(), 0u);
    bytes.length(5);
    EXPECT_EQ(bytes.length(), 5u);
    EXPECT_GE(bytes.maximum(), 5u);
    bytes.length(2);
    EXPECT_EQ(bytes.length(), 2u);
    EXPECT_GE(bytes.maximum(), 5u);
}

TEST(GeneratedCode, NarrowingNilGivesNil)
{
    IdlStubs::IEngine_var e = IdlStubs::IEngine::_narrow(CORBA::Object::_nil());
    EXPECT_TRUE(CORBA::is_nil(e.in()));
    IdlStubs::IScheduleEvent_var s = IdlStubs::IScheduleEvent::_narrow(IdlStubs::ITimerEvent::_nil());
    EXPECT_TRUE(CORBA::is_nil(s.in()));
}

TEST(GeneratedCode, ExceptionsCopyTheirText)
{
    CORBA::WString_var text = CORBA::wstring_dup(L"abc");
    IdlStubs::IQvServerError a(text.in(), 2205);
    IdlStubs::IQvServerError b(a);
    text = CORBA::wstring_dup(L"x");
    EXPECT_EQ(std::wstring(b.message.in()), L"abc");
    EXPECT_EQ(b.errorCode, 2205);
    EXPECT_STREQ(b._rep_id(), "IDL:IdlStubs/IQvServerError:1.0");
    EXPECT_STREQ(IdlStubs::IZtServerException()._rep_id(), "IDL:IdlStubs/IZtServerException:1.0");
    EXPECT_STREQ(IdlStubs::INoRuntimeUpdateException()._rep_id(), "IDL:IdlStubs/INoRuntimeUpdateException:1.0");
    EXPECT_STREQ(IdlTestStubs::IConnCacheException()._rep_id(), "IDL:IdlTestStubs/IConnCacheException:1.0");
}

} // namespace
