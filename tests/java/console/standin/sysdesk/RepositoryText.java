package standin.sysdesk;

import com.veltrane.ptools.qtools.dataloom.objects.ZTBusObjAttribute;
import com.veltrane.ptools.qtools.dataloom.objects.ZTBusObjVerb;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/**
 * Reads one business object definition out of a repository text file (UTF-8,
 * line ends LF or CR LF): a header block, then definition blocks with their
 * attribute, verb and property blocks, each ended by "[End]". Keys and block
 * headers compare ignoring case; a "DefaultValue" line keeps the blanks of
 * its value but the one after "=". An attribute without a Cardinality or
 * MaxLength line gets "1" and "255", as the tools' own reader gives it.
 */
final class RepositoryText {
    static final String[] BASIC_TYPES = {"Boolean", "Integer", "Float", "Double", "String", "Date", "LongText"};

    /** What the console lists of one definition. */
    static final class Definition {
        String name;
        String appInfo;
        final List<ZTBusObjAttribute> attributes = new ArrayList<>();
        final List<ZTBusObjVerb> verbs = new ArrayList<>();
    }

    private RepositoryText() {}

    static boolean isBasicType(String type) {
        for (String basic : BASIC_TYPES)
            if (basic.equalsIgnoreCase(type))
                return true;
        return false;
    }

    /** The definition of that name in the file, null when the file holds none. */
    static Definition read(File file, String name) throws IOException {
        String text = new String(Files.readAllBytes(file.toPath()), StandardCharsets.UTF_8);
        Definition current = null;
        ZTBusObjAttribute attribute = null;
        ZTBusObjVerb verb = null;
        String block = ""; // "", "attribute", "verb" or "property" inside a definition
        for (String piece : text.split("\n")) {
            String line = piece.stripLeading();
            boolean defaultValue = line.startsWith("DefaultValue");
            line = defaultValue ? line.replaceAll("[\r\n]+$", "") : line.strip();
            if (line.isEmpty())
                continue;
            if (line.equalsIgnoreCase("[BusinessObjectDefinition]")) {
                current = new Definition();
                block = "";
                continue;
            }
            if (current == null)
                continue; // the header block
            if (line.equalsIgnoreCase("[Attribute]")) {
                attribute = new ZTBusObjAttribute();
                attribute.m_intPos = current.attributes.size() + 1;
                attribute.m_strCardinality = "1";
                attribute.m_strMaxLength = "255";
                attribute.m_strType = "";
                attribute.m_isSimpleType = false;
                current.attributes.add(attribute);
                block = "attribute";
                continue;
            }
            if (line.equalsIgnoreCase("[Verb]")) {
                verb = new ZTBusObjVerb();
                verb.m_strAppInfo = "";
                current.verbs.add(verb);
                block = "verb";
                continue;
            }
            if (line.equalsIgnoreCase("[Property]")) {
                block = "property";
                continue;
            }
            if (line.regionMatches(true, 0, "[End]", 0, 5)) {
                if (!block.isEmpty()) {
                    block = "";
                    continue;
                }
                if (name.equals(current.name))
                    return current;
                current = null;
                continue;
            }
            int eq = line.indexOf('=');
            if (eq < 0)
                continue;
            String key = line.substring(0, eq).strip();
            String rest = line.substring(eq + 1);
            String value = defaultValue ? (rest.isEmpty() ? "" : rest.substring(1)) : rest.strip();
            if (block.equals("attribute"))
                setAttribute(attribute, key, value);
            else if (block.equals("verb")) {
                if (key.equalsIgnoreCase("Name"))
                    verb.m_strName = value;
                else if (key.equalsIgnoreCase("AppSpecificInfo"))
                    verb.m_strAppInfo = value;
            } else if (block.isEmpty()) {
                if (key.equalsIgnoreCase("Name"))
                    current.name = value;
                else if (key.equalsIgnoreCase("AppSpecificInfo"))
                    current.appInfo = value;
            }
        }
        return null;
    }

    private static void setAttribute(ZTBusObjAttribute a, String key, String value) {
        if (key.equalsIgnoreCase("Name"))
            a.m_strName = value;
        else if (key.equalsIgnoreCase("Type")) {
            a.m_strType = value;
            a.m_isSimpleType = isBasicType(value);
        } else if (key.equalsIgnoreCase("ContainedObjectVersion"))
            a.m_strTypeVersion = value;
        else if (key.equalsIgnoreCase("Relationship"))
            a.m_strRel = value;
        else if (key.equalsIgnoreCase("Cardinality"))
            a.m_strCardinality = value;
        else if (key.equalsIgnoreCase("MaxLength"))
            a.m_strMaxLength = value;
        else if (key.equalsIgnoreCase("IsKey"))
            a.m_isKey = value.equalsIgnoreCase("true");
        else if (key.equalsIgnoreCase("IsForeignKey"))
            a.m_isForeignKey = value.equalsIgnoreCase("true");
        else if (key.equalsIgnoreCase("IsRequired"))
            a.m_isRequired = value.equalsIgnoreCase("true");
        else if (key.equalsIgnoreCase("AppSpecificInfo"))
            a.m_strAppInfo = value;
        else if (key.equalsIgnoreCase("DefaultValue"))
            a.m_strDefaultValue = value;
        else if (key.equalsIgnoreCase("Comments"))
            a.m_strComments = value;
    }
}
