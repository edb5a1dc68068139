// Stand-in for the outside business-object schema translator, run by
// Bowright as
//   java -cp <jars> ...TransBusObjWorkspace w <text> <folder> <errors> <files>
//   java -cp <jars> ...TransBusObjWorkspace r <schema> unused <log> <text>
// Mode w writes one schema, named after the first definition, into the
// folder: a complex type per definition with an element per attribute, and
// the definition's repository text block in the type's annotation (Base64),
// so that mode r gives the same definitions back. It lists the files it
// wrote in <files>.
//
// What a test asks of it, by the environment:
//   BOWRIGHT_TRANSLATOR_LOG=<path>  its pid, working folder with that folder's
//                                   permissions, class path, then the
//                                   arguments, one a line
//   BOWRIGHT_TRANSLATOR_DO=fail     prints an error and exits with 2
//                          exit1    exits with 1, printing nothing
//                          warn400  prints a warning, converts, exits with 400
//                          errors   lists an error in <errors>, exits with 0
//                          hang     never ends
// A definition whose text holds "translator:fail" fails as "fail" does.
package com.veltrane.ptools.qtools.dataloom.objects.legacy.Translators;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Base64;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public final class TransBusObjWorkspace {
    private TransBusObjWorkspace() {}

    public static void main(String[] args) throws Exception {
        String log = System.getenv("BOWRIGHT_TRANSLATOR_LOG");
        if (log != null && !log.isEmpty()) {
            Path cwd = Paths.get(System.getProperty("user.dir"));
            StringBuilder b = new StringBuilder();
            b.append("pid=").append(ProcessHandle.current().pid()).append('\n');
            b.append("cwd=").append(cwd).append('\n');
            b.append("cwdmode=").append(PosixFilePermissions.toString(Files.getPosixFilePermissions(cwd))).append('\n');
            b.append("classpath=").append(System.getProperty("java.class.path")).append('\n');
            for (String a : args)
                b.append(a).append('\n');
            Files.write(Paths.get(log), b.toString().getBytes(StandardCharsets.UTF_8));
        }
        String what = System.getenv("BOWRIGHT_TRANSLATOR_DO");
        if (what == null)
            what = "";
        switch (what) {
        case "exit1":
            System.exit(1);
            return;
        case "hang":
            while (true)
                Thread.sleep(60000);
        default:
            break;
        }
        if (args.length != 5 || !(args[0].equals("w") || args[0].equals("r"))) {
            System.err.println("usage: w|r and four files");
            System.exit(2);
        }
        String input = new String(Files.readAllBytes(Paths.get(args[1])), StandardCharsets.UTF_8);
        if (what.equals("fail") || input.contains("translator:fail")) {
            System.err.println("Translator failed: the definitions cannot be converted");
            System.exit(2);
        }
        if (what.equals("warn400"))
            System.out.println("Warning: the stand-in translator converts without checking");
        if (args[0].equals("w"))
            write(input, Paths.get(args[2]), Paths.get(args[3]), Paths.get(args[4]), what.equals("errors"));
        else
            read(input, Paths.get(args[4]));
        System.exit(what.equals("warn400") ? 400 : 0);
    }

    private static void write(String text, Path folder, Path errors, Path files, boolean listErrors)
        throws IOException {
        List<String> blocks = new ArrayList<>();
        List<String> names = new ArrayList<>();
        StringBuilder block = null;
        for (String raw : text.split("\n", -1)) {
            String line = raw.endsWith("\r") ? raw.substring(0, raw.length() - 1) : raw;
            if (line.equals("[BusinessObjectDefinition]")) {
                block = new StringBuilder();
            }
            if (block == null)
                continue;
            block.append(line).append("\r\n");
            if (line.startsWith("Name = ") && names.size() == blocks.size())
                names.add(line.substring("Name = ".length()).trim());
            if (line.equals("[End]")) {
                blocks.add(block.toString());
                block = null;
            }
        }
        if (listErrors) {
            Files.write(errors, ("Error: " + (names.isEmpty() ? "?" : names.get(0)) +
                                 " has an attribute without an XML type\n").getBytes(StandardCharsets.UTF_8));
            return;
        }
        Files.write(errors, new byte[0]);
        if (blocks.isEmpty()) {
            Files.write(files, new byte[0]);
            return;
        }
        StringBuilder xsd = new StringBuilder();
        xsd.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        xsd.append("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n");
        for (int i = 0; i < blocks.size(); ++i) {
            xsd.append("  <xsd:complexType name=\"").append(escape(names.get(i))).append("\">\n");
            xsd.append("    <xsd:annotation><xsd:appinfo source=\"repository-text\">")
                .append(Base64.getEncoder().encodeToString(blocks.get(i).getBytes(StandardCharsets.UTF_8)))
                .append("</xsd:appinfo></xsd:annotation>\n");
            xsd.append("    <xsd:sequence>\n");
            Matcher m = Pattern.compile("\\[Attribute\\]\\r\\n\\s*Name = ([^\\r\\n]*)\\r\\n\\s*Type = ([^\\r\\n]*)")
                            .matcher(blocks.get(i));
            while (m.find())
                xsd.append("      <xsd:element name=\"").append(escape(m.group(1).trim())).append("\" type=\"")
                    .append(escape(xmlType(m.group(2).trim()))).append("\" minOccurs=\"0\"/>\n");
            xsd.append("    </xsd:sequence>\n");
            xsd.append("  </xsd:complexType>\n");
        }
        xsd.append("</xsd:schema>\n");
        Path out = folder.resolve(names.get(0) + ".xsd");
        Files.write(out, xsd.toString().getBytes(StandardCharsets.UTF_8));
        Files.write(files, (out.toString() + "\n").getBytes(StandardCharsets.UTF_8));
    }

    private static void read(String xsd, Path text) throws IOException {
        StringBuilder out = new StringBuilder();
        Matcher m = Pattern.compile("<xsd:appinfo source=\"repository-text\">([A-Za-z0-9+/=]*)</xsd:appinfo>")
                        .matcher(xsd);
        while (m.find())
            out.append(new String(Base64.getDecoder().decode(m.group(1)), StandardCharsets.UTF_8));
        Files.write(text, out.toString().getBytes(StandardCharsets.UTF_8));
    }

    private static String xmlType(String type) {
        switch (type) {
        case "Integer": return "xsd:int";
        case "Boolean": return "xsd:boolean";
        case "Double": return "xsd:double";
        case "Float": return "xsd:float";
        case "Date": return "xsd:dateTime";
        case "String":
        case "LongText": return "xsd:string";
        default: return type;
        }
    }

    private static String escape(String s) {
        return s.replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;");
    }
}
