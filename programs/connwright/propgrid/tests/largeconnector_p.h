// A connector file of 2,000 connector-specific properties (names, values,
// descriptions and update methods all set), for the speed test and the
// benchmark of opening a large connector into the pages.
#pragma once

#include <fstream>
#include <string>

namespace propgridtest {

constexpr int kLargeConnectorProperties = 2000;

inline bool WriteLargeConnector(const std::string& path)
{
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<zt:ContainerConfig xmlns:zt=\"http://www.example.org/integration/ComponentSchema\" "
           "xmlns:tns=\"http://www.example.org/integration/HierarchicalProperties\"><zt:ConnectorConfig>"
           "<zt:ConfigurationInfo><zt:name>Large.cfg</zt:name><zt:installID>KEY-large</zt:installID>"
           "</zt:ConfigurationInfo><zt:header><zt:name>Large</zt:name><zt:version>4.2.0</zt:version></zt:header>"
           "<zt:properties><zt:std_properties/><zt:user_properties>\n";
    for (int i = 0; i < kLargeConnectorProperties; ++i)
        out << "<tns:property><tns:name>Property" << i << "</tns:name><tns:type>String</tns:type>"
            << "<tns:value>value " << i << "</tns:value><tns:description>the property number " << i
            << "</tns:description><tns:updateMethod>agent restart</tns:updateMethod>"
            << "<tns:isEncrypted>false</tns:isEncrypted></tns:property>\n";
    out << "</zt:user_properties></zt:properties></zt:ConnectorConfig></zt:ContainerConfig>\n";
    out.close();
    return static_cast<bool>(out);
}

} // namespace propgridtest
