// The simulated server's business object formatter: see session_bodump.h.
#include "session_bodump.h"

#include <cstddef>
#include <cstdlib>
#include <map>
#include <optional>

namespace simbodump {
namespace {

// The trailing newline is part of the heading, which is why recordOf adds one to the first line
// before it compares.
constexpr const char* kHeading = "Business object dump\n";
// Bounds the recursion of Writer::object and Reader::object. The outermost object is at depth 0,
// so 33 nested levels pass and the next one is refused.
constexpr int kMaxDepth = 32;

// The fields of a string form; nullopt when the text is not one.
std::optional<std::vector<std::string>> fieldsOf(const std::string& text)
{
    // An empty text gives an empty list and not nullopt, so callers test for emptiness or size
    // before they index. Traced for "2", 0x03, "ab": digitsEnd is 1, units is 2, end runs from 2
    // to 4, and the field is "ab".
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t digitsEnd = pos;
        while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
            ++digitsEnd;
        // A length needs one to nine digits followed by the delimiter. The limit of nine keeps the
        // number below 10^9.
        if (digitsEnd == pos || digitsEnd - pos > 9 || digitsEnd >= text.size() || text[digitsEnd] != '\x03')
            return std::nullopt;
        size_t units = std::strtoul(text.substr(pos, digitsEnd - pos).c_str(), nullptr, 10);
        size_t end = digitsEnd + 1;
        // UTF-8: four bytes make two UTF-16 units, shorter sequences one.
        while (units > 0 && end < text.size()) {
            const auto lead = static_cast<unsigned char>(text[end]);
            // The lead byte alone tells the length of the sequence; the bytes after it are skipped
            // without a check.
            const size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            const size_t taken = bytes == 4 ? 2 : 1;
            // Refuses a length that would end between the two units of a four-byte character, and
            // a sequence cut off by the end of the text.
            if (taken > units || end + bytes > text.size())
                return std::nullopt;
            units -= taken;
            end += bytes;
        }
        // The text ended before the announced length was reached.
        if (units > 0)
            return std::nullopt;
        fields.push_back(text.substr(digitsEnd + 1, end - digitsEnd - 1));
        pos = end;
    }
    return fields;
}

// What the Writer must know of a value: object says that it is a count followed by records,
// multiple that its children are numbered and that a delta flag may follow the count.
struct Attribute {
    std::string name;
    bool object = false;
    bool multiple = false;
};
using Definitions = std::map<std::string, std::vector<Attribute>>;

bool isPrimitive(const std::string& type)
{
    // A type outside this list is taken as the name of another definition, so its attribute counts
    // as one holding objects.
    for (const char* name : {"Boolean", "Integer", "Float", "Double", "String", "Date", "LongText"})
        if (type == name)
            return true;
    return false;
}

// A definition's record: "BusObjSpec", format, name, version, text, the
// attribute count, the verb count, 13 fields an attribute (name, type,
// ..., cardinality tenth), two a verb.
void addDefinition(const std::vector<std::string>& f, Definitions& out)
{
    if (f.size() < 7 || f[0] != "BusObjSpec")
        return;
    const long count = std::strtol(f[5].c_str(), nullptr, 10);
    // The attributes must fit behind the seven leading fields: a count of 2 needs 26 more, so at
    // least 33 in all. The verbs' fields are not checked, as nothing here reads them.
    if (count < 0 || static_cast<size_t>(count) * 13 > f.size() - 7)
        return;
    std::vector<Attribute> attributes;
    for (long i = 0; i < count; ++i) {
        // The second attribute (i = 1) starts at 20, with its type at 21 and its cardinality at
        // 29.
        const size_t at = 7 + static_cast<size_t>(i) * 13;
        Attribute a;
        a.name = f[at];
        a.object = !isPrimitive(f[at + 1]);
        a.multiple = f[at + 9] == "n" || f[at + 9] == "N";
        attributes.push_back(std::move(a));
    }
    // emplace keeps the first definition of a name; a later one of the same name is ignored.
    out.emplace(f[2], std::move(attributes));
}

Definitions definitionsOf(const std::vector<std::string>& sources)
{
    Definitions out;
    for (const std::string& source : sources) {
        const auto fields = fieldsOf(source);
        // A source of another form is skipped and does not fail the dump; its objects then get
        // guessed attribute names.
        if (!fields || fields->empty() || (*fields)[0] != "BusObjAndSpec")
            continue;
        // Each further field is a string form of its own and is split again. addDefinition passes
        // over the records that are no definition, such as the object's own.
        for (size_t i = 2; i < fields->size(); ++i)
            if (const auto record = fieldsOf((*fields)[i]))
                addDefinition(*record, out);
    }
    return out;
}

bool isCount(const std::string& field)
{
    // At most six digits, which keeps long digit strings from being taken for a count of objects.
    return !field.empty() && field.size() < 7 && field.find_first_not_of("0123456789") == std::string::npos;
}

bool isFlag(const std::string& field)
{
    return field == "true" || field == "false";
}

// A value on one line of its own: control characters become blanks.
std::string oneLine(std::string text)
{
    // The cast matters where char is signed: without it the bytes of a UTF-8 sequence would be
    // negative and turn into blanks too.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

// Walks the flat field list with one cursor that nested calls of object share, each call leaving
// it behind the record it wrote. Both constructor arguments are kept by reference and must outlive
// the Writer. After a false result the text is incomplete and has to be thrown away.
class Writer {
public:
    Writer(const std::vector<std::string>& fields, const Definitions& definitions)
        : m_fields(fields),
          m_definitions(definitions)
    {}
    // Writes the object whose record starts at the next field; false when
    // the fields end early or hold no record there.
    bool object(const std::string& label, int depth)
    {
        // Five fields are enough to read the name and to look at the field behind the version,
        // which is either the delta flag or the verb.
        if (depth > kMaxDepth || m_next + 5 > m_fields.size() || m_fields[m_next] != "BusinessObject")
            return false;
        const std::string name = m_fields[m_next + 2];
        m_next += 4;
        // The flag is optional and recognised only by its text; whether it was there also decides
        // if containers further down may carry one.
        const bool withDelta = isFlag(m_fields[m_next]);
        if (withDelta)
            ++m_next;
        // Checked again because the flag moved the cursor: verb, locale and count must still be
        // there.
        if (m_next + 3 > m_fields.size())
            return false;
        const std::string verb = m_fields[m_next];
        m_next += 2; // the verb and the locale
        const long count = std::strtol(m_fields[m_next++].c_str(), nullptr, 10);
        m_out += "StartBO: " + oneLine(label) + "\n";
        m_out += "BusinessObject = " + oneLine(name) + "\n";
        m_out += "Verb = " + oneLine(verb == "null" ? std::string() : verb) + "\n";
        auto known = m_definitions.find(name);
        const std::vector<Attribute>* attributes = known != m_definitions.end() ? &known->second : nullptr;
        // A definition with another number of attributes would put names on the wrong values, so
        // positional names are used instead.
        if (attributes != nullptr && static_cast<long>(attributes->size()) != count)
            attributes = nullptr;
        for (long i = 0; i < count; ++i) {
            if (m_next >= m_fields.size())
                return false;
            // The attribute is settled before the cursor moves, since guessed looks at the value
            // and the fields after it.
            Attribute a;
            if (attributes != nullptr)
                a = (*attributes)[static_cast<size_t>(i)];
            else
                a = guessed(i);
            const std::string& value = m_fields[m_next++];
            // The two special values stand in place of a count, so an object attribute holding one
            // is written like a plain value.
            if (!a.object || value == "QvIgnore" || value == "QvBlank") {
                m_out += a.name + " = " + oneLine(value) + "\n";
                continue;
            }
            const long children = std::strtol(value.c_str(), nullptr, 10);
            // A text without leading digits, such as "null", converts to 0 and is therefore
            // written as ignored, like a count of 0.
            if (children <= 0) {
                m_out += a.name + " = QvIgnore\n";
                continue;
            }
            if (a.multiple && withDelta && m_next < m_fields.size() && isFlag(m_fields[m_next]))
                ++m_next; // the container's delta flag
            m_out += a.name + " = \nStartChild\n";
            for (long j = 0; j < children; ++j) {
                // Children of a multiple attribute Items are labelled Items[0], Items[1]; a single
                // child carries the bare attribute name.
                const std::string childLabel = a.multiple ? a.name + "[" + std::to_string(j) + "]" : a.name;
                if (!object(childLabel, depth + 1))
                    return false;
            }
            m_out += "EndChild\n";
        }
        m_out += "EndBO\n";
        return true;
    }
    const std::string& text() const { return m_out; }

private:
    // An attribute of an object whose definition is not known: named by its
    // place; it holds objects when its value is a count followed by their
    // records (a container's delta flag between).
    Attribute guessed(long index) const
    {
        // Only looks ahead and moves nothing; object consumes the count and the flag afterwards.
        Attribute a;
        a.name = "Attribute" + std::to_string(index + 1);
        if (m_next + 1 < m_fields.size() && isCount(m_fields[m_next])) {
            if (m_fields[m_next + 1] == "BusinessObject") {
                a.object = true;
                // A count of 1 directly before a record is taken for a single object, so its label
                // gets no index; 2 or more must be a container.
                a.multiple = m_fields[m_next] != "1";
            } else if (m_next + 2 < m_fields.size() && isFlag(m_fields[m_next + 1]) &&
                       m_fields[m_next + 2] == "BusinessObject") {
                // A flag between count and record occurs only with containers, so this one is
                // multiple even when its count is 1.
                a.object = true;
                a.multiple = true;
            }
        }
        return a;
    }

    const std::vector<std::string>& m_fields;
    const Definitions& m_definitions;
    size_t m_next = 0;
    std::string m_out;
};

// A field of a string form: its length in UTF-16 units, 0x03, its text.
void appendField(std::string& out, const std::string& text)
{
    // The counterpart of fieldsOf. Continuation bytes (10xxxxxx) add nothing and a four-byte
    // character adds two: a two-byte letter gets length 1, a character outside the basic plane
    // length 2.
    size_t units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    out += std::to_string(units) + '\x03' + text;
}

// Turns the lines of a dump back into a string form by recursive descent, with one line cursor
// shared by the nested calls. It appends to out only once an object has been read whole.
class Reader {
public:
    explicit Reader(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    // Reads the object whose "StartBO" line is next into its record.
    bool object(std::string& out, int depth)
    {
        // The label after "StartBO: " is not kept, since a record has no place for it.
        if (depth > kMaxDepth || !next().starts_with("StartBO: "))
            return false;
        std::string name, verb;
        if (!value(next(), "BusinessObject", name) || !value(next(), "Verb", verb))
            return false;
        // The values are collected apart because their count stands before them in the record and
        // is known only at "EndBO".
        std::string values;
        int count = 0;
        for (;;) {
            if (m_next >= m_lines.size())
                return false;
            const std::string line = next();
            if (line == "EndBO")
                break;
            // The first " = " separates name and value, so a value that contains one itself stays
            // whole.
            const size_t eq = line.find(" = ");
            if (eq == std::string::npos)
                return false;
            ++count;
            // The next line decides the kind of this attribute: before "StartChild" its own text
            // is ignored and the children make its value.
            if (m_next < m_lines.size() && m_lines[m_next] == "StartChild") {
                ++m_next;
                std::string children;
                int n = 0;
                // This cannot stall: a line that opens no object makes the nested call fail.
                while (m_next < m_lines.size() && m_lines[m_next] != "EndChild") {
                    if (!object(children, depth + 1))
                        return false;
                    ++n;
                }
                if (m_next >= m_lines.size())
                    return false;
                ++m_next; // EndChild
                // No delta flag follows the count, which agrees with the header below, where none
                // is written either; the Writer expects one in a container only if the object has
                // its own.
                appendField(values, std::to_string(n));
                values += children;
            } else {
                // An empty text is "null" in a string form, as the kit writes it.
                const std::string value = line.substr(eq + 3);
                appendField(values, value.empty() ? "null" : value);
            }
        }
        appendField(out, "BusinessObject");
        appendField(out, "4.2.0.0");
        appendField(out, name);
        appendField(out, "1.0.0");
        // The Writer shows the verb "null" as an empty text; this is the way back.
        appendField(out, verb.empty() ? "null" : verb);
        appendField(out, "en_US");
        appendField(out, std::to_string(count));
        // These are encoded fields already; passing them through appendField would wrap them in a
        // single one.
        out += values;
        return true;
    }
    bool atEnd() const { return m_next >= m_lines.size(); }

private:
    // Past the last line this gives an empty text, which matches none of the expected lines, so a
    // dump cut short fails without a bounds check at each call.
    std::string next() { return m_next < m_lines.size() ? m_lines[m_next++] : std::string(); }
    static bool value(const std::string& line, const std::string& key, std::string& out)
    {
        const std::string head = key + " = ";
        // Also takes "Verb =" without the final blank, as left when trailing blanks were stripped;
        // the value is then empty.
        if (line.rfind(head, 0) != 0 && line != key + " =")
            return false;
        out = line.size() > head.size() ? line.substr(head.size()) : std::string();
        return true;
    }

    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

} // namespace

std::optional<std::string> recordOf(const std::string& dump)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < dump.size()) {
        size_t end = dump.find('\n', from);
        if (end == std::string::npos)
            end = dump.size();
        // Line ends may be LF or CRLF, and empty lines are dropped, so blank lines between the
        // parts of a dump do no harm.
        std::string line = dump.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        from = end + 1;
    }
    if (lines.empty() || lines.front() + "\n" != kHeading)
        return std::nullopt;
    lines.erase(lines.begin());
    Reader reader(std::move(lines));
    std::string record;
    // Lines left over after the outermost "EndBO" make the whole text invalid.
    if (!reader.object(record, 0) || !reader.atEnd())
        return std::nullopt;
    return record;
}

std::string dumpOf(const std::string& record, const std::vector<std::string>& definitionSources)
{
    const auto fields = fieldsOf(record);
    // More than two fields are needed because the name, field 2, becomes the label of the
    // outermost object.
    if (fields && fields->size() > 2 && (*fields)[0] == "BusinessObject") {
        const Definitions definitions = definitionsOf(definitionSources);
        Writer writer(*fields, definitions);
        // If writing fails half-way, the partial text is dropped and the record is treated as
        // plain text below.
        if (writer.object((*fields)[2], 0))
            return kHeading + writer.text();
    }
    // Not an object: its '|'-separated fields one a line.
    std::string dump = kHeading;
    // A record "a|b" gives the heading and then the lines "a" and "b"; the last one gets no
    // newline of its own.
    for (char c : record)
        dump += c == '|' ? '\n' : c;
    return dump;
}

} // namespace simbodump
