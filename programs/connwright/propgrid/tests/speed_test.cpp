// Opening a connector of 2,000 connector-specific properties into both
// pages, beside reading the same file alone, in one run.
#include "propgridtest_p.h"

#include <connwrightpropgrid/propgridpages.h>

#include <chrono>
#include <fstream>

namespace {

using propgridtest::PropGridTest;

class SpeedTest : public PropGridTest {};

TEST_F(SpeedTest, LargeConnectorOpensIntoBothPagesWithinAFewTimesItsReading)
{
    const CString strPath = TempPath("Large.cfg");
    {
        std::ofstream out(strPath.GetString());
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<zt:ContainerConfig xmlns:zt=\"http://www.example.org/integration/ComponentSchema\" "
               "xmlns:tns=\"http://www.example.org/integration/HierarchicalProperties\"><zt:ConnectorConfig>"
               "<zt:ConfigurationInfo><zt:name>Large.cfg</zt:name><zt:installID>KEY-large</zt:installID>"
               "</zt:ConfigurationInfo><zt:header><zt:name>Large</zt:name><zt:version>4.2.0</zt:version></zt:header>"
               "<zt:properties><zt:std_properties/><zt:user_properties>\n";
        for (int i = 0; i < 2000; ++i)
            out << "<tns:property><tns:name>Property" << i << "</tns:name><tns:type>String</tns:type>"
                << "<tns:value>value " << i << "</tns:value><tns:description>the property number " << i
                << "</tns:description><tns:updateMethod>agent restart</tns:updateMethod>"
                << "<tns:isEncrypted>false</tns:isEncrypted></tns:property>\n";
        out << "</zt:user_properties></zt:properties></zt:ConnectorConfig></zt:ContainerConfig>\n";
    }
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    {
        propgridtest::TestConnector alone("", "", srvlink2::CRZConnectorXML::HBX_BROKER, 0);
        CString strRead = strPath;
        ASSERT_TRUE(alone.LoadConnectorXML(strRead));
    }
    const auto t1 = Clock::now();
    connwright::CConnwrightDoc* pDoc = OpenFile(strPath.GetString());
    ASSERT_NE(pDoc, nullptr);
    ASSERT_NE(m_pWnd->AddPage(connwright::StandardPropertiesPageClass(), pDoc), nullptr);
    ASSERT_NE(m_pWnd->AddPage(connwright::SpecificPropertiesPageClass(), pDoc), nullptr);
    propgridtest::Pump();
    const auto t2 = Clock::now();
    const double dRead = std::chrono::duration<double>(t1 - t0).count();
    const double dOpen = std::chrono::duration<double>(t2 - t1).count();
    std::printf("read alone %.3f s, read and both pages %.3f s, ratio %.2f\n", dRead, dOpen, dOpen / dRead);
    // A loose bound for a loaded shared machine; the measured ratio is in the README.
    EXPECT_LT(dOpen, 10 * dRead + 2.0);
}

} // namespace
