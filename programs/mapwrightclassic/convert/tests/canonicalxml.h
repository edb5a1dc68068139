// The canonical form of an XML document for the tests that compare one
// with a document written by hand: one line per element, and the lines of
// two forms compared one by one.
#pragma once

#include <utilsprior/ztdomdocbase.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mapwrightclassic::testing {

// One line per element: its path of tags, its attributes sorted, its text;
// a text that stands beside child elements (the blanks of a pretty
// printed file) and comments are left out, and <X/> is <X></X>.
inline std::string Canonical(const xercesc::DOMNode* node, const std::string& path = {})
{
    std::string out;
    for (const xercesc::DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            continue;
        const std::string tag = utilsprior::ZTDOMDocBase::DOMToCString(c->getNodeName()).GetString();
        std::string line = path + "/" + tag;
        std::vector<std::string> attrs;
        const xercesc::DOMNamedNodeMap* map = c->getAttributes();
        for (XMLSize_t i = 0; map && i < map->getLength(); ++i)
            attrs.push_back(
                std::string(utilsprior::ZTDOMDocBase::DOMToCString(map->item(i)->getNodeName()).GetString()) + "=\"" +
                utilsprior::ZTDOMDocBase::DOMToCString(map->item(i)->getNodeValue()).GetString() + "\"");
        std::sort(attrs.begin(), attrs.end());
        for (const std::string& a : attrs)
            line += " " + a;
        bool bElements = false;
        std::string text;
        for (const xercesc::DOMNode* t = c->getFirstChild(); t; t = t->getNextSibling()) {
            if (t->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
                bElements = true;
            else if (t->getNodeType() == xercesc::DOMNode::TEXT_NODE)
                text += utilsprior::ZTDOMDocBase::DOMToCString(t->getNodeValue()).GetString();
        }
        if (!bElements)
            line += " [" + text + "]";
        out += line + "\n" + (bElements ? Canonical(c, path + "/" + tag) : std::string());
    }
    return out;
}

// Each line that differs is one failure naming its line (at most ten).
inline void ExpectSameLines(const std::string& gotText, const std::string& wantText)
{
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t a = 0, b; a < text.size(); a = b + 1) {
            b = text.find('\n', a);
            if (b == std::string::npos)
                b = text.size();
            out.push_back(text.substr(a, b - a));
        }
        return out;
    };
    const std::vector<std::string> got = lines(gotText);
    const std::vector<std::string> want = lines(wantText);
    int shown = 0;
    for (size_t i = 0; i < std::max(got.size(), want.size()) && shown < 10; ++i) {
        const std::string g = i < got.size() ? got[i] : "<end>";
        const std::string w = i < want.size() ? want[i] : "<end>";
        if (g != w) {
            ADD_FAILURE() << "line " << i + 1 << "\n got: " << g << "\nwant: " << w;
            ++shown;
        }
    }
    EXPECT_EQ(got.size(), want.size());
}

} // namespace mapwrightclassic::testing
