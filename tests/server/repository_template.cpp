// Collaboration templates of the simulated repository, beyond the ports,
// scenarios and properties that every owner answers
// (repository_collaboration.cpp, repository_properties.cpp): the
// template's XML text (IsetXMLTemplate / IgetXMLTemplate), its message
// file (IgetMessageFile, IdeleteCLMFile), and what the repository session
// does with a template (IcompileTemplate writes the message file,
// IgetTemplateInfo reads the description). The structure version is kept
// by the paired IsetStructureVersion / IgetStructureVersion rule.

#include "repository_p.h"

#include <idlorb/wire.h>

#include <cctype>
#include <string>
#include <vector>

namespace simrepo::detail {
namespace {

inline constexpr const char* kTemplate = "IDL:IdlStubs/IReposCollaborationTemplate:1.0";

CORBA::Any setXMLTemplate(Request& r)
{
    r.obj.values["#XMLTemplate"] = arg(r.args, 0);
    r.obj.values["#XMLTemplateFlag"] = arg(r.args, 1);
    return CORBA::Any();
}

// The text as stored, whatever the flag; empty before any was stored.
CORBA::Any getXMLTemplate(Request& r)
{
    CORBA::Any a;
    CORBA::WString_var wide = wideValue(r.obj, "#XMLTemplate"); // the Any copies the text
    a <<= wide.in();
    return a;
}

// A template that was never compiled has no message file.
CORBA::Any getMessageFile(Request& r)
{
    auto v = r.obj.values.find("#MessageFile");
    if (v == r.obj.values.end())
        throw ServerError{"the template \"" + stringValue(r.obj, "Iname") + "\" has no message file", 2100};
    return v->second;
}

CORBA::Any deleteCLMFile(Request& r)
{
    r.obj.values.erase("#MessageFile");
    return CORBA::Any();
}

// The compiler's node messages of a scenario: one line for each action
// node whose code's last statement is not ended (its text, trimmed, ends in
// neither ";" nor "}"), as "Action Node: Error: <scenario>: <diagram>:
// Action_<id>: ...", the diagram the scenario's own (named as the scenario)
// or the sub-diagram of a composite node (SubDiagram_<id>, Iterator_<id>).
std::vector<std::string> nodeMessages(const std::string& scenario, Obj& s)
{
    std::vector<std::string> messages;
    const auto model = s.lists.find("model");
    if (model == s.lists.end() || model->second.empty() || !allObjects().count(model->second.front()))
        return messages;
    const std::vector<std::string>& elements = allObjects().at(model->second.front()).lists["elements"];
    auto diagramName = [&](CORBA::Long diagram) {
        if (diagram == -1)
            return scenario;
        for (const std::string& e : elements) {
            const Obj& el = allObjects().at(e);
            if (el.repoId == kNode && longValue(el, "Id") == diagram)
                return std::string(longValue(el, "Type") == 10 ? "Iterator_" : "SubDiagram_") + std::to_string(diagram);
        }
        return "SubDiagram_" + std::to_string(diagram);
    };
    for (const std::string& e : elements) {
        const Obj& el = allObjects().at(e);
        if (el.repoId != kNode || longValue(el, "Type") != 4)
            continue;
        std::string code = stringValue(el, "#CodeFragment");
        while (!code.empty() && std::isspace(static_cast<unsigned char>(code.back())))
            code.pop_back();
        if (code.empty() || code.back() == ';' || code.back() == '}')
            continue;
        messages.push_back("Action Node: Error: " + scenario + ": " + diagramName(longValue(el, "Diagram")) +
                           ": Action_" + std::to_string(longValue(el, "Id")) + ": the last statement is not ended");
    }
    return messages;
}

} // namespace

void addTemplateRules(Rules& rules)
{
    rules.add(kTemplate, {
                             {"IsetXMLTemplate", setXMLTemplate},
                             {"IgetXMLTemplate", getXMLTemplate},
                             {"IgetMessageFile", getMessageFile},
                             {"IdeleteCLMFile", deleteCLMFile},
                         });
}

} // namespace simrepo::detail

namespace simrepo {

using namespace detail;

// The compiler's messages: one line naming the template, then for each
// scenario in the template's order its node messages and a line of its
// count. They also become the template's message file,
// one message a line.
CORBA::Any compileTemplate(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type, const std::string& objectName)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto it = allObjects().find(objectName);
    if (it == allObjects().end() || it->second.repoId != kTemplate)
        throw ServerError{"the reference is not a template of this repository", 2101};
    Obj& t = it->second;
    std::vector<std::string> messages{"Compiling template " + stringValue(t, "Iname")};
    for (const std::string& s : t.lists["scenarios"]) {
        const std::string name = stringValue(allObjects().at(s), "Iname");
        const std::vector<std::string> nodes = nodeMessages(name, allObjects().at(s));
        messages.insert(messages.end(), nodes.begin(), nodes.end());
        messages.push_back("Scenario " + name + ": " + std::to_string(nodes.size()) + " errors");
    }
    std::string file;
    std::vector<CORBA::Any> items;
    for (const std::string& m : messages) {
        file += m + "\n";
        CORBA::Any a;
        CORBA::WString_var wide = idlorb::dupWideUtf8(m); // the Any copies the text
        a <<= wide.in();
        items.push_back(a);
    }
    CORBA::Any text;
    text <<= file.c_str();
    t.values["#MessageFile"] = text;
    return makeEnum(poa, type, std::move(items), false);
}

} // namespace simrepo
