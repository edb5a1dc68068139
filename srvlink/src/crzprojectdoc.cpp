// The project document and its DTD.
#include <srvlink2/crzprojectdoc.h>

namespace srvlink2 {
namespace {

// The lines of the DOCTYPE block between its opening and closing lines. Each
// ends in a tab and a line break; attribute lines are indented with four
// tabs, the ">" that closes an attribute list with three.
constexpr const char* kProjectDTDLines[] = {
    "<!-- Project -->",
    "<!ELEMENT Project (Desc, Date, Owner, Node*)>",
    "<!ATTLIST Project",
    "\t\t\t\tname CDATA #REQUIRED",
    "\t\t\t\timage CDATA #IMPLIED",
    "\t\t\t\tstate CDATA #IMPLIED",
    "\t\t\t\tflags CDATA #IMPLIED",
    "\t\t\t>",
    "<!ELEMENT Owner (Name)>",
    "<!ELEMENT Name (#PCDATA)>",
    "<!-- Node of the project -->",
    "<!ELEMENT Node (Component, Node*)>",
    "<!ATTLIST Node",
    "\t\t\t\tname CDATA #REQUIRED",
    "\t\t\t\timage CDATA #IMPLIED",
    "\t\t\t\tstate CDATA #IMPLIED",
    "\t\t\t>",
    "<!ELEMENT Component (Desc?)>",
    "<!ATTLIST Component",
    "\t\t\t\tkind (folder|ztentity|exlink) #REQUIRED",
    "\t\t\t\ttype (Collaboration|CollabTemplate|BusObj|Connector|Map|ConnectionPool|Relationship) #IMPLIED",
    "\t\t\t\tname CDATA #REQUIRED",
    "\t\t\t>",
    "<!-- Description element used by Project and Component -->",
    "<!ELEMENT Desc (#PCDATA)>",
    "<!-- Date structure -->",
    "<!ELEMENT Date (Day, Month, Year, Time)>",
    "<!ELEMENT Day (#PCDATA)>",
    "<!ELEMENT Month (#PCDATA)>",
    "<!ELEMENT Year (#PCDATA)>",
    "<!-- Time structure -->",
    "<!ELEMENT Time (Hour, Min, Sec, Millisec)>",
    "<!ELEMENT Hour (#PCDATA)>",
    "<!ELEMENT Min (#PCDATA)>",
    "<!ELEMENT Sec (#PCDATA)>",
    "<!ELEMENT Millisec (#PCDATA)>",
};

} // namespace

CProjectDOM::~CProjectDOM() = default;

CString CProjectDOM::GetDTD()
{
    CString strDTD("<!DOCTYPE Project [\n");
    for (const char* pszLine : kProjectDTDLines) {
        strDTD += pszLine;
        strDTD += "\t\n";
    }
    strDTD += "]>\n\n";
    return strDTD;
}

} // namespace srvlink2
