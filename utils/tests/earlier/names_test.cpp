// The name check's message for a character it refuses, in both generations:
// the earlier one puts the character between quotes itself and loads the
// rest from its own resource library.
#include <utils/utilfunc.h>
#include <utilsprior/utilfunc.h>

#include <gtest/gtest.h>

#include <string>

namespace {

template <class Base, class Rule> class CCheckProbe : public Base {
public:
    static int Check(const char* pszName, CString& strMessage)
    {
        // no valid and no invalid characters given
        const Rule rule = {{{"Start Character", "A"},
                            {"Valid Characters", ""},
                            {"Invalid Characters", ""},
                            {"Reserved Names", ""},
                            {"Max Len", "80"}}};
        return Base::CheckValidCharacters(&rule, pszName, strMessage);
    }
};

TEST(GenerationsNameCheck, RefusedCharacterMessage)
{
    CString strCurrent;
    CString strEarlier;
    EXPECT_EQ((CCheckProbe<CUtilFunc, ValidateObject>::Check("a b", strCurrent)), 0);
    EXPECT_EQ((CCheckProbe<utilsprior::CUtilFunc, utilsprior::ValidateObject>::Check("a b", strEarlier)), 0);
    EXPECT_EQ(std::string(strCurrent), "The character ' ' is not allowed in the name \"a b\".");
    EXPECT_EQ(std::string(strEarlier), "'   'is not allowed in the name.");
    EXPECT_EQ((CCheckProbe<utilsprior::CUtilFunc, utilsprior::ValidateObject>::Check("ab1", strEarlier)), 1);
}

} // namespace
