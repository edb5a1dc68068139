// The registry tree, the changes applied to it, and its regedit-export-like
// text form:
//
//   [HKEY_CURRENT_USER\Software\Orrisant\Tool]
//   @="default value"
//   "Name"="escaped \"string\""
//   "Count"=dword:0000002a
//   "Blob"=hex:01,02,ff
//   "Path"=hex(2):25,00
//
// A REG_SZ is written as a quoted string only when it is exactly one
// zero-terminated string without other control characters; every other value
// keeps its exact bytes in hex(type) form, so a write/read cycle is lossless.
#include "regstore.h"

#include <win/registry.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

namespace win_internal {

namespace {

constexpr const char* kRootNames[kRegRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                                   "HKEY_USERS"};

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = FoldAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Appends s quoted, escaping what the parser unescapes.
void AppendQuoted(std::string& out, std::string_view s)
{
    out += '"';
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c; break;
        }
    }
    out += '"';
}

// Parses a quoted string at the start of s; returns it and advances s past it.
std::optional<std::string> ParseQuoted(std::string_view& s)
{
    if (s.empty() || s.front() != '"')
        return std::nullopt;
    std::string out;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (c == '\\') {
            if (++i == s.size())
                return std::nullopt;
            switch (s[i]) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return std::nullopt;
            }
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<BYTE>> ParseHexList(std::string_view s)
{
    std::vector<BYTE> bytes;
    s = Trim(s);
    if (s.empty())
        return bytes;
    size_t pos = 0;
    while (true) {
        size_t comma = s.find(',', pos);
        std::string_view item = Trim(s.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
        if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0)
            return std::nullopt;
        bytes.push_back(static_cast<BYTE>(HexDigit(item[0]) * 16 + HexDigit(item[1])));
        if (comma == std::string_view::npos)
            return bytes;
        pos = comma + 1;
    }
}

// Parses the data part of a value line (after "=").
bool ParseValueData(std::string_view s, RegValue& value)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '"') {
        auto str = ParseQuoted(s);
        if (!str || !Trim(s).empty())
            return false;
        value.type = REG_SZ;
        value.data.assign(str->begin(), str->end());
        value.data.push_back(0);
        return true;
    }
    if (s.starts_with("dword:")) {
        std::string_view digits = s.substr(6);
        if (digits.empty() || digits.size() > 8)
            return false;
        DWORD v = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0)
                return false;
            v = v * 16 + static_cast<DWORD>(HexDigit(c));
        }
        value.type = REG_DWORD;
        value.data = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                      static_cast<BYTE>(v >> 24)};
        return true;
    }
    DWORD type = REG_BINARY;
    if (s.starts_with("hex:")) {
        s.remove_prefix(4);
    } else if (s.starts_with("hex(")) {
        size_t close = s.find("):");
        if (close == std::string_view::npos || close == 4 || close > 12)
            return false;
        type = 0;
        for (char c : s.substr(4, close - 4)) {
            if (HexDigit(c) < 0)
                return false;
            type = type * 16 + static_cast<DWORD>(HexDigit(c));
        }
        s.remove_prefix(close + 2);
    } else {
        return false;
    }
    auto bytes = ParseHexList(s);
    if (!bytes)
        return false;
    value.type = type;
    value.data = std::move(*bytes);
    return true;
}

// Parses a whole value line; false for anything malformed.
bool ParseValueLine(std::string_view line, RegValue& value)
{
    if (line.starts_with("@")) {
        value.name.clear();
        line.remove_prefix(1);
    } else {
        auto name = ParseQuoted(line);
        if (!name)
            return false;
        value.name = std::move(*name);
    }
    line = Trim(line);
    if (line.empty() || line.front() != '=')
        return false;
    return ParseValueData(line.substr(1), value);
}

// Splits "HKEY_...\a\b" into a root index and components.
bool ParseSectionName(std::string_view name, int& root, std::vector<std::string>& path)
{
    path.clear();
    std::string_view first = name.substr(0, name.find('\\'));
    auto it = std::find_if(std::begin(kRootNames), std::end(kRootNames),
                           [&](const char* r) { return RegNameEquals(r, first); });
    if (it == std::end(kRootNames))
        return false;
    root = static_cast<int>(it - std::begin(kRootNames));
    if (first.size() == name.size())
        return true;
    std::string_view rest = name.substr(first.size() + 1);
    while (true) {
        size_t sep = rest.find('\\');
        std::string_view part = rest.substr(0, sep);
        if (part.empty() || path.size() == kMaxKeyDepth)
            return false;
        path.emplace_back(part);
        if (sep == std::string_view::npos)
            return true;
        rest.remove_prefix(sep + 1);
    }
}

bool IsPlainString(const RegValue& v)
{
    if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0)
        return false;
    return std::none_of(v.data.begin(), v.data.end() - 1,
                        [](BYTE b) { return b == 0x7f || (b < 0x20 && b != '\n' && b != '\r' && b != '\t'); });
}

void FormatValue(std::string& out, const RegValue& v)
{
    if (v.name.empty())
        out += '@';
    else
        AppendQuoted(out, v.name);
    out += '=';
    char buf[32];
    if (IsPlainString(v)) {
        AppendQuoted(out, std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD d = v.data[0] | (DWORD(v.data[1]) << 8) | (DWORD(v.data[2]) << 16) | (DWORD(v.data[3]) << 24);
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        out += buf;
    } else {
        if (v.type == REG_BINARY) {
            out += "hex:";
        } else {
            std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
            out += buf;
        }
        for (size_t i = 0; i < v.data.size(); ++i) {
            std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
            out += buf;
        }
    }
    out += '\n';
}

// path is the node's full name; children extend it in place and restore it.
void FormatNode(std::string& out, const RegNode& node, std::string& path, bool isRoot)
{
    if (!isRoot || !node.values.empty()) {
        out += '[';
        out += path;
        out += "]\n";
        for (const RegValue& v : node.values)
            FormatValue(out, v);
        out += '\n';
    }
    const size_t length = path.size();
    for (const auto& child : node.children) {
        path += '\\';
        path += child->name;
        FormatNode(out, *child, path, false);
        path.resize(length);
    }
}

} // namespace

bool RegNameEquals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

const char* RegRootName(int root)
{
    return kRootNames[root];
}

RegNode* RegNode::FindChild(std::string_view childName) const
{
    auto it = std::find_if(children.begin(), children.end(),
                           [&](const auto& c) { return RegNameEquals(c->name, childName); });
    return it == children.end() ? nullptr : it->get();
}

RegValue* RegNode::FindValue(std::string_view valueName)
{
    auto it =
        std::find_if(values.begin(), values.end(), [&](const RegValue& v) { return RegNameEquals(v.name, valueName); });
    return it == values.end() ? nullptr : &*it;
}

RegNode* RegNode::AddChild(std::string_view childName)
{
    if (RegNode* existing = FindChild(childName))
        return existing;
    auto node = std::make_unique<RegNode>();
    node->name = std::string(childName);
    children.push_back(std::move(node));
    return children.back().get();
}

bool RegNode::RemoveChild(const RegNode* child)
{
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children.end())
        return false;
    children.erase(it);
    return true;
}

RegNode* RegTree::Find(int root, const std::vector<std::string>& path)
{
    RegNode* node = &roots[static_cast<size_t>(root)];
    for (const std::string& part : path) {
        node = node->FindChild(part);
        if (!node)
            return nullptr;
    }
    return node;
}

bool RegTree::Apply(const RegChange& change)
{
    using Kind = RegChange::Kind;
    if (change.kind == Kind::CreateKey) {
        RegNode* node = &roots[static_cast<size_t>(change.root)];
        bool created = false;
        for (const std::string& part : change.path) {
            RegNode* child = node->FindChild(part);
            created = created || !child;
            node = child ? child : node->AddChild(part);
        }
        return created;
    }
    RegNode* node = Find(change.root, change.path);
    if (!node)
        return false;
    switch (change.kind) {
    case Kind::SetValue:
        if (RegValue* v = node->FindValue(change.valueName)) {
            if (v->type == change.type && v->data == change.data)
                return false;
            v->type = change.type;
            v->data = change.data;
        } else {
            node->values.push_back(RegValue{change.valueName, change.type, change.data});
        }
        return true;
    case Kind::DeleteValue:
        if (const RegValue* v = node->FindValue(change.valueName)) {
            node->values.erase(node->values.begin() + (v - node->values.data()));
            return true;
        }
        return false;
    case Kind::EmptyKey: {
        const bool changed = !node->children.empty() || !node->values.empty();
        node->children.clear();
        node->values.clear();
        return changed;
    }
    case Kind::DeleteKey:
    case Kind::DeleteTree: {
        if (change.path.empty() || (change.kind == Kind::DeleteKey && !node->children.empty()))
            return false;
        RegNode* parent = Find(change.root, std::vector<std::string>(change.path.begin(), change.path.end() - 1));
        return parent->RemoveChild(node);
    }
    case Kind::CreateKey: break;
    }
    return false;
}

RegParseResult ParseRegistryText(std::string_view text, RegTree& tree)
{
    RegParseResult result;
    RegNode* current = nullptr; // null: before the first valid section
    int lineNo = 0;
    auto bad = [&](int at) {
        if (result.badLines++ == 0)
            result.firstBadLine = at;
    };

    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string logical(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        const int startLine = ++lineNo;
        // Hex data may continue on the next line after a trailing backslash.
        while (!Trim(logical).empty() && Trim(logical).back() == '\\' && !Trim(logical).starts_with("[") &&
               !text.empty()) {
            logical = std::string(Trim(logical));
            logical.pop_back();
            eol = text.find('\n');
            logical += std::string(Trim(text.substr(0, eol)));
            text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
            ++lineNo;
        }
        std::string_view line = Trim(logical);
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF"))
            line = Trim(line.substr(3));
        if (line.empty() || line.front() == ';' || line.front() == '#' || line == "REGEDIT4" ||
            line == "Windows Registry Editor Version 5.00")
            continue;
        if (line.front() == '[') {
            int root = 0;
            std::vector<std::string> path;
            current = nullptr;
            if (line.back() != ']' || !ParseSectionName(line.substr(1, line.size() - 2), root, path)) {
                bad(startLine);
                continue;
            }
            current = &tree.roots[static_cast<size_t>(root)];
            for (const std::string& part : path)
                current = current->AddChild(part);
            continue;
        }
        RegValue value;
        if (!current || !ParseValueLine(line, value)) {
            bad(startLine);
            continue;
        }
        if (RegValue* existing = current->FindValue(value.name)) {
            existing->type = value.type;
            existing->data = std::move(value.data);
        } else {
            current->values.push_back(std::move(value));
        }
    }
    return result;
}

std::string FormatRegistryText(const RegTree& tree)
{
    std::string out = "; Per-user registry of the Orrisant tools, one section per key.\n"
                      "; Written by the programs; edit only while none of them runs.\n\n";
    for (int r = 0; r < kRegRootCount; ++r) {
        std::string path = kRootNames[r];
        FormatNode(out, tree.roots[static_cast<size_t>(r)], path, true);
    }
    return out;
}

} // namespace win_internal
