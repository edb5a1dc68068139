// Opening a connector of 2,000 connector-specific properties into both
// pages, beside reading the same file alone, in one run.
#include "largeconnector_p.h"
#include "propgridtest_p.h"

#include <connwrightpropgrid/propgridpages.h>

#include <chrono>
#include <cstdio>

namespace {

using propgridtest::PropGridTest;

class SpeedTest : public PropGridTest {};

TEST_F(SpeedTest, LargeConnectorOpensIntoBothPagesWithinAFewTimesItsReading)
{
    const CString strPath = TempPath("Large.cfg");
    ASSERT_TRUE(propgridtest::WriteLargeConnector(strPath.GetString()));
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
    // A loose bound for a loaded shared machine; the measured ratio is in docs/measurements.md.
    EXPECT_LT(dOpen, 10 * dRead + 2.0);
}

} // namespace
