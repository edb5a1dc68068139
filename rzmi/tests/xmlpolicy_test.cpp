// Received messages are parsed through the suite's parser policy: the
// hostile texts shared with the other XML readers leave no element (an
// outside DTD alone is skipped), and nothing outside the text is opened.
#include <rzmi/xmlelement.h>

#include <utils/ztxmlparser.h>

#include "hostilexml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

TEST(XmlPolicy, HostileMessagesLeaveNoElementAndFetchNothing)
{
    hostilexml::LoopbackListener listener;
    ASSERT_NE(listener.Port(), 0);
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string secret = std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/rzmi-xmlpolicy-secret.txt";
    std::ofstream(secret) << "SECRET";
    for (const hostilexml::HostileCase& c : hostilexml::HostileCases(listener, "file://" + secret)) {
        const std::size_t nRefused = ZTXmlParser::GetStats().nRefused;
        CXmlElement message;
        const bool bParsed = message.Parse(c.text.c_str());
        if (bParsed) {
            EXPECT_TRUE(c.bMayParseWithoutValidation) << c.name;
            EXPECT_EQ(message.GetTagName(), "r") << c.name;
            EXPECT_EQ(message.ToString().Find("SECRET"), -1) << c.name;
        } else {
            EXPECT_TRUE(message.IsNull()) << c.name;
            EXPECT_FALSE(c.bMayParseWithoutValidation) << c.name;
        }
        if (c.bAsksResolver) {
            EXPECT_EQ(ZTXmlParser::GetStats().nRefused, nRefused + 1) << c.name;
        }
    }
    EXPECT_FALSE(listener.SawConnection(200));
    std::remove(secret.c_str());
}

} // namespace
