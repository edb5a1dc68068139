// The benchmarks' large map: four business objects of 500 attributes each
// (T1 to T4 of the stand-in console's project "Speed"), two sources and four
// destinations, 2,000 copy operations, written as a map file. The map
// document needs a host whose server facade has the project "Speed" current
// and a console bridge connected to the console that serves it.
#pragma once

#include <mapwrightdoc/cmapwrightdoc.h>
#include <utils/busobj.h>
#include <utils/operation.h>

#include <testsupport/benchsize.h>

#include <cstdio>
#include <string>

namespace mapwrightbench {

// The attributes of each business object copied (a smaller map where the
// run only shows the benchmark works).
inline const int kAttributes = testsupport::BenchSize(500, 25);
inline const int kOperations = 4 * kAttributes;

// Writes the benchmark's map file; false when the map could not be built.
inline bool WriteLargeMap(const std::string& strPath)
{
    mapwright::CMapwrightDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_mapDocument.CreateNew("Big");
    if (!doc.ReadModel())
        return false;
    doc.m_bMapOpen = true;
    doc.m_nMapOrigin = mapwright::ORIGIN_PROJECT;
    doc.m_strProjectName = "Speed";
    const struct {
        const char* name;
        const char* type;
        bool source;
        RECT rect;
    } variables[] = {
        {"S1", "T1", true, {0, 0, 300, 380}},      {"S2", "T2", true, {0, 400, 300, 780}},
        {"D1", "T3", false, {600, 0, 900, 380}},   {"D2", "T4", false, {600, 400, 900, 780}},
        {"D3", "T1", false, {1000, 0, 1300, 380}}, {"D4", "T2", false, {1000, 400, 1300, 780}},
    };
    for (const auto& v : variables) {
        CBusObjBase* pVariable = v.source ? static_cast<CBusObjBase*>(new CBusObjIn) : new CBusObjOut;
        pVariable->m_strVarName = v.name;
        pVariable->m_strBOType = v.type;
        pVariable->m_rect = v.rect;
        doc.m_busObjs.Add(pVariable);
        doc.SetBusObj(pVariable);
    }
    for (int d = 1; d <= 4; ++d) {
        for (int i = 0; i < kAttributes; ++i) {
            char szSource[32];
            char szDest[32];
            std::snprintf(szSource, sizeof(szSource), "S%d.A%03d", d % 2 == 1 ? 1 : 2, i);
            std::snprintf(szDest, sizeof(szDest), "D%d.A%03d", d, i);
            auto* pCopy = new COperationCopy;
            doc.InitNewOperation(pCopy);
            COperationBase::BOAttrPath path;
            if (!doc.MakeAttrPath(szSource, path) || !doc.MakeAttrPath(szDest, pCopy->m_destination)) {
                delete pCopy;
                return false;
            }
            pCopy->m_sources.Add(path);
            if (!doc.AddOperation(pCopy))
                return false;
        }
    }
    if (doc.GetOperations().GetSize() != kOperations)
        return false;
    doc.m_strFilePath = strPath.c_str();
    return doc.FileSave() != FALSE;
}

} // namespace mapwrightbench
