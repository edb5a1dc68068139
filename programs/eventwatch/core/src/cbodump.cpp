/*
 * Turns dump text into a tree in one forward pass. The line reader cuts out one name and value,
 * sorts the name into a kind and returns the position of the next line. A shared cursor feeds
 * those lines both to the top-level loop and to a recursive object reader, so a nested call takes
 * up exactly where its caller stopped, and the caller resumes after the nested EndBO.
 */
#include <eventwatchcore/cbodump.h>

#include <cctype>

namespace eventwatch {

namespace {

// Letter case is ignored, and a name outside the table counts as an attribute rather than an
// error.
int KindOf(const CString& strName)
{
    static const std::pair<const char*, int> kKinds[] = {
        {"BusinessObject", BODumpLine::kName},     {"Verb", BODumpLine::kVerb},
        {"StartHeader", BODumpLine::kStartHeader}, {"EndHeader", BODumpLine::kEndHeader},
        {"StartBO", BODumpLine::kStartBO},         {"EndBO", BODumpLine::kEndBO},
        {"StartChild", BODumpLine::kStartChild},   {"EndChild", BODumpLine::kEndChild}};
    for (const auto& [name, kind] : kKinds)
        if (strName.CompareNoCase(name) == 0)
            return kind;
    return BODumpLine::kAttribute;
}

struct Reader {
    // Held by reference, so the text must outlive the reader.
    const CString& text;
    int pos = 0;

    bool Next(BODumpLine& line)
    {
        if (pos >= text.GetLength())
            return false;
        pos = BODumpLine::Read(text, pos, line);
        return true;
    }

    // One object under parent, up to its EndBO line (or the end).
    void ReadObject(BODumpItem& parent, CString& strName, CString& strVerb)
    {
        bool bHasAttribute = false;
        // An index, not a pointer, because adding to the children can move them.
        size_t lastAttribute = 0;
        int childIndex = 0;
        BODumpLine line;
        while (Next(line)) {
            switch (line.nKind) {
            case BODumpLine::kName: strName = line.strValue; break;
            case BODumpLine::kVerb: strVerb = line.strValue; break;
            case BODumpLine::kAttribute:
                parent.children.push_back({line.strName, line.strValue, {}});
                bHasAttribute = true;
                lastAttribute = parent.children.size() - 1;
                break;
            // The count is local to this call, so lists inside a contained object leave it alone.
            case BODumpLine::kStartChild: childIndex = 0; break;
            case BODumpLine::kStartBO: {
                // Under the last attribute, or (none yet) under the object itself.
                BODumpItem& holder = bHasAttribute ? parent.children[lastAttribute] : parent;
                holder.children.push_back({line.strValue, CString(), {}});
                const size_t child = holder.children.size() - 1;
                CString name, verb;
                // The nested call adds only below this child, so neither holder's vector nor
                // parent's grows and the reference stays valid.
                ReadObject(holder.children[child], name, verb);
                if (bHasAttribute) {
                    BODumpItem& attribute = parent.children[lastAttribute];
                    if (name.IsEmpty()) {
                        attribute.strLabel = line.strValue;
                        attribute.strValue = "<null>";
                    } else {
                        // The second object of a list, named Address with verb Create, gives
                        // "Address[1].Create", replacing the attribute's own name.
                        attribute.strLabel.Format("%s[%d].%s", name.GetString(), childIndex, verb.GetString());
                    }
                }
                ++childIndex;
                break;
            }
            // Without an EndBO the loop ends with the text, and what was read is kept.
            case BODumpLine::kEndBO: return;
            default: break;
            }
        }
    }
};

} // namespace

int BODumpLine::Read(const CString& strText, int nPos, BODumpLine& line)
{
    const int length = strText.GetLength();
    // Callers reuse one line object, so old values must be cleared first.
    line = BODumpLine();
    // Up to the first letter or "<".
    while (nPos < length && !std::isalpha(static_cast<unsigned char>(strText[nPos])) && strText[nPos] != '<')
        ++nPos;
    // -1 means not found yet.
    int nameStart = nPos, nameEnd = -1, valueStart = -1, valueEnd = -1;
    int end = nPos;
    while (end < length && strText[end] != '\n' && strText[end] != '\r')
        ++end;
    for (int i = nPos; i < end; ++i) {
        const char c = strText[i];
        if (c == '<') {
            nameStart = i + 1;
            // Only the first separator splits: "Time: 10:30" gives the name "Time" and the value
            // "10:30". In "<StartBO: Item>" the bracket moves the name's start and the closing one
            // ends the value "Item".
            nameEnd = -1;
        } else if (valueStart < 0 && (c == '=' || c == ':') && nameEnd < 0) {
            nameEnd = i;
            valueStart = i + 1;
        } else if (c == '>') {
            if (valueStart >= 0 && valueEnd < 0)
                valueEnd = i;
            else if (nameEnd < 0)
                nameEnd = i;
        }
    }
    if (nameEnd < 0)
        nameEnd = end;
    if (valueStart >= 0 && valueEnd < 0)
        valueEnd = end;
    line.strName = strText.Mid(nameStart, std::max(nameEnd - nameStart, 0));
    if (valueStart >= 0)
        line.strValue = strText.Mid(valueStart, std::max(valueEnd - valueStart, 0));
    line.strName.Trim();
    line.strValue.Trim();
    // Needs the trimmed name, since the table is compared in full.
    line.nKind = KindOf(line.strName);
    if (line.strValue.CompareNoCase("QvIgnore") == 0)
        line.strValue = "<null>";
    else if (line.strValue.CompareNoCase("QvBlank") == 0)
        line.strValue = "<none>";
    // The next line starts after the line end (a CR LF pair counts once).
    if (end < length && strText[end] == '\r' && end + 1 < length && strText[end + 1] == '\n')
        return end + 2;
    // The result is past the starting position whenever that lay inside the text, so reading loops
    // end.
    return end < length ? end + 1 : length;
}

BODumpTree BODumpTree::Parse(const CString& strText)
{
    BODumpTree tree;
    Reader reader{strText};
    BODumpItem root;
    BODumpLine line;
    while (reader.Next(line)) {
        // Outside an object only attributes and StartBO count; other kinds are passed over.
        if (line.nKind == BODumpLine::kAttribute) {
            root.children.push_back({line.strName, line.strValue, {}});
        } else if (line.nKind == BODumpLine::kStartBO) {
            reader.ReadObject(root, tree.strName, tree.strVerb);
        }
    }
    tree.items = std::move(root.children);
    return tree;
}

} // namespace eventwatch
