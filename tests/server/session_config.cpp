// The simulated server's configuration keys, flow trace levels and user
// database connections: see session_config.h.
#include "session_config.h"

#include "simrequest.h"

#include <idlorb/serverxml.h>

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace simconfig {
namespace {

using simargs::ServerError;

// The value a client stored, with the password mark it sent along; attrValues hands both back.
struct ConfigValue {
    std::string value;
    bool isPassword = false;
};

// A connection pool. Its name is unique across all connections; inUse is set from the fixture
// only, and a pool inserted later starts as not in use.
struct Pool {
    std::string name;
    long minAllocation = 0;
    bool inUse = false;
};

// A database connection, identified by its url. maxAllocation stays text so that a missing one can
// be left out of the reply again.
struct Connection {
    std::string url;
    std::string user;
    std::string password;
    std::string maxAllocation;
    std::vector<Pool> pools;
};

// Keyed by section and attribute name.
std::map<std::pair<std::string, std::string>, ConfigValue> g_config;
std::map<std::string, CORBA::Long> g_traceLevels;
long g_applied = 0;
// connectionOf and poolOf return pointers and iterators into this vector, so these must not be
// kept across a change to it.
std::vector<Connection> g_connections;

// Works character by character in one pass, so the '&' of an entity just written is not escaped
// again. Apostrophes stay as they are, which suits attributes in double quotes.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Widens each char to one UTF-16 unit for the DOM interface, which is correct for ASCII names
// only.
std::u16string u16(const char* ascii)
{
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

std::string nameOf(const xercesc::DOMNode* node)
{
    return idlorb::xmlText(node->getNodeName());
}

std::string attribute(const xercesc::DOMElement* element, const char* name)
{
    // Xerces gives an empty string for an attribute that is not set, so callers cannot tell a
    // missing one from an empty one.
    return idlorb::xmlText(element->getAttribute(u16(name).c_str()));
}

// Looks at direct children only, in document order. The elements belong to the document and are
// valid only as long as it lives.
std::vector<const xercesc::DOMElement*> children(const xercesc::DOMNode* node, const char* name)
{
    std::vector<const xercesc::DOMElement*> out;
    for (const xercesc::DOMNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
        if (c->getNodeType() == xercesc::DOMNode::ELEMENT_NODE && nameOf(c) == name)
            out.push_back(static_cast<const xercesc::DOMElement*>(c));
    return out;
}

std::string childText(const xercesc::DOMNode* node, const char* name)
{
    auto found = children(node, name);
    // The first element of that name counts; a missing one reads as empty text.
    return found.empty() ? std::string() : idlorb::xmlText(found[0]->getTextContent());
}

Connection* connectionOf(const std::string& url)
{
    auto it =
        std::find_if(g_connections.begin(), g_connections.end(), [&](const Connection& c) { return c.url == url; });
    return it == g_connections.end() ? nullptr : &*it;
}

// The connection holding the pool, and the pool's place in it.
std::pair<Connection*, std::vector<Pool>::iterator> poolOf(const std::string& name)
{
    // When no pool has the name, the pointer is null and the iterator must not be used; callers
    // test the pointer first.
    for (Connection& c : g_connections)
        for (auto it = c.pools.begin(); it != c.pools.end(); ++it)
            if (it->name == name)
                return {&c, it};
    return {nullptr, {}};
}

void insertUpdate(const xercesc::DOMElement* cache)
{
    // Changes are made as the elements are read, so a throw leaves the earlier ones in place;
    // applyRuntimeEntities undoes them with its copy.
    for (const xercesc::DOMElement* element : children(cache, "UserConnection")) {
        auto configs = children(element, "ConnectionConfig");
        if (configs.empty())
            throw ServerError{"a connection to insert or update has no ConnectionConfig", 2300};
        const std::string url = childText(configs[0], "JdbcUrl");
        if (url.rfind("jdbc:", 0) != 0)
            throw ServerError{"not a JDBC URL: " + url, 2301};
        Connection* connection = connectionOf(url);
        if (connection == nullptr) {
            // push_back may move the vector's elements, so the pointer is taken only afterwards.
            g_connections.push_back(Connection{url, {}, {}, {}, {}});
            connection = &g_connections.back();
        }
        // An update replaces these three as a whole: an element left out of the command empties
        // the stored value.
        connection->user = childText(configs[0], "Username");
        connection->password = childText(configs[0], "Password");
        connection->maxAllocation = attribute(element, "maxAllocation");
        for (const xercesc::DOMElement* p : children(element, "UserConnectionPool")) {
            const std::string name = attribute(p, "name");
            // atol gives 0 for a missing or non-numeric minimum.
            const long minimum = std::atol(attribute(p, "minAllocation").c_str());
            auto [holder, it] = poolOf(name);
            // Keeps pool names unique across connections, on which poolOf relies as it returns the
            // first match. A pool this connection already holds only gets the new minimum and
            // keeps its inUse state.
            if (holder != nullptr && holder != connection)
                throw ServerError{"the pool " + name + " belongs to another connection", 2302};
            if (holder != nullptr)
                it->minAllocation = minimum;
            else
                connection->pools.push_back(Pool{name, minimum, false});
        }
    }
}

void deletePools(const xercesc::DOMElement* cache)
{
    for (const xercesc::DOMElement* element : children(cache, "UserConnection"))
        for (const xercesc::DOMElement* p : children(element, "UserConnectionPool")) {
            // The pool is found by name alone; the connection data around it in the command is not
            // compared.
            const std::string name = attribute(p, "name");
            auto [holder, it] = poolOf(name);
            if (holder == nullptr)
                throw ServerError{"no such pool: " + name, 2303};
            // The erase invalidates the iterator, hence the fresh search for each pool.
            holder->pools.erase(it);
        }
    // The server keeps no connection without a pool.
    g_connections.erase(
        std::remove_if(g_connections.begin(), g_connections.end(), [](const Connection& c) { return c.pools.empty(); }),
        g_connections.end());
}

std::string poolInformation()
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RuntimeEntities>\n  <UserConnectionCache command=\"info\">\n";
    for (const Connection& c : g_connections) {
        out << "    <UserConnection";
        // A connection stored without this value is reported without the attribute, not with an
        // empty one.
        if (!c.maxAllocation.empty())
            out << " maxAllocation=\"" << escaped(c.maxAllocation) << "\"";
        out << ">\n      <ConnectionConfig>\n"
            << "        <JdbcUrl>" << escaped(c.url) << "</JdbcUrl>\n"
            << "        <Username>" << escaped(c.user) << "</Username>\n"
            << "        <Password>" << escaped(c.password) << "</Password>\n"
            << "      </ConnectionConfig>\n";
        for (const Pool& p : c.pools)
            out << "      <UserConnectionPool name=\"" << escaped(p.name) << "\" minAllocation=\"" << p.minAllocation
                << "\" inUse=\"" << (p.inUse ? "true" : "false") << "\"/>\n";
        out << "    </UserConnection>\n";
    }
    out << "  </UserConnectionCache>\n</RuntimeEntities>\n";
    return out.str();
}

std::string validation(const char* what, const std::string& subject, bool valid)
{
    // The element name goes in unescaped, so it has to be a fixed, valid XML name as the callers
    // pass; the subject comes from the query and is escaped.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RuntimeEntitiesQueryResult>\n  <" + std::string(what) +
           " name=\"" + escaped(subject) + "\" valid=\"" + (valid ? "true" : "false") +
           "\"/>\n</RuntimeEntitiesQueryResult>\n";
}

void loadConnections(const std::string& fixtureDir)
{
    // Emptied before reading, so without a parsed fixture the server simply has no connections.
    g_connections.clear();
    std::ifstream in(fixtureDir + "/runtime_entity_config.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = idlorb::parseServerXml(text.str(), "Runtime Entity Fixture");
    if (!doc)
        return;
    // The fixture has the form of an insert command and goes through the same code, so the same
    // refusals apply and are thrown to the caller of reset.
    for (const xercesc::DOMElement* cache : children(doc->getDocumentElement(), "UserConnectionCache"))
        insertUpdate(cache);
    // The fixture also says which pools are in use.
    xercesc::DOMNodeList* pools = doc->getElementsByTagName(u"UserConnectionPool");
    // Runs after the inserts because the pools must exist to be found. This search covers the
    // whole document, so a pool element outside a connection can turn up and is passed over.
    for (XMLSize_t i = 0; i < pools->getLength(); ++i) {
        auto* p = static_cast<const xercesc::DOMElement*>(pools->item(i));
        auto [holder, it] = poolOf(attribute(p, "name"));
        if (holder != nullptr)
            it->inUse = attribute(p, "inUse") == "true";
    }
}

} // namespace

void reset(const std::string& fixtureDir)
{
    g_config.clear();
    g_traceLevels.clear();
    g_applied = 0;
    // The connections come from the fixture again, while keys, trace levels and the apply count
    // start empty.
    loadConnections(fixtureDir);
}

IdlStubs::ConfigAttrValueArray* attrValues(const IdlStubs::ConfigAttrValueArray& request)
{
    // The reply is a copy of the request with the values filled in, so order and length match it.
    // The caller owns the array.
    auto* reply = new IdlStubs::ConfigAttrValueArray(request);
    for (CORBA::ULong i = 0; i < reply->length(); ++i) {
        IdlStubs::ConfigAttrValue& record = (*reply)[i];
        auto it = g_config.find({idlorb::toStr(record.section.in()), idlorb::toStr(record.attributeName.in())});
        // A key never set is answered with an empty value and no password mark, not with an error.
        // The record's string member takes over the duplicated text.
        record.value = CORBA::string_dup(it == g_config.end() ? "" : it->second.value.c_str());
        record.isPassword = it != g_config.end() && it->second.isPassword;
    }
    return reply;
}

void setAttrValues(const IdlStubs::ConfigAttrValueArray& records)
{
    for (CORBA::ULong i = 0; i < records.length(); ++i) {
        const IdlStubs::ConfigAttrValue& record = records[i];
        // Adds the key or overwrites it; when a request names a key twice, the last record wins.
        g_config[{idlorb::toStr(record.section.in()), idlorb::toStr(record.attributeName.in())}] =
            ConfigValue{idlorb::toStr(record.value.in()), static_cast<bool>(record.isPassword)};
    }
}

void applyConfiguration()
{
    // Stored values are visible to attrValues at once; applying them only counts the call, which
    // applyCount reports.
    ++g_applied;
}

long applyCount()
{
    return g_applied;
}

CORBA::Long flowTraceLevel(const std::string& busObj)
{
    auto it = g_traceLevels.find(busObj);
    // An object whose level was never set has level 0, and asking does not create an entry.
    return it == g_traceLevels.end() ? 0 : it->second;
}

void setFlowTraceLevel(const std::string& busObj, CORBA::Long level)
{
    g_traceLevels[busObj] = level;
}

std::optional<std::string> answerQuery(const std::string& query)
{
    // A text test before parsing, so that queries of another kind go back to the caller as nullopt
    // instead of failing as bad XML.
    if (query.find("<RuntimeEntitiesQuery") == std::string::npos)
        return std::nullopt;
    std::string error;
    auto doc = idlorb::parseServerXml(query, "Runtime Entity Query", &error);
    if (!doc)
        throw ServerError{"the query does not parse: " + error, 2304};
    const xercesc::DOMElement* root = doc->getDocumentElement();
    // The text test also matches longer names and nested elements, so the root element decides.
    if (nameOf(root) != "RuntimeEntitiesQuery")
        return std::nullopt;
    // A document with several queries gets one answer, in this order of precedence: cache, pool,
    // URL.
    if (!children(root, "UserConnectionCacheQuery").empty())
        return poolInformation();
    if (auto q = children(root, "UserConnectionPoolQuery"); !q.empty()) {
        const std::string name = attribute(q[0], "name");
        return validation("UserConnectionPoolQuery", name, poolOf(name).first != nullptr);
    }
    if (auto q = children(root, "DatabaseURLQuery"); !q.empty()) {
        auto configs = children(q[0], "ConnectionConfig");
        // A query without ConnectionConfig leaves the URL empty, which is then reported as not
        // valid.
        const std::string url = configs.empty() ? std::string() : childText(configs[0], "JdbcUrl");
        return validation("DatabaseURLQuery", url, url.rfind("jdbc:", 0) == 0);
    }
    throw ServerError{"an unknown runtime-entity query", 2305};
}

bool applyRuntimeEntities(const std::string& document)
{
    // False means that the document is not meant for this function; a bad document that is meant
    // for it throws instead.
    if (document.find("<UserConnectionCache") == std::string::npos)
        return false;
    std::string error;
    auto doc = idlorb::parseServerXml(document, "Runtime Entities", &error);
    if (!doc)
        throw ServerError{"the runtime-entity document does not parse: " + error, 2306};
    const xercesc::DOMElement* root = doc->getDocumentElement();
    if (nameOf(root) != "RuntimeEntities")
        return false;
    // All or nothing: a refused command leaves the connections as they were.
    const std::vector<Connection> before = g_connections;
    try {
        for (const xercesc::DOMElement* cache : children(root, "UserConnectionCache")) {
            // The elements take effect in document order, so a later command sees the result of an
            // earlier one. Other commands, such as "info", change nothing.
            const std::string command = attribute(cache, "command");
            if (command == "delete")
                deletePools(cache);
            else if (command == "insert" || command == "update" || command == "insert_update")
                insertUpdate(cache);
        }
    } catch (...) {
        g_connections = before;
        throw;
    }
    return true;
}

std::string withoutPasswords(const std::string& text)
{
    // Works on the text and not on a DOM, so it also handles a document that does not parse. The
    // tags stay and only their content goes.
    std::string out = text;
    size_t at = 0;
    while ((at = out.find("<Password", at)) != std::string::npos) {
        const size_t open = out.find('>', at);
        if (open == std::string::npos)
            break;
        // An empty element has no content and no closing tag; searching for one would run on to
        // that of a later element and delete everything between.
        if (out[open - 1] == '/') { // <Password/>
            at = open;
            continue;
        }
        const size_t close = out.find("</Password", open);
        // Without a closing tag the end of the password is unknown, so all the text after the
        // opening tag is removed.
        if (close == std::string::npos) {
            out.erase(open + 1);
            break;
        }
        // For <Password>abc</Password> open is 9 and close is 13, so three characters are erased
        // from 10 on, and the search goes on at the closing tag.
        out.erase(open + 1, close - open - 1);
        at = open + 1;
    }
    return out;
}

} // namespace simconfig
