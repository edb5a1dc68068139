package standin.sysdesk;

import java.io.StringReader;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.xml.sax.InputSource;

/**
 * The console's translation of an activity (a code unit) into Java, for the
 * stand-in console. Kind 1 is the code of a map, kind 2 that of a
 * collaboration template; the text says which it was made for.
 *
 * A map operation's code unit (one block "Translator/Map/...") becomes the
 * statements that operation stands for: a copy, a join with its delimiters,
 * a split at its separator, a set value, a submap call, an identity
 * relationship. Any other code unit (a custom operation's activity) becomes
 * its ports read from and written to their attributes, its constants, and
 * its blocks in the order their inputs are ready, linked through local
 * variables. Text that is no code unit gives a comment that says so.
 */
final class JavaTranslator {
    private JavaTranslator() {}

    /** The element's name without its prefix. */
    private static String local(Node node) {
        String name = node.getNodeName();
        int colon = name.indexOf(':');
        return colon >= 0 ? name.substring(colon + 1) : name;
    }

    private static List<Element> children(Element parent, String name) {
        List<Element> found = new ArrayList<>();
        for (Node child = parent.getFirstChild(); child != null; child = child.getNextSibling())
            if (child instanceof Element && (name == null || local(child).equals(name)))
                found.add((Element) child);
        return found;
    }

    /** An attribute of the code-unit namespace, whatever its prefix ("" when absent). */
    private static String attr(Element element, String name) {
        if (element.hasAttribute("snp:" + name))
            return element.getAttribute("snp:" + name);
        for (int i = 0; i < element.getAttributes().getLength(); ++i) {
            Node a = element.getAttributes().item(i);
            if (local(a).equals(name) && !a.getNodeName().startsWith("xmlns"))
                return a.getNodeValue();
        }
        return "";
    }

    private static String text(Element element, String name) {
        List<Element> found = children(element, name);
        return found.isEmpty() ? "" : found.get(0).getTextContent();
    }

    private static String quoted(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default: out.append(c);
            }
        }
        return out.append('"').toString();
    }

    /** A Java name made of a text: letters, digits and '_' kept, anything else '_'. */
    private static String identifier(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray())
            out.append(Character.isLetterOrDigit(c) && c < 128 ? c : '_');
        if (out.length() == 0 || Character.isDigit(out.charAt(0)))
            out.insert(0, '_');
        return out.toString();
    }

    /** One attribute path of a map operation (a value's BOAttr). */
    private static final class Path {
        final String variable;
        final String attribute;

        Path(Element boAttr) {
            variable = text(boAttr, "BusObjName");
            attribute = text(boAttr, "AttrPath");
        }

        String read() {
            return attribute.isEmpty() ? identifier(variable) : identifier(variable) + ".get(" + quoted(attribute) + ")";
        }

        String readText() {
            return attribute.isEmpty() ? "String.valueOf(" + identifier(variable) + ")"
                                       : identifier(variable) + ".getString(" + quoted(attribute) + ")";
        }

        String write(String value) {
            return attribute.isEmpty() ? identifier(variable) + " = " + value + ";"
                                       : identifier(variable) + ".set(" + quoted(attribute) + ", " + value + ");";
        }

        @Override
        public String toString() {
            return attribute.isEmpty() ? variable : variable + "." + attribute;
        }
    }

    private static Map<String, Element> params(Element call) {
        Map<String, Element> byName = new LinkedHashMap<>();
        for (Element param : children(call, "with-param"))
            byName.put(attr(param, "name"), param);
        return byName;
    }

    private static List<Path> paths(Element param) {
        List<Path> found = new ArrayList<>();
        if (param != null)
            for (Element value : children(param, "value"))
                for (Element boAttr : children(value, "BOAttr"))
                    found.add(new Path(boAttr));
        return found;
    }

    private static List<String> values(Element param) {
        List<String> found = new ArrayList<>();
        if (param != null)
            for (Element value : children(param, "value"))
                found.add(value.getTextContent());
        return found;
    }

    private static String first(List<String> values) {
        return values.isEmpty() ? "" : values.get(0);
    }

    /** The Java text of a code unit; kind 2 is a collaboration template's code, any other a map's. */
    static String translate(String text, int kind) {
        String made = kind == 2 ? "collaboration template" : "map";
        Element root;
        try {
            // Not namespace-aware: a code unit whose prefix is declared by its
            // host, not in the text, reads as well.
            root = SysdeskConsole.secureBuilder().parse(new InputSource(new StringReader(text == null ? "" : text)))
                       .getDocumentElement();
        } catch (Exception e) {
            return "// The console could not read this activity as a code unit (" + made + " code).\n";
        }
        if (!local(root).equals("codeUnit"))
            return "// The console could not read this activity as a code unit (" + made + " code).\n";
        StringBuilder java = new StringBuilder();
        List<Element> calls = children(root, "call-template");
        boolean operation = calls.size() == 1 && children(root, "port").isEmpty()
                            && attr(calls.get(0), "type").startsWith("Translator/Map/");
        String label = attr(root, "label");
        java.append("// ").append(!label.isEmpty() ? label : operation ? "Map operation" : "Activity")
            .append(": generated by the console for a ").append(made).append(".\n");
        if (!attr(root, "desc").isEmpty())
            java.append("// ").append(attr(root, "desc").replace('\n', ' ').replace('\r', ' ')).append("\n");
        if (operation)
            mapOperation(calls.get(0), java);
        else
            activity(root, java);
        return java.toString();
    }

    private static void mapOperation(Element call, StringBuilder java) {
        String type = attr(call, "type");
        Map<String, Element> p = params(call);
        List<Path> from = paths(p.get("fromAttr"));
        List<Path> to = paths(p.get("toAttr"));
        if (to.isEmpty()) {
            java.append("// The operation has no destination attribute: nothing is set.\n");
            return;
        }
        Path dest = to.get(0);
        switch (type) {
        case "Translator/Map/Move": {
            if (from.isEmpty()) {
                java.append("// Copy: the operation has no source attribute.\n");
                return;
            }
            java.append("// Copy ").append(from.get(0)).append(" to ").append(dest).append("\n");
            java.append(dest.write(from.get(0).read())).append("\n");
            break;
        }
        case "Translator/Map/Join": {
            List<String> delimiters = values(p.get("delimiter"));
            java.append("// Join");
            for (int i = 0; i < from.size(); ++i)
                java.append(i > 0 ? ", " : " ").append(from.get(i));
            java.append(" into ").append(dest).append("\n");
            java.append("StringBuilder joined = new StringBuilder();\n");
            // One delimiter more than the sources: before the first, between
            // each two, after the last; a missing or empty one adds nothing.
            for (int i = 0; i <= from.size(); ++i) {
                String delimiter = i < delimiters.size() ? delimiters.get(i) : "";
                if (!delimiter.isEmpty())
                    java.append("joined.append(").append(quoted(delimiter)).append(");\n");
                if (i < from.size())
                    java.append("joined.append(").append(from.get(i).readText()).append(");\n");
            }
            java.append(dest.write("joined.toString()")).append("\n");
            break;
        }
        case "Translator/Map/Split": {
            String index = first(values(p.get("splitIndex")));
            String separator = first(values(p.get("separator")));
            String source = from.isEmpty() ? "\"\"" : from.get(0).readText();
            java.append("// Piece ").append(index).append(" of ").append(from.isEmpty() ? "nothing" : from.get(0).toString())
                .append(" split at ").append(quoted(separator)).append(", into ").append(dest).append("\n");
            java.append("String[] pieces = ").append(source).append(".split(java.util.regex.Pattern.quote(")
                .append(quoted(separator)).append("), -1);\n");
            java.append("int piece = ").append(index.matches("-?\\d+") ? index : "0").append(";\n");
            java.append(dest.write("piece >= 0 && piece < pieces.length ? pieces[piece] : null")).append("\n");
            break;
        }
        case "Translator/Map/SetValue": {
            String value = first(values(p.get("value")));
            boolean isString = !"false".equals(first(values(p.get("valueIsString"))));
            java.append("// Set ").append(dest).append(" to ").append(isString ? quoted(value) : value).append("\n");
            java.append(dest.write(isString ? quoted(value) : value.isEmpty() ? "null" : value)).append("\n");
            break;
        }
        case "Translator/Map/Submap": {
            String submap = first(values(p.get("SubmapName")));
            String condition = first(values(p.get("condition")));
            java.append("// Run the submap ").append(submap).append(" into ").append(dest).append("\n");
            String indent = "";
            if (!condition.isEmpty()) {
                java.append("if (").append(condition).append(") {\n");
                indent = "    ";
            }
            java.append(indent).append("BusObj[] submapInputs = {");
            for (int i = 0; i < from.size(); ++i)
                java.append(i > 0 ? ", " : "").append(from.get(i).read());
            java.append("};\n");
            java.append(indent).append(dest.write("runSubmap(" + quoted(submap) + ", submapInputs)")).append("\n");
            if (!condition.isEmpty())
                java.append("}\n");
            break;
        }
        case "Translator/Map/Identity": {
            String relationship = first(values(p.get("relationship")));
            String participant = first(values(p.get("participant")));
            boolean appToGeneric = "true".equals(first(values(p.get("isAppSpecToGen"))));
            java.append("// Keep the identity relationship ").append(relationship).append(" (participant ")
                .append(participant).append(appToGeneric ? ", application-specific to generic)\n" : ", generic to application-specific)\n");
            java.append(dest.write("identityRelationship(" + quoted(relationship) + ", " + quoted(participant) + ", "
                                   + (from.isEmpty() ? "null" : from.get(0).read()) + ", " + appToGeneric + ")"))
                .append("\n");
            break;
        }
        default:
            java.append("// ").append(type).append(" has no translation.\n");
        }
    }

    /** What a block does with its inputs, as a Java expression (null: a statement of its own). */
    private static String blockExpression(String type, List<String> in) {
        String a = in.size() > 0 ? in.get(0) : "null";
        String b = in.size() > 1 ? in.get(1) : "null";
        switch (type) {
        case "General/String/Append Text": return "String.valueOf(" + a + ") + String.valueOf(" + b + ")";
        case "General/String/Upper Case": return "String.valueOf(" + a + ").toUpperCase()";
        case "General/String/Text Length": return "String.valueOf(" + a + ").length()";
        case "General/Math/Plus": return "toNumber(" + a + ") + toNumber(" + b + ")";
        case "General/Math/Minus": return "toNumber(" + a + ") - toNumber(" + b + ")";
        case "General/Math/Multiply": return "toNumber(" + a + ") * toNumber(" + b + ")";
        case "General/Math/Divide": return "toNumber(" + a + ") / toNumber(" + b + ")";
        default: {
            StringBuilder call = new StringBuilder("runBlock(" + quoted(type));
            for (String value : in)
                call.append(", ").append(value);
            return call.append(")").toString();
        }
        }
    }

    private static void activity(Element root, StringBuilder java) {
        Map<String, String> names = new HashMap<>(); // element id -> the Java variable holding its value
        Map<String, Integer> results = new HashMap<>(); // a block output's name -> how many were named so far
        List<String> outputs = new ArrayList<>();
        int constants = 0;
        for (Element port : children(root, "port")) {
            String name = identifier(attr(port, "name"));
            names.put(attr(port, "id"), name);
            if (!"in".equals(attr(port, "role")))
                continue;
            Path path = null;
            for (Element hook : children(port, "initialize"))
                for (Element call : children(hook, "call-template"))
                    for (Path found : paths(params(call).get("FromAttribute")))
                        path = found;
            java.append("Object ").append(name).append(" = ").append(path != null ? path.read() : "null").append(";\n");
        }
        for (Element constant : children(root, "constant")) {
            String name = "constant" + (++constants);
            names.put(attr(constant, "id"), name);
            java.append("Object ").append(name).append(" = ").append(quoted(text(constant, "value"))).append(";\n");
        }
        // The blocks in the order their inputs are ready; a block whose inputs
        // never are (a cycle, a missing link) comes last, as it is.
        List<Element> pending = new ArrayList<>(children(root, "call-template"));
        while (!pending.isEmpty()) {
            Element next = null;
            for (Element call : pending) {
                boolean ready = true;
                for (Element param : children(call, "with-param")) {
                    String ref = attr(param, "ref-var");
                    if (!ref.isEmpty() && !names.containsKey(ref))
                        ready = false;
                }
                if (ready) {
                    next = call;
                    break;
                }
            }
            if (next == null)
                next = pending.get(0);
            pending.remove(next);
            List<String> in = new ArrayList<>();
            List<Element> out = new ArrayList<>();
            for (Element param : children(next, "with-param")) {
                String ref = attr(param, "ref-var");
                List<String> given = values(param);
                if (!ref.isEmpty())
                    in.add(names.getOrDefault(ref, "null"));
                else if (!given.isEmpty())
                    in.add(quoted(given.get(0)));
                else
                    out.add(param);
            }
            String type = attr(next, "type");
            java.append("// ").append(type).append("\n");
            String expression = blockExpression(type, in);
            if (type.startsWith("General/Logging and Tracing/")) {
                java.append(type.endsWith("error") ? "logError(" : "logInfo(").append(in.isEmpty() ? "\"\"" : in.get(0))
                    .append(");\n");
            } else if (out.isEmpty()) {
                java.append(expression).append(";\n");
            } else {
                String output = identifier(attr(out.get(0), "name"));
                String name = output + results.merge(output, 1, Integer::sum);
                java.append("Object ").append(name).append(" = ").append(expression).append(";\n");
                for (Element param : out)
                    names.put(attr(param, "id"), name);
            }
        }
        for (Element port : children(root, "port")) {
            if ("in".equals(attr(port, "role")))
                continue;
            Path path = null;
            for (Element hook : children(port, "finalize"))
                for (Element call : children(hook, "call-template"))
                    for (Path found : paths(params(call).get("ToAttribute")))
                        path = found;
            String ref = attr(port, "ref-var");
            String value = ref.isEmpty() ? "null" : names.getOrDefault(ref, "null");
            outputs.add(path != null ? path.write(value) : names.get(attr(port, "id")) + " = " + value + ";");
        }
        for (String line : outputs)
            java.append(line).append("\n");
    }
}
