package standin.sysdesk;

import com.veltrane.ptools.internal.comm.IDesigner;
import com.veltrane.ptools.internal.comm.ISysdesk;
import com.veltrane.ptools.internal.comm.LoopbackSockets;
import com.veltrane.ptools.qtools.dataloom.ZTConstants;
import com.veltrane.ptools.qtools.dataloom.objects.ZTBaseObjectLight;
import com.veltrane.ptools.qtools.dataloom.objects.ZTBusObjAttribute;
import com.veltrane.ptools.qtools.dataloom.objects.ZTBusObjVerb;
import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardOpenOption;
import java.rmi.registry.LocateRegistry;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.rmi.registry.Registry;
import java.rmi.server.UnicastRemoteObject;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.TimeUnit;
import javax.xml.XMLConstants;
import javax.xml.parsers.DocumentBuilder;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.w3c.dom.NodeList;
import org.xml.sax.helpers.DefaultHandler;

/**
 * A stand-in console for tests. Arguments: projects folder, service name,
 * port (0 picks a free loopback port). It serves {@link ISysdesk} from an
 * RMI registry on 127.0.0.1, prints "READY port" when it is reachable, and
 * reads commands from its standard input:
 *   notify A|M|D project object type   calls every registered tool back
 *   registrations                      prints "REGISTERED count cookie name"
 *   journal                            prints "JOURNAL" and the calls so far (a deploy's
 *                                      password as its SHA-256 digest)
 *   forget                             empties the journal
 *   deployed id true|false             the answer to a deploy handed to the host (below)
 *   quit                               ends (as does the end of input)
 * With the system property standin.console.journal set to a file, each call
 * journalled is also appended to that file as a line of its own, as it is
 * made, so that a process without the console's standard input can read it.
 *
 * A project is a folder; its objects are files in the subfolders maps,
 * templates, connectors, relationships and bos (NAME.attrs: one attribute
 * a line, "|"-separated, "~" for null; NAME.verbs likewise; NAME.asi);
 * relationships are also the documents the tools save, in
 * StaticRelationships and DynamicRelationships (NAME.ztr), folders made
 * for a project whose relationships are listed or located. An
 * object a project does not hold yet is located at NAME.xml in its kind's
 * subfolder. A business object definition is located at its repository
 * text file bos/NAME.in; when that file exists, the definition's attributes,
 * verbs and information are listed from it (RepositoryText), else from the
 * files above; its name is listed when either exists. The activity editor's block template file is reported at
 * activities/client_template.xml and its block images in plugins/ (these
 * two folders are no projects).
 *
 * A deploy puts a map into the integration server, which this console
 * cannot reach itself: with the system property standin.console.deploy set
 * to "host", it hands the deploy to the process that started it, printing
 * "DEPLOY<TAB>id<TAB>map<TAB>version<TAB>map file" and waiting (at most a
 * minute) for "deployed id true|false" on its input. Without it a deploy
 * only goes into the journal and succeeds.
 */
public final class SysdeskConsole implements ISysdesk {
    private final File root;
    private final List<String> journal = new ArrayList<>();
    private final List<IDesigner> designers = new ArrayList<>();
    private final MapCompiler compiler = new MapCompiler();
    private int registrations;
    private int lastCookie;
    private String lastName = "";
    private final Map<String, CompletableFuture<Boolean>> deploys = new ConcurrentHashMap<>();
    // "project/name" of the saved relationship documents a tool said it
    // deleted (a rename's old name); no longer listed until told new again.
    private final java.util.Set<String> deletedRelationships = ConcurrentHashMap.newKeySet();
    private int lastDeploy;

    /** A port to try for the registry: below the system's own range of
     *  ports when there is room, otherwise one the system gives. */
    private static int candidatePort(java.util.Random random) throws IOException {
        final int first = 10000;
        int low = 32768;
        // Read as a stream: the file's size says 0.
        try (BufferedReader range = new BufferedReader(new InputStreamReader(
                new java.io.FileInputStream("/proc/sys/net/ipv4/ip_local_port_range"), StandardCharsets.US_ASCII))) {
            String line = range.readLine();
            if (line != null)
                low = Integer.parseInt(line.trim().split("\\s+")[0]);
        } catch (IOException | RuntimeException e) {
            // Not Linux, or not readable: the usual start of the range.
        }
        if (low - first >= 1000)
            return first + random.nextInt(low - first);
        try (ServerSocket probe = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            return probe.getLocalPort();
        }
    }

    private SysdeskConsole(File root) {
        this.root = root;
    }

    public static void main(String[] args) throws Exception {
        File root = new File(args[0]);
        String service = args[1];
        int port = Integer.parseInt(args[2]);
        System.setProperty("java.rmi.server.hostname", "127.0.0.1");
        LoopbackSockets sockets = new LoopbackSockets();
        // Without a port given, a free one outside the range the system hands
        // out by itself: no other program's port-0 bind or outgoing
        // connection takes it while the console is stopped and started again
        // on it. A port taken by another program is looked for again; a port
        // given is asked for again for a few seconds (a console that has just
        // ended may still hold it).
        Registry registry = null;
        java.util.Random random = new java.util.Random();
        long givenUntil = System.nanoTime() + TimeUnit.SECONDS.toNanos(10);
        for (int attempt = 0; registry == null; ++attempt) {
            int tryPort = port != 0 ? port : candidatePort(random);
            try {
                registry = LocateRegistry.createRegistry(tryPort, null, sockets);
                port = tryPort;
            } catch (java.rmi.server.ExportException e) {
                if (port == 0 ? attempt >= 50 : System.nanoTime() > givenUntil)
                    throw e;
                if (port != 0)
                    Thread.sleep(200);
            }
        }
        SysdeskConsole console = new SysdeskConsole(root);
        ISysdesk stub = (ISysdesk) UnicastRemoteObject.exportObject(console, 0, null, sockets);
        registry.rebind(service, stub);
        System.out.println("READY " + port);
        System.out.flush();

        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        for (String line; (line = in.readLine()) != null;) {
            String[] words = line.trim().split(" ");
            if (words[0].equals("quit"))
                break;
            if (words[0].equals("notify") && words.length == 5)
                System.out.println("NOTIFIED " + console.notifyAll(words[1], words[2], words[3], Integer.parseInt(words[4])));
            else if (words[0].equals("registrations"))
                System.out.println(console.registrationsLine());
            else if (words[0].equals("journal"))
                System.out.println(console.journalLine());
            else if (words[0].equals("forget"))
                System.out.println(console.forget());
            else if (words[0].equals("deployed") && words.length == 3) {
                CompletableFuture<Boolean> waiting = console.deploys.get(words[1]);
                if (waiting != null)
                    waiting.complete(words[2].equals("true"));
                continue; // the deploy's caller has the answer; nothing is printed
            } else
                System.out.println("UNKNOWN " + line);
            System.out.flush();
        }
        System.exit(0);
    }

    private synchronized String registrationsLine() {
        return "REGISTERED " + registrations + " " + lastCookie + " " + lastName;
    }

    private synchronized String journalLine() {
        return "JOURNAL " + String.join(";", journal);
    }

    private synchronized String forget() {
        journal.clear();
        return "FORGOTTEN";
    }

    private synchronized void log(String call) {
        journal.add(call);
        String file = System.getProperty("standin.console.journal");
        if (file == null || file.isEmpty())
            return;
        try {
            Files.write(new File(file).toPath(), (call + "\n").getBytes(StandardCharsets.UTF_8),
                        StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException e) {
            System.err.println("standin console: cannot append to the journal file " + file + ": " + e);
        }
    }

    private int notifyAll(String action, String project, String object, int type) {
        List<IDesigner> targets;
        synchronized (this) {
            targets = new ArrayList<>(designers);
        }
        int reached = 0;
        for (IDesigner designer : targets) {
            try {
                if (action.equals("A"))
                    designer.informObjectAdded("console", project, object, type);
                else if (action.equals("D"))
                    designer.informObjectDeleted("console", project, object, type);
                else
                    designer.informObjectModified("console", project, object, type);
                ++reached;
            } catch (IOException e) {
                synchronized (this) {
                    designers.remove(designer); // that tool is gone
                }
            }
        }
        return reached;
    }

    // ---- projects on disk ----

    private File project(String name) {
        File folder = new File(root, name);
        if (name == null || name.isEmpty() || name.contains("/") || name.contains("..") || !folder.isDirectory())
            throw new IllegalArgumentException("no project named '" + name + "'");
        return folder;
    }

    private static String[] stems(File folder, String suffix) {
        File[] files = folder.listFiles((dir, n) -> n.endsWith(suffix));
        if (files == null)
            return new String[0];
        String[] names = new String[files.length];
        for (int i = 0; i < files.length; ++i)
            names[i] = files[i].getName().substring(0, files[i].getName().length() - suffix.length());
        Arrays.sort(names);
        return names;
    }

    private ZTBaseObjectLight[] objects(String projectName, String kind) {
        File folder = new File(project(projectName), kind);
        File[] files = folder.listFiles((dir, n) -> !n.startsWith("."));
        if (files == null)
            return new ZTBaseObjectLight[0];
        Arrays.sort(files);
        ZTBaseObjectLight[] result = new ZTBaseObjectLight[files.length];
        for (int i = 0; i < files.length; ++i) {
            String n = files[i].getName();
            int dot = n.lastIndexOf('.');
            String location = n.endsWith(".noloc") ? null : files[i].getAbsolutePath();
            result[i] = new ZTBaseObjectLight(dot > 0 ? n.substring(0, dot) : n, location);
        }
        return result;
    }

    private List<String[]> rows(String projectName, String bo, String suffix) {
        File file = new File(new File(project(projectName), "bos"), bo + suffix);
        if (!file.isFile())
            throw new IllegalArgumentException("no business object named '" + bo + "'");
        try {
            List<String[]> rows = new ArrayList<>();
            for (String line : Files.readAllLines(file.toPath(), StandardCharsets.UTF_8))
                if (!line.isBlank())
                    rows.add(line.split("\\|", -1));
            return rows;
        } catch (IOException e) {
            throw new IllegalStateException(e.toString());
        }
    }

    private static String text(String value) {
        return value.equals("~") ? null : value;
    }

    // ---- maps by the business objects of their variables ----

    /** A parser for map files, which carry their DTD inline: nothing outside is loaded. */
    static DocumentBuilder secureBuilder() throws Exception {
        DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
        factory.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
        factory.setFeature("http://xml.org/sax/features/external-general-entities", false);
        factory.setFeature("http://xml.org/sax/features/external-parameter-entities", false);
        factory.setFeature("http://apache.org/xml/features/nonvalidating/load-external-dtd", false);
        factory.setXIncludeAware(false);
        factory.setExpandEntityReferences(false);
        DocumentBuilder builder = factory.newDocumentBuilder();
        builder.setErrorHandler(new DefaultHandler()); // errors end the parse without a report
        return builder;
    }

    /**
     * The business object types of a map file's source variables (role
     * "RoleIn") or destination variables ("RoleOut"), in file order. A file
     * that cannot be read as a map has none. Outside entities are refused.
     */
    private static List<String> mapTypes(File file, String role) {
        List<String> types = new ArrayList<>();
        try {
            NodeList vars = secureBuilder().parse(file).getElementsByTagName("GUIBusObj");
            for (int i = 0; i < vars.getLength(); ++i) {
                Element var = (Element) vars.item(i);
                for (Node child = var.getFirstChild(); child != null; child = child.getNextSibling()) {
                    if (!(child instanceof Element) || !child.getNodeName().equals("RoleType"))
                        continue;
                    Node kind = child.getFirstChild();
                    while (kind != null && !(kind instanceof Element))
                        kind = kind.getNextSibling();
                    if (kind != null && kind.getNodeName().equals(role))
                        types.add(var.getAttribute("BOType"));
                }
            }
        } catch (Exception e) {
            types.clear(); // not a map file: no variables
        }
        return types;
    }

    /** The project's map files (NAME.xml in its maps folder), sorted by name. */
    private File[] mapFiles(String projectName) {
        File[] files = new File(project(projectName), "maps").listFiles((dir, n) -> n.endsWith(".xml"));
        if (files == null)
            return new File[0];
        Arrays.sort(files);
        return files;
    }

    private static String mapName(File file) {
        String n = file.getName();
        return n.substring(0, n.length() - ".xml".length());
    }

    /** Maps with a source variable (role true) or a destination variable (false) of that type. */
    private String[] mapsByRole(String projectName, String bo, boolean source) {
        List<String> names = new ArrayList<>();
        for (File file : mapFiles(projectName))
            if (mapTypes(file, source ? "RoleIn" : "RoleOut").contains(bo))
                names.add(mapName(file));
        return names.toArray(new String[0]);
    }

    private static List<String> sortedCopy(String[] names) {
        List<String> list = new ArrayList<>(names == null ? List.of() : Arrays.asList(names));
        list.sort(null);
        return list;
    }

    /**
     * Maps whose source types and destination types are exactly the given
     * ones (each list compared in any order, repeats counted).
     */
    private String[] mapsWithSignature(String projectName, String[] sources, String[] destinations) {
        List<String> wantedSources = sortedCopy(sources);
        List<String> wantedDestinations = sortedCopy(destinations);
        List<String> names = new ArrayList<>();
        for (File file : mapFiles(projectName)) {
            List<String> in = mapTypes(file, "RoleIn");
            List<String> out = mapTypes(file, "RoleOut");
            in.sort(null);
            out.sort(null);
            if (in.equals(wantedSources) && out.equals(wantedDestinations))
                names.add(mapName(file));
        }
        return names.toArray(new String[0]);
    }

    // ---- ISysdesk ----

    @Override
    public String ping(String message) {
        return "pong: " + message;
    }

    @Override
    public String[] listProjects() {
        log("listProjects");
        // The folders of the block template and images are the console's
        // own, not projects.
        File[] folders = root.listFiles(f -> f.isDirectory() && !f.getName().equals("activities")
                                             && !f.getName().equals("plugins"));
        if (folders == null)
            return new String[0];
        String[] names = new String[folders.length];
        for (int i = 0; i < folders.length; ++i)
            names[i] = folders[i].getName();
        Arrays.sort(names);
        return names;
    }

    @Override
    public String[] listBONames(String project) {
        File folder = new File(project(project), "bos");
        java.util.TreeSet<String> names = new java.util.TreeSet<>(Arrays.asList(stems(folder, ".attrs")));
        names.addAll(Arrays.asList(stems(folder, REPOSITORY_TEXT)));
        return names.toArray(new String[0]);
    }

    private static final String REPOSITORY_TEXT = ".in";

    /** The definition's repository text file, null for a name that is no file name. */
    private File repositoryText(String projectName, String bo) {
        if (bo == null || bo.isEmpty() || bo.contains("/") || bo.contains(".."))
            return null;
        return new File(new File(project(projectName), "bos"), bo + REPOSITORY_TEXT);
    }

    /** The definition as its repository text gives it; null when it has no such file. */
    private RepositoryText.Definition fromText(String projectName, String bo) {
        File file = repositoryText(projectName, bo);
        if (file == null || !file.isFile())
            return null;
        try {
            RepositoryText.Definition found = RepositoryText.read(file, bo);
            if (found == null)
                throw new IllegalArgumentException("the file of '" + bo + "' holds no definition of that name");
            return found;
        } catch (IOException e) {
            throw new IllegalStateException(e.toString());
        }
    }

    @Override
    public ZTBaseObjectLight[] listRelationships(String project) {
        log("listRelationships " + project);
        return relationships(project);
    }

    /**
     * A project's relationships: the files of relationships/, then the
     * documents the tools saved, StaticRelationships/NAME.ztr and
     * DynamicRelationships/NAME.ztr, so that a saved relationship is listed
     * again (unless a tool said it deleted it since). A name is listed
     * once, at its first place.
     */
    private ZTBaseObjectLight[] relationships(String project) {
        // The folders the tools save relationship documents into are the
        // project's own: they are there for a project the console lists,
        // whether or not a relationship was saved into them before.
        for (String folder : new String[] {"StaticRelationships", "DynamicRelationships"})
            new File(project(project), folder).mkdirs();
        List<ZTBaseObjectLight> listed = new ArrayList<>();
        java.util.Set<String> names = new java.util.HashSet<>();
        for (String kind : new String[] {"relationships", "StaticRelationships", "DynamicRelationships"})
            for (ZTBaseObjectLight object : objects(project, kind))
                if ((kind.equals("relationships")
                     || ((object.file_loc == null || object.file_loc.endsWith(".ztr"))
                         && !deletedRelationships.contains(project + "/" + object.name)))
                    && names.add(object.name))
                    listed.add(object);
        return listed.toArray(new ZTBaseObjectLight[0]);
    }

    @Override
    public ZTBaseObjectLight[] listCollabTemplates(String project) {
        log("listCollabTemplates " + project);
        return objects(project, "templates");
    }

    @Override
    public ZTBaseObjectLight[] listMaps(String project) {
        log("listMaps " + project);
        return objects(project, "maps");
    }

    @Override
    public ZTBaseObjectLight[] listConnectors(String project) {
        log("listConnectors " + project);
        return objects(project, "connectors");
    }

    @Override
    public String getObjectLocation(String project, String name, int type) {
        if (type == ZTConstants.BUSOBJ_TYPE) {
            File file = repositoryText(project, name);
            return file == null ? null : file.getAbsolutePath();
        }
        String kind = type == ZTConstants.MAP_TYPE ? "maps"
                      : type == ZTConstants.TEMPLATE_TYPE ? "templates"
                      : type == ZTConstants.CONNECTOR_TYPE ? "connectors"
                      : type == ZTConstants.BUSOBJ_TYPE ? "bos" : "relationships";
        for (ZTBaseObjectLight object : kind.equals("relationships") ? relationships(project) : objects(project, kind))
            if (object.name.equals(name))
                return object.file_loc;
        // An object the project does not hold yet gets the place its file is to take.
        if (name == null || name.isEmpty() || name.contains("/") || name.contains(".."))
            return null;
        return new File(new File(project(project), kind), name + ".xml").getAbsolutePath();
    }

    @Override
    public ZTBusObjAttribute[] listAttrs(String project, String bo) {
        RepositoryText.Definition text = fromText(project, bo);
        if (text != null)
            return text.attributes.toArray(new ZTBusObjAttribute[0]);
        List<String[]> rows = rows(project, bo, ".attrs");
        ZTBusObjAttribute[] result = new ZTBusObjAttribute[rows.size()];
        for (int i = 0; i < result.length; ++i) {
            String[] f = rows.get(i);
            ZTBusObjAttribute a = new ZTBusObjAttribute();
            a.m_intPos = Integer.parseInt(f[0]);
            a.m_strName = text(f[1]);
            a.m_strType = text(f[2]);
            a.m_strTypeVersion = text(f[3]);
            a.m_strMaxLength = text(f[4]);
            a.m_strDefaultValue = text(f[5]);
            a.m_strAppInfo = text(f[6]);
            a.m_strCardinality = text(f[7]);
            a.m_strRel = text(f[8]);
            a.m_strComments = text(f[9]);
            a.m_isKey = f[10].equals("true");
            a.m_isForeignKey = f[11].equals("true");
            a.m_isRequired = f[12].equals("true");
            a.m_isSimpleType = f[13].equals("true");
            result[i] = a;
        }
        return result;
    }

    @Override
    public ZTBusObjVerb[] listVerbs(String project, String bo) {
        RepositoryText.Definition text = fromText(project, bo);
        if (text != null)
            return text.verbs.toArray(new ZTBusObjVerb[0]);
        List<String[]> rows = rows(project, bo, ".verbs");
        ZTBusObjVerb[] result = new ZTBusObjVerb[rows.size()];
        for (int i = 0; i < result.length; ++i) {
            String[] f = rows.get(i);
            ZTBusObjVerb v = new ZTBusObjVerb();
            v.m_strName = text(f[0]);
            v.m_strScenario = text(f[1]);
            v.m_strAppInfo = text(f[2]);
            v.m_bSubscribedEvents = f[3].equals("true");
            result[i] = v;
        }
        return result;
    }

    @Override
    public String getAppSpecificInfo(String project, String bo) {
        RepositoryText.Definition text = fromText(project, bo);
        if (text != null)
            return text.appInfo;
        List<String[]> rows = rows(project, bo, ".asi");
        return rows.isEmpty() ? null : rows.get(0)[0];
    }

    @Override
    public String compileMap(String project, String map) {
        log("compileMap " + project + " " + map);
        return compiler.compile(project(project), map);
    }

    @Override
    public String compileCollabTemplate(String project, String template) {
        log("compileCollabTemplate " + project + " " + template);
        // The compiler's answer for a template is the project's file
        // "compile/<template>.txt", when there is one.
        if (template != null && !template.isEmpty() && !template.contains("/")) {
            File answer = new File(new File(project(project), "compile"), template + ".txt");
            if (answer.isFile()) {
                try {
                    return new String(Files.readAllBytes(answer.toPath()), StandardCharsets.UTF_8);
                } catch (IOException e) {
                    return "";
                }
            }
        }
        return "compiled template " + template;
    }

    @Override
    public boolean isMapCompiled(String project, String map) {
        return compiler.isCompiled(project(project), map);
    }

    @Override
    public boolean deployMap(String project, String map, String server, String user, String password, boolean a,
                             boolean b) {
        // The password is journalled as its SHA-256 digest only: tests check
        // that the tool handed over the right one without it being written.
        log("deployMap " + project + " " + map + " " + server + " " + user + " " + a + " " + b + " password-sha256 "
            + sha256(password));
        if (!"host".equals(System.getProperty("standin.console.deploy")))
            return true;
        File file = new File(new File(project(project), "maps"), map + ".xml");
        if (map == null || map.isEmpty() || map.contains("/") || map.contains("\t") || !file.isFile())
            return false;
        String id;
        CompletableFuture<Boolean> answer = new CompletableFuture<>();
        synchronized (this) {
            id = Integer.toString(++lastDeploy);
        }
        deploys.put(id, answer);
        try {
            synchronized (System.out) {
                System.out.println("DEPLOY\t" + id + "\t" + map + "\t" + mapVersion(file) + "\t" + file.getAbsolutePath());
                System.out.flush();
            }
            return answer.get(60, TimeUnit.SECONDS);
        } catch (Exception e) {
            return false; // no answer in time: the deploy failed
        } finally {
            deploys.remove(id);
        }
    }

    /** The version a map file gives its map (its root's Version), "1.0.0" when it gives none. */
    private static String mapVersion(File file) {
        try {
            Element root = secureBuilder().parse(file).getDocumentElement();
            String version = root.getAttribute("Version");
            return version.isEmpty() || version.contains("\t") ? "1.0.0" : version;
        } catch (Exception e) {
            return "1.0.0";
        }
    }

    private static String sha256(String text) {
        try {
            byte[] digest = MessageDigest.getInstance("SHA-256")
                .digest(String.valueOf(text).getBytes(StandardCharsets.UTF_8));
            StringBuilder hex = new StringBuilder();
            for (byte value : digest)
                hex.append(String.format("%02x", value));
            return hex.toString();
        } catch (NoSuchAlgorithmException e) {
            return "unavailable";
        }
    }

    @Override
    public String translateToJava(String text, int kind) {
        log("translateToJava " + kind + " " + (text == null ? 0 : text.length()));
        return JavaTranslator.translate(text, kind);
    }

    @Override
    public String[] getMapSubDependancy(String project, String map) {
        log("getMapSubDependancy " + project + " " + map);
        return MapCompiler.subDependencies(project(project), map);
    }

    @Override
    public String[] getMapSuperDependancy(String project, String map) {
        return new String[0];
    }

    @Override
    public String[] getMapNamesByRole(String project, String bo, boolean role) {
        log("getMapNamesByRole " + project + " " + bo + " " + role);
        return mapsByRole(project, bo, role);
    }

    @Override
    public String[] getMapsWithSignature(String project, String[] sources, String[] destinations) {
        log("getMapsWithSignature " + project + " " + String.join(",", sortedCopy(sources)) + " -> "
            + String.join(",", sortedCopy(destinations)));
        return mapsWithSignature(project, sources, destinations);
    }

    @Override
    public String[] getAssociatedMaps(String project, String bo, String[] bos) {
        return bos.length == 0 ? new String[0] : bos;
    }

    @Override
    public String getActivityTemplateLocation() {
        return new File(new File(root, "activities"), "client_template.xml").getAbsolutePath();
    }

    @Override
    public String getActivityPluginPath() {
        return new File(root, "plugins").getAbsolutePath();
    }

    @Override
    public String getCollaborationsInfo(String text) {
        return text;
    }

    @Override
    public String saveCreateComponents(String text, int value) {
        return text + " " + value;
    }

    @Override
    public void objectNew(String by, String project, String name, int type) {
        log("objectNew " + by + " " + project + " " + name + " " + type);
        if (isRelationship(type))
            deletedRelationships.remove(project + "/" + name);
    }

    @Override
    public void objectModified(String by, String project, String name, int type) {
        log("objectModified " + by + " " + project + " " + name + " " + type);
        if (isRelationship(type))
            deletedRelationships.remove(project + "/" + name);
    }

    @Override
    public void objectDeleted(String by, String project, String name, int type) {
        log("objectDeleted " + by + " " + project + " " + name + " " + type);
        if (isRelationship(type))
            deletedRelationships.add(project + "/" + name);
    }

    private static boolean isRelationship(int type) {
        return type == ZTConstants.DYNAMICRELATIONSHIP_TYPE || type == ZTConstants.STATICRELATIONSHIP_TYPE;
    }

    @Override
    public synchronized void addCallbackService(int window, String name) {
        ++registrations;
        lastCookie = window;
        lastName = name;
    }

    @Override
    public synchronized void addCallbackService(int window, String name, IDesigner designer) {
        addCallbackService(window, name);
        designers.add(designer);
    }
}
