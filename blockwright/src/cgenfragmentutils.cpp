/*
 * Builds the XML text of a code unit that calls one probe block with a probe name and a list of
 * business object attributes. The text is joined directly as a string, with tabs but no line
 * breaks, so each inserted value has to be escaped here.
 */
#include <blockwright/cgenfragmentutils.h>

#include "codeunitxml_p.h"
#include "sessionhelpers_p.h"

namespace blockwright {

bool CGenFragmentUtils::GetBoProbeFragment(const CString& strProbeName, const CStringArray& attributes,
                                           CString& strFragment)
{
    CString list;
    // Without attributes the probeAttrs parameter still gets one empty value element; otherwise it
    // gets one value per attribute, in array order.
    if (attributes.GetSize() == 0) {
        list = "\t\t\t<snp:value/>";
    } else {
        for (INT_PTR i = 0; i < attributes.GetSize(); ++i) {
            CString busObj;
            CString attrPath;
            SplitAtFirstDot(attributes[i], busObj, attrPath);
            list += "\t\t\t<snp:value>\t\t\t\t<Attr>\t\t\t\t\t<BusObjName>" + EscapeXmlText(busObj) +
                    "</BusObjName>\t\t\t\t\t<AttrPath>" + EscapeXmlText(attrPath) +
                    "</AttrPath>\t\t\t\t</Attr>\t\t\t</snp:value>";
        }
    }
    strFragment = CString("<snp:codeUnit snp:id=\"_0\" xmlns:snp=\"") + EscapeXmlAttr(CODE_UNIT_NS) +
                  "\">\t<snp:call-template snp:type=\"Translator/CollabTemplate/BOProbe\" snp:id=\"_1\">"
                  "\t\t<snp:with-param snp:name=\"probeName\" snp:type=\"String\" snp:id=\"_2\">"
                  "\t\t\t<snp:value>" +
                  EscapeXmlText(strProbeName) +
                  "</snp:value>\t\t</snp:with-param>"
                  "\t\t<snp:with-param snp:name=\"probeAttrs\" snp:type=\"BOProbeAttr\" snp:id=\"_3\">\t\t\t" +
                  list + "\t\t</snp:with-param>\t</snp:call-template></snp:codeUnit>";
    return true;
}

} // namespace blockwright
