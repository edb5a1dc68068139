// The translator's Java text: see session_translator.h.
#include "session_translator.h"

#include <cctype>
#include <map>
#include <string>

namespace simtrans {
namespace {

// The getter of an attribute by its type; "get" for any other.
const std::map<std::string, std::string>& getters()
{
    static const std::map<std::string, std::string> table = {
        {"STRING", "getString"}, {"INTEGER", "getInt"},     {"LONG", "getLong"}, {"FLOAT", "getFloat"},
        {"DOUBLE", "getDouble"}, {"BOOLEAN", "getBoolean"}, {"DATE", "getDate"},
    };
    return table;
}

// The statement form of each operation: %D the destination object, %A its
// attribute, %V the value read from the sources, %P the destination's
// delimiter position, %S the sources' separators, %N %T the submap's name
// and type, %R the first source's value, %O the first source's object, %C the condition prefix.
const std::map<std::string, std::string>& forms()
{
    static const std::map<std::string, std::string> table = {
        {"Icopy", "%D.set(\"%A\", %V);"},
        {"Ijoin", "%D.set(\"%A\", %V);"},
        {"Isplit", "%D.set(\"%A\", ZuvString.split(%R, \"%S\", %P));"},
        {"IcallSubMap", "%CZuvMapService.runMap(\"%N\", \"%T\", %O, %D, \"%A\");"},
    };
    return table;
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

// Without the quotes, for a text inside a literal of the form.
std::string escaped(const std::string& text)
{
    const std::string q = quoted(text);
    return q.substr(1, q.size() - 2);
}

std::string read(const IdlStubs::TranslatorBOAttr& a, bool whole)
{
    const std::string object = a.busObjName.in();
    const std::string attr = a.attrName.in();
    if (object.empty())
        return quoted(attr);
    if (whole)
        return object + ".get(" + quoted(attr) + ")";
    std::string type = a.attrType.in();
    for (char& c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto g = getters().find(type);
    return object + "." + (g == getters().end() ? std::string("get") : g->second) + "(" + quoted(attr) + ")";
}

// The sources' value: each source with its delimiters before (position 1)
// and after (any other position), joined by " + ".
std::string value(const IdlStubs::TranslatorBOAttrArray& sources)
{
    std::string out;
    auto add = [&out](const std::string& part) {
        if (!out.empty())
            out += " + ";
        out += part;
    };
    for (CORBA::ULong i = 0; i < sources.length(); ++i) {
        std::string before, after;
        for (CORBA::ULong d = 0; d < sources[i].delimiters.length(); ++d)
            (sources[i].delimiters[d].position == 1 ? before : after) += sources[i].delimiters[d].text.in();
        if (!before.empty())
            add(quoted(before));
        add(read(sources[i], false));
        if (!after.empty())
            add(quoted(after));
    }
    return out.empty() ? "null" : out;
}

std::string separators(const IdlStubs::TranslatorBOAttrArray& sources)
{
    std::string out;
    for (CORBA::ULong i = 0; i < sources.length(); ++i)
        for (CORBA::ULong d = 0; d < sources[i].delimiters.length(); ++d)
            out += sources[i].delimiters[d].text.in();
    return escaped(out);
}

} // namespace

std::string javaText(const std::string& operation, const IdlStubs::TranslatorBOAttrArray& sources,
                     const IdlStubs::TranslatorBOAttrArray& destinations, const std::string& subMapName,
                     const std::string& subMapType, const std::string& condition)
{
    auto form = forms().find(operation);
    if (form == forms().end())
        return {};
    const std::string whole = sources.length() > 0 ? read(sources[0], true) : "null";
    const std::string first = sources.length() > 0 ? read(sources[0], false) : "null";
    std::string text;
    for (CORBA::ULong i = 0; i < destinations.length(); ++i) {
        const IdlStubs::TranslatorBOAttr& dst = destinations[i];
        const CORBA::Long position = dst.delimiters.length() > 0 ? dst.delimiters[0].position : 1;
        std::string statement;
        const std::string& f = form->second;
        for (size_t k = 0; k < f.size(); ++k) {
            if (f[k] != '%' || k + 1 == f.size()) {
                statement += f[k];
                continue;
            }
            switch (f[++k]) {
            case 'D': statement += dst.busObjName.in(); break;
            case 'A': statement += escaped(dst.attrName.in()); break;
            case 'V': statement += value(sources); break;
            case 'P': statement += std::to_string(position); break;
            case 'S': statement += separators(sources); break;
            case 'N': statement += escaped(subMapName); break;
            case 'T': statement += escaped(subMapType); break;
            case 'O': statement += whole; break;
            case 'R': statement += first; break;
            case 'C': statement += condition.empty() ? std::string() : "if (" + condition + ") "; break;
            default: statement += f[k]; break;
            }
        }
        if (!text.empty())
            text += '\n';
        text += statement;
    }
    return text;
}

} // namespace simtrans
