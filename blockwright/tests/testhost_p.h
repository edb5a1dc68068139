// A small block library for the model tests, installed as the model's host.
#pragma once

#include <blockwright/activitymodelhost.h>
#include <blockwright/objecttypes.h>

#include <map>
#include <string>
#include <vector>

// Stands in for the model's host with three fixed blocks kept in a map by path. The constructor
// fills the map and installs the object, the model then asks it for blocks and parameters, and the
// destructor uninstalls it. Output lines are collected so that a test can read them, and the debug
// switch and the map are open to change. Because a plain pointer is installed, the object has to
// live as long as the model is used.
class CTestHost : public blockwright::CActivityModelHost {
public:
    CTestHost()
    {
        using blockwright::FuncParamInfo;
        const int top = blockwright::VISIBILITY_TOP_ONLY.GetOrdinal();
        const int both = blockwright::VISIBILITY_TOP_AND_SUB.GetOrdinal();
        m_blocks["Math/Add"] = {{"a", "Integer|Float", true, true, false, top},
                                {"b", "Integer|Float", true, true, false, top},
                                {"result", "Integer", false, true, false, top}};
        m_blocks["Flow/Loop"] = {{"count", "Integer", true, true, false, top},
                                 {"index", "Integer", false, true, false, both},
                                 {"body", "", true, false, true, top}};
        m_blocks["Log/Write"] = {{"message", ".*", true, true, false, top}, {"options", "XML", true, true, false, top}};
        // Installed last, when the map is complete. The destructor sets the host to null and does
        // not bring back an earlier one, so two of these should not overlap.
        blockwright::SetActivityModelHost(this);
    }
    ~CTestHost() override { blockwright::SetActivityModelHost(nullptr); }

    bool HasFuncBlock(const CString& strPath) const override { return m_blocks.count(strPath.GetString()) != 0; }
    CString GetFuncBlockDisplayName(const CString& strPath) const override
    {
        // For "Math/Add" the slash is at 4 and the name starts at 5, giving "Add". Without a slash
        // the result is -1, so the whole path is the name. The map is not consulted, so an unknown
        // path gets a name too.
        const int nSlash = strPath.ReverseFind('/');
        return strPath.Mid(nSlash + 1);
    }
    bool GetFuncBlockParams(const CString& strPath, std::vector<blockwright::FuncParamInfo>& params) const override
    {
        auto it = m_blocks.find(strPath.GetString());
        // An unknown path leaves the caller's list untouched.
        if (it == m_blocks.end())
            return false;
        params = it->second;
        return true;
    }
    bool IsDebugMode() const override { return m_bDebug; }
    void OutputText(const CString& strLine) override { m_output.push_back(strLine.GetString()); }

    bool m_bDebug = false;
    std::vector<std::string> m_output;
    std::map<std::string, std::vector<blockwright::FuncParamInfo>> m_blocks;
};
