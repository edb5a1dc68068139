package standin.sysdesk;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;

/**
 * The console's map compiler and map call graph, for the stand-in console.
 *
 * Compile results are the compile-result XML the tools parse into messages:
 * a root with the map's name and a success flag, and one "message" element
 * per line (msgType error, warning or info; found JavaGeneration or
 * JavaCompile). A map compiles when its file exists in the project's maps
 * folder; a map whose file holds the text "COMPILE-ERROR" fails with an
 * error message at that line.
 *
 * The call graph is read from the hidden file maps/.calls of a project: one
 * call a line, "Caller -> Called". It may contain cycles; the sub-map
 * dependencies of a map are the map and every map it reaches, each once,
 * sorted.
 */
final class MapCompiler {
    private final Set<String> compiled = new HashSet<>();

    private static String escape(String text) {
        return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("'", "&apos;")
            .replace("\"", "&quot;");
    }

    private static File mapFile(File project, String map) {
        return new File(new File(project, "maps"), map + ".xml");
    }

    synchronized String compile(File project, String map) {
        File file = mapFile(project, map);
        StringBuilder xml = new StringBuilder();
        if (map == null || map.contains("/") || !file.isFile()) {
            xml.append("<compileResult name=\"").append(escape(String.valueOf(map))).append("\" success=\"false\">");
            xml.append("<message msgType=\"error\" found=\"JavaGeneration\">No map named ")
                .append(escape(String.valueOf(map))).append(" in the project.</message>");
            return xml.append("</compileResult>").toString();
        }
        List<String> lines;
        try {
            lines = Files.readAllLines(file.toPath(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            lines = new ArrayList<>();
        }
        int errorLine = -1;
        for (int i = 0; i < lines.size() && errorLine < 0; ++i)
            if (lines.get(i).contains("COMPILE-ERROR"))
                errorLine = i + 1;
        boolean success = errorLine < 0;
        xml.append("<compileResult name=\"").append(escape(map)).append("\" success=\"").append(success).append("\">");
        if (success) {
            compiled.add(project.getName() + "/" + map);
            xml.append("<message msgType=\"info\" found=\"JavaCompile\">Map ").append(escape(map))
                .append(" compiled.</message>");
        } else {
            compiled.remove(project.getName() + "/" + map);
            xml.append("<message msgType=\"error\" found=\"JavaCompile\" relativeLineNum=\"").append(errorLine)
                .append("\" absoluteLineNum=\"").append(errorLine).append("\">Compile error in map ")
                .append(escape(map)).append(".</message>");
        }
        return xml.append("</compileResult>").toString();
    }

    synchronized boolean isCompiled(File project, String map) {
        return compiled.contains(project.getName() + "/" + map);
    }

    /** The map and every map it calls, directly or through others, each once, sorted. */
    static String[] subDependencies(File project, String map) {
        List<String[]> calls = new ArrayList<>();
        File graph = new File(new File(project, "maps"), ".calls");
        if (graph.isFile()) {
            try {
                for (String line : Files.readAllLines(graph.toPath(), StandardCharsets.UTF_8)) {
                    String[] parts = line.split("->");
                    if (parts.length == 2)
                        calls.add(new String[] {parts[0].trim(), parts[1].trim()});
                }
            } catch (IOException e) {
                // an unreadable graph is an empty one
            }
        }
        Set<String> reached = new TreeSet<>();
        Deque<String> pending = new ArrayDeque<>();
        pending.add(map);
        while (!pending.isEmpty()) {
            String next = pending.poll();
            if (!reached.add(next))
                continue;
            for (String[] call : calls)
                if (call[0].equals(next) && !reached.contains(call[1]))
                    pending.add(call[1]);
        }
        return reached.toArray(new String[0]);
    }
}
