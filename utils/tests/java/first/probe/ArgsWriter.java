package probe;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

// Writes the system property probe.mark and then every argument after the
// first, one per line, to the file named by the first argument.
public class ArgsWriter {
    public static void main(String[] args) throws IOException {
        List<String> lines = new ArrayList<>();
        lines.add(String.valueOf(System.getProperty("probe.mark")));
        for (int i = 1; i < args.length; i++) {
            lines.add(args[i]);
        }
        Files.write(Paths.get(args[0]), lines, StandardCharsets.UTF_8);
    }
}
