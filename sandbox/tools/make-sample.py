#!/usr/bin/env python3
"""Writes the sandbox's sample project (sandbox/sample): the business object
files of the console project "Sample", its three maps, its two collaboration
templates with the console's compile answer, and the server's native map
with its test data. Run once; the files it writes are kept in the tree and
are what the sandbox loads.

    sandbox/tools/make-sample.py
    sandbox/tools/make-sample.py --large-template <file> [nodes]
        writes a template whose one scenario holds one diagram of about
        <nodes> symbols (default 1000) of every kind the file stores, linked
        through decisions, with probed transitions (for the benchmarks)
"""
import html
import os
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = os.path.join(TOP, "sample")
PROJECT = os.path.join(SAMPLE, "projects", "Sample")
# The DOCTYPE of a map file as Mapwright writes it, taken from a map it wrote.
DTD_SOURCE = os.path.join(os.path.dirname(TOP), "programs", "mapwright", "app", "tests", "fixtures",
                          "orders-map.xml")
STAMP = "20261218T08:00:00"

# name, type, max length, key, required, child cardinality ("1"/"n" for a
# contained business object, else None), comment
ADDRESS = [
    ("Street", "String", 80, False, True, None, None),
    ("Street2", "String", 80, False, False, None, None),
    ("City", "String", 40, False, True, None, None),
    ("Region", "String", 40, False, False, None, None),
    ("PostalCode", "String", 12, False, False, None, None),
    ("Country", "String", 2, False, True, None, "ISO 3166 code"),
    ("Kind", "String", 10, False, False, None, "billing or shipping"),
    ("ObjectEventId", "String", None, False, False, None, None),
]
CUSTOMER = [
    ("Id", "String", 10, True, True, None, "the key"),
    ("FirstName", "String", 40, False, True, None, None),
    ("LastName", "String", 40, False, True, None, None),
    ("FullName", "String", 80, False, False, None, None),
    ("Email", "String", 80, False, False, None, None),
    ("Phone", "String", 20, False, False, None, None),
    ("Company", "String", 80, False, False, None, None),
    ("TaxNumber", "String", 20, False, False, None, None),
    ("Segment", "String", 10, False, False, None, None),
    ("CreditLimit", "Float", None, False, False, None, None),
    ("Balance", "Float", None, False, False, None, None),
    ("Active", "Boolean", None, False, False, None, None),
    ("CreatedOn", "Date", None, False, False, None, None),
    ("Language", "String", 5, False, False, None, None),
    ("Currency", "String", 3, False, False, None, None),
    ("Notes", "String", 255, False, False, None, None),
    ("BillingAddress", "Address", None, False, False, "1", None),
    ("ShippingAddress", "Address", None, False, False, "1", None),
    ("Orders", "Order", None, False, False, "n", None),
    ("ObjectEventId", "String", None, False, False, None, None),
]
ORDER = [
    ("Id", "String", 10, True, True, None, "the key"),
    ("CustomerId", "String", 10, False, True, None, None),
    ("OrderDate", "Date", None, False, True, None, None),
    ("Status", "String", 10, False, False, None, None),
    ("Channel", "String", 10, False, False, None, None),
    ("Currency", "String", 3, False, False, None, None),
    ("Subtotal", "Float", None, False, False, None, None),
    ("Tax", "Float", None, False, False, None, None),
    ("ShippingCost", "Float", None, False, False, None, None),
    ("Discount", "Float", None, False, False, None, None),
    ("Total", "Float", None, False, False, None, None),
    ("PaymentMethod", "String", 20, False, False, None, None),
    ("PaymentRef", "String", 40, False, False, None, None),
    ("ShipVia", "String", 20, False, False, None, None),
    ("TrackingNumber", "String", 40, False, False, None, None),
    ("Priority", "Integer", None, False, False, None, None),
    ("Notes", "String", 255, False, False, None, None),
    ("ShipTo", "Address", None, False, False, "1", None),
    ("Lines", "OrderLine", None, False, False, "n", None),
    ("ObjectEventId", "String", None, False, False, None, None),
]
ORDERLINE = [
    ("LineNumber", "Integer", None, True, True, None, "the key"),
    ("ProductCode", "String", 20, False, True, None, None),
    ("ProductName", "String", 80, False, False, None, None),
    ("Description", "String", 255, False, False, None, None),
    ("Quantity", "Integer", None, False, True, None, None),
    ("Unit", "String", 10, False, False, None, None),
    ("UnitPrice", "Float", None, False, False, None, None),
    ("Discount", "Float", None, False, False, None, None),
    ("TaxRate", "Float", None, False, False, None, None),
    ("LineTotal", "Float", None, False, False, None, None),
    ("Currency", "String", 3, False, False, None, None),
    ("Warehouse", "String", 10, False, False, None, None),
    ("Status", "String", 10, False, False, None, None),
    ("RequestedDate", "Date", None, False, False, None, None),
    ("ShippedDate", "Date", None, False, False, None, None),
    ("Backordered", "Boolean", None, False, False, None, None),
    ("Weight", "Float", None, False, False, None, None),
    ("GiftWrap", "Boolean", None, False, False, None, None),
    ("Notes", "String", 255, False, False, None, None),
    ("ObjectEventId", "String", None, False, False, None, None),
]
BOS = {"Address": ADDRESS, "Customer": CUSTOMER, "Order": ORDER, "OrderLine": ORDERLINE}
TYPES = {bo: {a[0]: a[1] for a in attrs} for bo, attrs in BOS.items()}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def bo_files():
    for bo, attrs in BOS.items():
        rows = []
        # Positions counted from 1, as a definition holds them (the server
        # counts from 0; the sandbox's seeding takes one off).
        for pos, (name, kind, length, key, required, card, comment) in enumerate(attrs):
            child = card is not None
            rows.append("|".join([
                str(pos + 1), name, kind, "1.0.0" if child else "~", str(length) if length else "~", "~", "~",
                card or "1", "Containment" if child else "~", comment or "~", "true" if key else "false", "false",
                "true" if required else "false", "false" if child else "true"]))
        base = os.path.join(PROJECT, "bos", bo)
        write(base + ".attrs", "\n".join(rows) + "\n")
        write(base + ".verbs", "".join("%s|~|~|false\n" % verb for verb in VERBS))
        write(base + ".asi", "name=%s\n" % bo)


def dtd():
    with open(DTD_SOURCE, encoding="utf-8") as f:
        text = f.read()
    return text[:text.index("]>") + 2] + "\n\n"


def esc(text):
    return html.escape(text, quote=True)


def path_of(var, attr, bo_of_var):
    """(path, type, class, cardinality) of var.attr."""
    kind = TYPES[bo_of_var[var]][attr]
    card = dict((a[0], a[5]) for a in BOS[bo_of_var[var]])[attr]
    if card is not None:
        return ("%s.%s" % (var, attr), kind, "TypeBO", "N" if card == "n" else "1")
    return ("%s.%s" % (var, attr), kind, "TypeBasic", "1")


def bopath(p):
    path, kind, cls, card = p
    return '<BOPath AttrCardinality="%s" AttrClass="%s" AttrType="%s"><Path>%s</Path></BOPath>' % (
        card, cls, esc(kind), esc(path))


def base_attr(uid, order, dst, srcs):
    return ('<BaseAttr AutoUpgrade="Yes" BusObjVersion="NotKnown" DisplayOrder="%d" ExecutionOrder="%d" '
            'UniqIDRef="_%d"><BOPathDst>%s</BOPathDst><BOPathSrcs>%s</BOPathSrcs><Comment></Comment></BaseAttr>'
            % (order, order, uid, bopath(dst), "".join(bopath(s) for s in srcs)))


def model_element(uid, label):
    return ('<ModelActivityElement UniqID="_%d"><ModelElement Version="0"><Desc></Desc></ModelElement>'
            '<Label>%s</Label></ModelActivityElement>' % (uid, esc(label)))


def pseudo(tag, uid, label):
    return "<%s><PseudoState><Node>%s</Node></PseudoState></%s>" % (tag, model_element(uid, label), tag)


def link(uid, src, dst):
    return ('<TransitionLink><Link>%s<Connect From="_%d" To="_%d"/></Link><GuardCondition/></TransitionLink>'
            % (model_element(uid, ""), src, dst))


def map_xml(name, variables, operations):
    """variables: (var, bo, role "RoleIn"/"RoleOut"); operations: dicts with
    kind, dst, srcs and extra elements; an operation with code gets a node in
    the server diagram."""
    bo_of_var = {v: bo for v, bo, _ in variables}
    nodes = [pseudo("InitialNode", 1, "StartNode")]
    links = []
    ops = []
    counter = 2
    previous = 1
    for order, op in enumerate(operations, start=1):
        dst = path_of(*op["dst"], bo_of_var)
        srcs = [path_of(v, a, bo_of_var) for v, a in op.get("srcs", [])]
        uid = 0
        if op.get("code"):
            uid = counter + 1
            links.append(link(counter, previous, uid))
            nodes.append('<ActionNode><ProcessStep><Node UserModified="Yes">%s</Node></ProcessStep>'
                         '<CodeFragment Type="XML">%s</CodeFragment></ActionNode>'
                         % (model_element(uid, dst[0]), esc(op["code"])))
            previous = uid
            counter = uid + 1
        ops.append("<%s>%s%s</%s>" % (op["kind"], base_attr(uid, order, dst, srcs), op.get("extra", ""), op["kind"]))
    links.append(link(counter, previous, counter + 1))
    nodes.append(pseudo("SuccessEndNode", counter + 1, "SuccessNode"))

    parm_refs = []
    bus_objs = []
    x = 360
    for index, (var, bo, role) in enumerate(variables):
        parm_refs.append(
            '<DLMParmRef DLMParmName="%s" MethodName="%s" Version="2.0.0"><ParmUsage>%d</ParmUsage><SeqNo>0</SeqNo>'
            '<IsBOArray Value="No"/><ParmObjType>%s</ParmObjType><ParmVersionReq>1.0.0</ParmVersionReq>'
            '<ParmStatus/></DLMParmRef>' % (var, name, 1 if role == "RoleIn" else 2, bo))
        bus_objs.append(
            '<GUIBusObj BOType="%s" Index="0" VarName="%s" Version="1.0.0"><RoleType><%s/></RoleType><GUICoord2>'
            '<GUICoord X="-1" Y="-1"/><GUICoord X="%d" Y="500"/></GUICoord2></GUIBusObj>' % (bo, var, role, x))
        x += 90
    props = (
        '<Properties><Property Name="Imports"><Attributes/></Property><Property Name="PropertyValues"><Attributes>'
        '<Attribute Name="DATA_VALIDATION_LEVEL" Type="0"><Value>0</Value><Desc></Desc></Attribute>'
        '<Attribute Name="RT_ENTITY_POOL_SIZE" Type="0"><Value>100</Value><Desc></Desc></Attribute>'
        '<Attribute Name="FAIL_ON_INVALID_DATA" Type="0"><Value>false</Value><Desc></Desc></Attribute>'
        '<Attribute Name="INSTANCE_REUSE" Type="0"><Value>false</Value><Desc></Desc></Attribute>'
        '<Attribute Name="MAPPING_DIRECTION" Type="0"><Value>0</Value><Desc></Desc></Attribute>'
        '</Attributes></Property><Property Name="SystemProperty"><Attributes>'
        '<Attribute Name="ImplicitDBTransactionBracketing" Type="0"><Value>true</Value><Desc></Desc></Attribute>'
        '</Attributes></Property></Properties>')
    body = (
        '<NativeMap ConfigurationState="active" FormatVersion="4.2.0" Name="{n}" Version="2.0.0"><Header>'
        '<Title>Orrisant Map</Title><Desc>Produced by Orrisant Mapwright</Desc>'
        '<CreateTime Format="ISO8601GMT">{t}</CreateTime><ModifyTime Format="ISO8601GMT">{t}</ModifyTime></Header>'
        '<DLMInfo Name="{n}" Version="2.0.0"><Desc></Desc><CreationDate></CreationDate><LastModified></LastModified>'
        '<OwnerType>0</OwnerType><TraceLevel>0</TraceLevel><IsFrozen Value="No"/><IsCompiled Value="No"/>'
        '<DLMClassPath></DLMClassPath><ParentName></ParentName><ParentVersion></ParentVersion>{props}'
        '<DLMMethod Name="{n}" Version="2.0.0"><DLMMethodName>{n}_map</DLMMethodName><Desc/>'
        '<DLMParmRefs>{parms}</DLMParmRefs><ModelDLMMethod><Diagram Name="MapDiagram" Version="1.0.0">'
        '<ModelStructureElement Name="MapDiagram"><ModelElement Version="0"><Desc></Desc></ModelElement>'
        '</ModelStructureElement><Declaration><Section1></Section1><Section2></Section2></Declaration>'
        '<DiagramBody>{root}<Nodes>{nodes}</Nodes><Links>{links}</Links></DiagramBody></Diagram></ModelDLMMethod>'
        '</DLMMethod></DLMInfo><GUIBody><GUIBusObjs>{vars}</GUIBusObjs><GUIOperations>{ops}</GUIOperations>'
        '</GUIBody><Messages><CommonMessages></CommonMessages><SpecificMessages locale="en_US"/></Messages>'
        '</NativeMap>').format(n=name, t=STAMP, props=props, parms="".join(parm_refs), root=model_element(-1, ""),
                               nodes="".join(nodes), links="".join(links), vars="".join(bus_objs),
                               ops="".join(ops))
    return dtd() + body


def copy(dst, src):
    return {"kind": "OpCopy", "dst": dst, "srcs": [src]}


NS = "urn:blockwright:codeunit"


def attr_value(var, attr, kind):
    return ('<snp:value><BOAttr><BusObjName>%s</BusObjName><AttrPath>%s</AttrPath><AttrType>%s</AttrType>'
            '<IsBO>false</IsBO><IsVerb>false</IsVerb><IsMultiCard>false</IsMultiCard><IsTempVar>false</IsTempVar>'
            '</BOAttr></snp:value>' % (var, attr, kind))


def port(pid, var, attr, kind, role, x, y, ref=None):
    hook, block, fparam, vparam = (("initialize", "Translator/Map/Utils/ExtractPathValue", "FromAttribute",
                                    "ExtractedValue") if role == "in" else
                                   ("finalize", "Translator/Map/Utils/AssignPathValue", "ToAttribute", "FromValue"))
    return (
        '<snp:port snp:attrType="{k}" snp:height="20" snp:id="{p}" snp:isPerm="true" snp:name="{v}.{a}"{r} '
        'snp:role="{role}" snp:type="{k}" snp:width="120" snp:x="{x}" snp:y="{y}"><snp:{h} xmlns:snp="{ns}">'
        '<snp:call-template snp:id="{p}c" snp:isError="false" snp:type="{b}">'
        '<snp:with-param snp:id="{p}f" snp:name="{fp}" snp:type="{k}">{val}</snp:with-param>'
        '<snp:with-param snp:id="{p}v" snp:name="{vp}" snp:ref-var="{p}" snp:type="{k}"/>'
        '</snp:call-template></snp:{h}></snp:port>').format(
            k=kind, p=pid, v=var, a=attr, r=' snp:ref-var="%s"' % ref if ref else "", role=role, x=x, y=y, h=hook,
            ns=NS, b=block, fp=fparam, val=attr_value(var, attr, kind), vp=vparam)


def full_name_code():
    """A Blockwright activity: FullName = FirstName + " " + LastName, with two
    Append Text blocks and a constant."""
    return (
        '<snp:codeUnit xmlns:snp="%s" snp:desc="Joins first and last name" snp:id="ae_1" snp:label="FullName">'
        % NS + port("ae_2", "Customer", "FirstName", "String", "in", 10, 20) +
        port("ae_3", "Customer", "LastName", "String", "in", 10, 120) +
        '<snp:constant snp:height="20" snp:id="ae_4" snp:type="String" snp:width="40" snp:x="10" snp:y="70">'
        '<snp:value> </snp:value></snp:constant>'
        '<snp:call-template snp:height="50" snp:id="ae_5" snp:isError="false" snp:type="General/String/Append Text" '
        'snp:width="90" snp:x="180" snp:y="30">'
        '<snp:with-param snp:id="ae_6" snp:name="text 1" snp:ref-var="ae_2" snp:type="String"/>'
        '<snp:with-param snp:id="ae_7" snp:name="text 2" snp:ref-var="ae_4" snp:type="String"/>'
        '<snp:with-param snp:id="ae_8" snp:name="result" snp:type="String"/></snp:call-template>'
        '<snp:call-template snp:height="50" snp:id="ae_9" snp:isError="false" snp:type="General/String/Append Text" '
        'snp:width="90" snp:x="320" snp:y="80">'
        '<snp:with-param snp:id="ae_10" snp:name="text 1" snp:ref-var="ae_8" snp:type="String"/>'
        '<snp:with-param snp:id="ae_11" snp:name="text 2" snp:ref-var="ae_3" snp:type="String"/>'
        '<snp:with-param snp:id="ae_12" snp:name="result" snp:type="String"/></snp:call-template>' +
        port("ae_13", "CustomerOut", "FullName", "String", "out", 460, 80, ref="ae_12") + '</snp:codeUnit>')


def maps():
    line_in, line_out = "Line", "LineOut"
    line_ops = [copy((line_out, a), (line_in, a)) for a in
                ("LineNumber", "ProductCode", "ProductName", "Quantity", "Unit", "UnitPrice", "Currency")]
    write(os.path.join(PROJECT, "maps", "OrderLineCopy.xml"),
          map_xml("OrderLineCopy", [(line_in, "OrderLine", "RoleIn"), (line_out, "OrderLine", "RoleOut")], line_ops))

    order_ops = [copy(("OrderOut", a), ("Order", a)) for a in
                 ("Id", "CustomerId", "OrderDate", "Currency", "Total", "Notes")]
    order_ops.append({"kind": "OpSetValue", "dst": ("OrderOut", "Status"),
                      "extra": "<ValueIsString>true</ValueIsString><SetValueString>New</SetValueString>"})
    order_ops.append({"kind": "OpSubMap", "dst": ("OrderOut", "Lines"), "srcs": [("Order", "Lines")],
                      "extra": "<SubMapName>OrderLineCopy</SubMapName><SubMapType>ZtMap</SubMapType>"
                               "<SubMapCond></SubMapCond>"})
    write(os.path.join(PROJECT, "maps", "OrderCopy.xml"),
          map_xml("OrderCopy", [("Order", "Order", "RoleIn"), ("OrderOut", "Order", "RoleOut")], order_ops))

    customer_ops = [copy(("CustomerOut", a), ("Customer", a)) for a in
                    ("Id", "FirstName", "LastName", "Email", "Company", "Currency")]
    customer_ops.append({"kind": "OpJoin", "dst": ("CustomerOut", "Notes"),
                         "srcs": [("Customer", "Company"), ("Customer", "Segment")],
                         "extra": "<Delimiters><Delimiter> / </Delimiter></Delimiters>"})
    customer_ops.append({"kind": "OpCustom", "dst": ("CustomerOut", "FullName"),
                         "srcs": [("Customer", "FirstName"), ("Customer", "LastName")], "code": full_name_code()})
    write(os.path.join(PROJECT, "maps", "CustomerFullName.xml"),
          map_xml("CustomerFullName", [("Customer", "Customer", "RoleIn"), ("CustomerOut", "Customer", "RoleOut")],
                  customer_ops))

    # The server's native map: Order to Order, the same operations as the
    # project's OrderCopy without its sub-map.
    native_ops = [copy(("OrderOut", a), ("Order", a)) for a in ("Id", "CustomerId", "Currency", "Total")]
    native_ops.append({"kind": "OpSetValue", "dst": ("OrderOut", "Status"),
                       "extra": "<ValueIsString>true</ValueIsString><SetValueString>Accepted</SetValueString>"})
    write(os.path.join(SAMPLE, "server", "maps", "OrderIntake.xml"),
          map_xml("OrderIntake", [("Order", "Order", "RoleIn"), ("OrderOut", "Order", "RoleOut")], native_ops))
    bo = ("<StartHeader>\n<Version = 3.0>\n<EndHeader>\n<StartBO:Order>\n\tBusinessObject = Order\n\tVerb = Create\n"
          "\tLocale = en_US\n\n\tId = S-1001\n\tCustomerId = C-7\n\tCurrency = EUR\n\tTotal = 129.50\n"
          "<EndBO:Order>\n")
    write(os.path.join(SAMPLE, "server", "testdata", "OrderIntake.bo"), bo.replace("\n", "\r\n"))
    # What the map makes of that test data (OrderOut), serialized as the
    # engine answers a test run: each field its length, \x03, its text; an
    # attribute without a value "QvIgnore". The simulated server runs no
    # map; the sandbox answers a test run of OrderIntake with this.
    made = {"Id": "S-1001", "CustomerId": "C-7", "Currency": "EUR", "Total": "129.50", "Status": "Accepted"}
    fields = ["BusinessObject", "4.2.0.0", "Order", "1.0.0", "false", "Create", "en_US", str(len(ORDER))]
    fields += [made.get(a[0], "QvIgnore") for a in ORDER]
    write(os.path.join(SAMPLE, "server", "testdata", "OrderIntake.result"),
          "".join("%d\x03%s" % (len(f.encode("utf-8")), f) for f in fields) + "\n")


TEMPLATE_DTD_SOURCE = os.path.join(os.path.dirname(TOP), "programs", "flowwright", "model", "tests", "fixtures",
                                   "orders.ztt")

# The drawings' sizes (width, height) and ports (name: x, y) of the symbol
# kinds, as the program's shapes have them; a symbol's stored rectangle is
# its drawing's with 2 units around it.
SHAPES = {
    "start": ((30, 30), {"Out": (15, 30)}),
    "success": ((30, 30), {"In": (15, 0)}),
    "failure": ((30, 30), {"In": (15, 0)}),
    "break": ((30, 30), {"In": (15, 0)}),
    "action": ((100, 50), {"In": (50, 0), "Out": (50, 50), "ServiceLeft": (0, 25), "ServiceRight": (100, 25)}),
    "iterator": ((100, 50), {"In": (50, 0), "Out": (50, 50)}),
    "subdiagram": ((100, 50), {"In": (50, 0), "Out": (50, 50)}),
    "service": ((80, 30), {"In": (0, 15)}),
    "decision": ((100, 60), {"In": (50, 0), "Branch1": (5, 33), "Branch2": (20, 42), "Branch3": (35, 51),
                             "Branch4": (50, 60), "Branch5": (65, 51), "Branch6": (80, 42), "Branch7": (95, 33)}),
}
KIND_NAMES = {"iterator": "Iterator", "subdiagram": "SubDiagram"}


def font():
    return ('<GUIFont Italic="No" UnderLine="No" StrikeOut="No"><FaceName>Sans Serif</FaceName><PointSize>9</PointSize>'
            '<Height>0</Height><Color R="0" G="0" B="0"/></GUIFont>')


def described(uid, label, desc=""):
    return ('<ModelActivityElement UniqID="_%d"><ModelElement Version="0"><Desc>%s</Desc></ModelElement>'
            '<Label>%s</Label></ModelActivityElement>' % (uid, esc(desc), esc(label)))


def port_at(node, name):
    (_, ports) = SHAPES[node["kind"]]
    x, y = ports[name]
    return (node["x"] + 2 + x, node["y"] + 2 + y)


def activity(label, message):
    """A Blockwright activity that logs a constant text."""
    return ('<snp:codeUnit xmlns:snp="%s" snp:desc="%s" snp:id="ae_1" snp:label="%s">'
            '<snp:constant snp:height="20" snp:id="ae_2" snp:type="String" snp:width="120" snp:x="10" snp:y="20">'
            '<snp:value>%s</snp:value></snp:constant>'
            '<snp:call-template snp:height="50" snp:id="ae_3" snp:isError="false" '
            'snp:type="General/Logging and Tracing/Log information" snp:width="90" snp:x="180" snp:y="10">'
            '<snp:with-param snp:id="ae_4" snp:name="message" snp:ref-var="ae_2" snp:type="String"/>'
            '</snp:call-template></snp:codeUnit>' % (NS, esc(label), esc(label), esc(message)))


def diagram_xml(path, nodes, links, texts=(), page=(1000, 800)):
    """The layout and the model section of one diagram. nodes: dicts with
    kind, uid, label, x, y and the kind's fields; links: dicts with uid, src,
    dst, kind ("normal", "exception", "message"), label, condition and
    optionally probe (name, units, link uid, action uid). A link into a
    decision and the decision itself are the layout's alone; a decision's
    branches (slot: type, condition, label) name their links."""
    by_uid = {n["uid"]: n for n in nodes}
    decision_of_link = {}
    for n in nodes:
        if n["kind"] == "decision":
            for slot, branch in n["branches"].items():
                decision_of_link[branch[3]] = (n, slot)
    into_decision = {l["uid"]: by_uid[l["dst"]] for l in links if by_uid[l["dst"]]["kind"] == "decision"}
    predecessor = {d["uid"]: l["src"] for l in links for d in [by_uid[l["dst"]]] if d["kind"] == "decision"}

    nodes_gui = []
    for n in nodes:
        (w, h), _ = SHAPES[n["kind"]]
        coords = '<GUICoord2><GUICoord X="%d" Y="%d"/><GUICoord X="%d" Y="%d"/></GUICoord2>' % (
            n["x"], n["y"], n["x"] + w + 4, n["y"] + h + 4)
        extra = ""
        if n["kind"] == "decision":
            branches = []
            for slot in range(7):
                kind, condition, label, link_uid = n["branches"].get(slot, ("NotUsed", "", "", None))
                branches.append('<DecisionBranch Type="%s"><Condition>%s</Condition><Comment></Comment>'
                                '<Label>%s</Label><LinkID>%s</LinkID></DecisionBranch>' % (
                                    kind, esc(condition), esc(label), "_%d" % link_uid if link_uid else ""))
            extra = ('<DecisionNode UniqID="_%d"><Label>%s</Label><Desc>%s</Desc><DecisionBranches>%s'
                     '</DecisionBranches></DecisionNode>' % (n["uid"], esc(n["label"]), esc(n.get("desc", "")),
                                                              "".join(branches)))
        nodes_gui.append('<NodeGUI><NodeLinkGUI UniqIDRef="_%d">%s</NodeLinkGUI>%s%s</NodeGUI>' % (
            n["uid"], font(), coords, extra))

    links_gui = []
    for l in links:
        src, dst = by_uid[l["src"]], by_uid[l["dst"]]
        if l["uid"] in decision_of_link:
            start = port_at(src, "Branch%d" % (decision_of_link[l["uid"]][1] + 1))
        elif l["kind"] == "message":
            start = port_at(src, "ServiceRight" if dst["x"] > src["x"] else "ServiceLeft")
        else:
            start = port_at(src, "Out")
        end = port_at(dst, "In")
        points = [start]
        if l["kind"] != "message" and start[0] != end[0]:
            points += [(start[0], (start[1] + end[1]) // 2), (end[0], (start[1] + end[1]) // 2)]
        points.append(end)
        extra = ""
        if l["uid"] in decision_of_link:
            # A branch's ends: the model names the decision's predecessor.
            extra = '<Connect To="_%d" From="_%d"/>' % (dst["uid"], src["uid"])
        if l["uid"] in into_decision:
            extra = ('<Connect To="_%d" From="_%d"/><DecisionLink UniqID="_%d"><Label>%s</Label><Desc></Desc>'
                     '</DecisionLink>' % (dst["uid"], src["uid"], l["uid"], esc(l.get("label", ""))))
        if l.get("probe"):
            name, units, link_uid, action_uid = l["probe"]
            extra += '<BOProbe Name="%s" LinkID="_%d" ActionID="_%d" To="_%d">%s</BOProbe>' % (
                esc(name), link_uid, action_uid, dst["uid"], "".join("<BOUnit>%s</BOUnit>" % esc(u) for u in units))
        links_gui.append('<LinkGUI IsOrthogonal="No"><NodeLinkGUI UniqIDRef="_%d">%s</NodeLinkGUI><GUICoords>%s'
                         '</GUICoords>%s</LinkGUI>' % (l["uid"], font(), "".join(
                             '<GUICoord X="%d" Y="%d"/>' % p for p in points), extra))
    texts_gui = "".join(
        '<Text><TextValue>%s</TextValue>%s<GUICoord2><GUICoord X="%d" Y="%d"/><GUICoord X="%d" Y="%d"/></GUICoord2>'
        '</Text>' % (esc(text), font(), x, y, x + w, y + 20) for text, x, y, w in texts)
    layout = (
        '<GUIDiagram Name="GUI__{p}" Version="1.0.0"><Header><Title>Orrisant Flowwright Diagram</Title>'
        '<Desc>Produced by Orrisant Flowwright</Desc><CreateTime Format="ISO8601GMT">{t}</CreateTime>'
        '<ModifyTime Format="ISO8601GMT">{t}</ModifyTime></Header><GUIProperties/><GUISettings>'
        '<DiagramPermission Value="No"/><PageSettings BoundVisible="No" SizeX="{w}" SizeY="{h}"/>'
        '<ComponentView Labels="Yes" Type="No" UIDs="No"/><Grid SizeX="0.240000" SizeY="0.240000" Snap="No" '
        'Visible="No"><Color B="0" G="0" R="0"/></Grid></GUISettings><NodesGUI>{n}</NodesGUI><LinksGUI>{l}</LinksGUI>'
        '<Texts>{x}</Texts></GUIDiagram>').format(p=path, t=STAMP, n="".join(nodes_gui), l="".join(links_gui),
                                                  x=texts_gui, w=page[0], h=page[1])

    model_nodes = []

    def pseudo_node(tag, n):
        return "<%s><PseudoState><Node>%s</Node></PseudoState></%s>" % (tag, described(n["uid"], n["label"]), tag)

    for n in nodes:
        kind = n["kind"]
        if kind == "start":
            model_nodes.append(pseudo_node("InitialNode", n))
        elif kind in ("success", "failure", "break"):
            model_nodes.append(pseudo_node({"success": "SuccessEndNode", "failure": "FailureEndNode",
                                            "break": "BreakNode"}[kind], n))
        elif kind == "action":
            model_nodes.append('<ActionNode><ProcessStep><Node>%s</Node></ProcessStep>'
                               '<CodeFragment Type="XML">%s</CodeFragment></ActionNode>' % (
                                   described(n["uid"], n["label"], n.get("desc", "")), esc(n.get("code", ""))))
        elif kind in ("iterator", "subdiagram"):
            ref = "%s.%s_%d" % (path, KIND_NAMES[kind], n["uid"])
            composite = '<CompositeNode DiagramRef="%s"><ProcessStep><Node>%s</Node></ProcessStep></CompositeNode>' % (
                ref, described(n["uid"], n["label"], n.get("desc", "")))
            if kind == "iterator":
                model_nodes.append(
                    '<IteratorNode Type="%s">%s<IteratorVariable>%s</IteratorVariable><ThruThisObject>%s'
                    '</ThruThisObject><Start></Start><Condition></Condition><Increment></Increment></IteratorNode>' % (
                        n["type"], composite, esc(n["variable"]), esc(n["object"])))
            else:
                model_nodes.append("<SubDiagramNode>%s</SubDiagramNode>" % composite)
        elif kind == "service":
            reg, cmp, wait = n["call"], n.get("compensation", ("", "", "")), n.get("timeout", None)
            model_nodes.append(
                '<OutboundServiceNode IsSync="true"><ServiceNode><ProcessStep><Node>%s</Node></ProcessStep>'
                '<RegBusObjName>%s</RegBusObjName><RegBusObjVerb>%s</RegBusObjVerb><RegBusObjRefName>%s'
                '</RegBusObjRefName><CmpBusObjName>%s</CmpBusObjName><CmpBusObjVerb>%s</CmpBusObjVerb>'
                '<CmpBusObjRefName>%s</CmpBusObjRefName><WaitTimeOut Type="%s">%s</WaitTimeOut></ServiceNode>'
                '</OutboundServiceNode>' % ((described(n["uid"], n["label"], n.get("desc", "")),) + reg + cmp +
                                             (("Constant", wait) if wait else ("NotUsed", ""))))

    model_links = []

    def model_link(uid, label, src, dst, kind, condition):
        link = "<Link>%s<Connect From=\"_%d\" To=\"_%d\"/></Link>" % (described(uid, label), src, dst)
        if kind == "exception":
            return "<ExceptionLink>%s<ExceptionName>%s</ExceptionName></ExceptionLink>" % (link, esc(condition))
        if kind == "message":
            return "<MessageLink>%s</MessageLink>" % link
        return "<TransitionLink>%s<GuardCondition>%s</GuardCondition></TransitionLink>" % (link, esc(condition))

    for l in links:
        if l["uid"] in into_decision:
            continue
        src = l["src"]
        if by_uid[src]["kind"] == "decision":
            src = predecessor[src]
        dst = l["dst"]
        if l.get("probe"):
            name, units, link_uid, action_uid = l["probe"]
            dst = action_uid
            fragment = ('<snp:codeUnit snp:id="_0" xmlns:snp="%s"><snp:call-template '
                        'snp:type="Translator/CollabTemplate/BOProbe" snp:id="_1"><snp:with-param snp:name="probeName" '
                        'snp:type="String" snp:id="_2"><snp:value>%s</snp:value></snp:with-param><snp:with-param '
                        'snp:name="probeAttrs" snp:type="BOProbeAttr" snp:id="_3">%s</snp:with-param>'
                        '</snp:call-template></snp:codeUnit>') % (NS, esc(name), "".join(
                            "<snp:value><Attr><BusObjName>%s</BusObjName><AttrPath>%s</AttrPath></Attr></snp:value>"
                            % tuple(esc(part) for part in u.split(".", 1)) for u in units))
            model_nodes.append('<ActionNode><ProcessStep><Node>%s</Node></ProcessStep>'
                               '<CodeFragment Type="XML">%s</CodeFragment></ActionNode>' % (
                                   described(action_uid, "BOProbeAction", "BOProbe"), esc(fragment)))
            model_links.append(model_link(link_uid, "BOProbeLink", action_uid, l["dst"], "normal", ""))
        model_links.insert(len(model_links) - (1 if l.get("probe") else 0),
                           model_link(l["uid"], l.get("label", ""), src, dst, l["kind"], l.get("condition", "")))
    name = path.rsplit(".", 1)[-1]
    root = "%s_-1" % path if "." not in path else name
    model = (
        '<Diagram Name="{p}" Version="1.0.0"><ModelStructureElement Name="{n}"><ModelElement Version="0"><Desc></Desc>'
        '</ModelElement></ModelStructureElement><Declaration><Section1></Section1><Section2></Section2></Declaration>'
        '<DiagramBody><ModelActivityElement UniqID="{r}"><ModelElement Version="0"><Desc></Desc></ModelElement>'
        '<Label></Label></ModelActivityElement><Nodes>{nodes}</Nodes><Links>{links}</Links></DiagramBody>'
        '</Diagram>').format(p=path, n=name, r=root, nodes="".join(model_nodes), links="".join(model_links))
    return layout, model


def gui_variable(kind, bo, name, comment=""):
    two_step = kind == "BusObj"
    return ('<GUIVariable><VarType>%s</VarType><ObjectType NeedsTwoStepInit="%s">%s</ObjectType><VarName>%s</VarName>'
            '<VarValue>null</VarValue>%s<VarModifier1></VarModifier1><VarModifier2></VarModifier2>'
            '<VarModifier3></VarModifier3><Comment>%s</Comment></GUIVariable>' % (
                kind, "Yes" if two_step else "No", bo, name,
                '<FirstStepInit>%s = new BusObj("%s");</FirstStepInit>' % (name, bo) if two_step else "<FirstStepInit/>",
                esc(comment)))


# The verbs every business object of the sample has (bo_files).
VERBS = ("Create", "Update", "Delete", "Retrieve")


def generated_vars(ports):
    """The ports' declarations as Flowwright writes them: last port first,
    one a line."""
    return "\n".join('BusObj %sBusObj = new BusObj("%s");' % (port, bo) for port, bo, _ in reversed(ports))


def template_xml(name, desc, ports, variables, scenarios):
    """ports: (port, business object, [(verb, scenario or "")]), every verb of
    the business object listed as the console lists them; variables:
    (type, object type, name, comment); scenarios: (name, description,
    [diagrams: (path, nodes, links, texts)])."""
    refs = "".join(
        '<BusObjRef BusObjType="%s" IsConfigured="No" IsRequired="Yes" Name="%s"><ConnectorName/><Verbs>%s</Verbs>'
        '</BusObjRef>' % (bo, port, "".join(
            '<Verb IsSubscribeEvent="%s" Name="%s">%s</Verb>' % (
                "Yes" if scenario else "No", verb,
                "<ScenarioName>%s</ScenarioName>" % scenario if scenario else "<ScenarioName/>")
            for verb, scenario in verbs)) for port, bo, verbs in ports)
    header = ('<Header><Title>Orrisant Flowwright %s</Title><Desc>Produced by Orrisant Flowwright</Desc>'
              '<CreateTime Format="ISO8601GMT">{t}</CreateTime><ModifyTime Format="ISO8601GMT">{t}</ModifyTime>'
              '</Header>').replace("{t}", STAMP)
    parts = []
    for scenario, scenario_desc, diagrams in scenarios:
        layouts, models = zip(*(diagram_xml(*d) for d in diagrams))
        parts.append(
            '<Scenario DiagramRef="%s" DiagramRefGUI="GUI__%s" Name="%s" Version="4.2.0">%s<GUIDefinition>'
            '<Desc>%s</Desc><GUIUserSection1/><GUIUserSection2/><GUIVariables/></GUIDefinition><GUIDiagrams>%s'
            '</GUIDiagrams><ModelScenario>%s</ModelScenario></Scenario>' % (
                scenario, scenario, scenario, header % "Scenario", esc(scenario_desc), "".join(layouts),
                "".join(models)))
    body = (
        '<CollabTemplate FormatVersion="4.2.0" Name="{n}" Version="4.2.0">{h}<TemplateDefinition><Desc>{d}</Desc>'
        '<Properties><Property Name="PropertyValues"><Attributes><Attribute Name="ClassName" Type="0">'
        '<Value>UserCollaborations.{n}</Value><Desc>Recovered by UI</Desc></Attribute></Attributes></Property>'
        '<Property Name="SystemProperties"><Attributes><Attribute Name="LongLivedBusinessProcess" Type="0">'
        '<Value>false</Value><Desc>Is the Template Long Lived</Desc></Attribute></Attributes></Property></Properties>'
        '<MinTransactionLevel Level="None"/><Package>{pk}</Package><GeneratedVars>{g}</GeneratedVars>'
        '<BusObjRefs>{r}</BusObjRefs></TemplateDefinition><GUITemplateDefinition><GUIProperties/><GUIImports/>'
        '<GUIUserSection1></GUIUserSection1><GUIUserSection2></GUIUserSection2><GUIUserSection3></GUIUserSection3>'
        '<GUIVariables>{v}</GUIVariables></GUITemplateDefinition><Scenarios>{s}</Scenarios><Messages>'
        '<CommonMessages></CommonMessages><SpecificMessages locale="en_US"/></Messages></CollabTemplate>').format(
            n=name, h=header % "Collaboration Template", d=esc(desc), pk=name.lower(),
            g=generated_vars(ports), r=refs,
            v="".join(gui_variable(*v) for v in variables), s="".join(parts))
    with open(TEMPLATE_DTD_SOURCE, encoding="utf-8") as f:
        text = f.read()
    return text[:text.index("]>") + 2] + "\n\n" + body


def flow_node(kind, uid, label, x, y, **fields):
    return dict(kind=kind, uid=uid, label=label, x=x, y=y, **fields)


def flow_link(uid, src, dst, kind="normal", label="", condition="", probe=None):
    return dict(uid=uid, src=src, dst=dst, kind=kind, label=label, condition=condition, probe=probe)


def order_flow():
    """OrderFlow: a new order checked, its lines priced one by one (the
    iterator's sub-diagram), the customer's credit booked through a service
    call with compensation and a time-out, the order's total probed on the
    way to the end; an update merged and told through a sub-diagram."""
    create = [
        flow_node("start", 1, "Create", 230, 20),
        flow_node("action", 2, "Check order", 196, 90, desc="Checks the new order",
             code=activity("Check order", "Order received")),
        flow_node("decision", 3, "Valid?", 196, 190, branches={
            0: ("Normal", "order.getDouble(\"Total\") > 0", "Valid", 6),
            3: ("Exception", "ServiceCallException", "Failed", 9),
            6: ("Default", "", "Otherwise", 11)}),
        flow_node("iterator", 7, "Each line", 60, 300, type="Attribute", variable="line", object="order.Lines",
             desc="Prices every order line"),
        flow_node("failure", 10, "Failed", 230, 310),
        flow_node("failure", 12, "Rejected", 340, 310),
        flow_node("action", 14, "Book credit", 60, 400, desc="Books the order's total against the credit limit",
             code=activity("Book credit", "Credit booked")),
        flow_node("service", 16, "Update customer", 230, 410, desc="The customer's balance",
             call=("Customer", "Update", "CustomerPort"), compensation=("Customer", "Update", "CustomerPort"),
             timeout="60"),
        flow_node("success", 18, "Done", 96, 500),
    ]
    create_links = [
        flow_link(4, 1, 2, label="received"),
        flow_link(5, 2, 3, label="checked"),
        flow_link(6, 3, 7, label="Valid", condition="order.getDouble(\"Total\") > 0"),
        flow_link(9, 3, 10, kind="exception", label="Failed", condition="ServiceCallException"),
        flow_link(11, 3, 12, label="Otherwise"),
        flow_link(13, 7, 14, label="priced"),
        flow_link(15, 14, 16, kind="message", label="balance"),
        flow_link(17, 14, 18, label="booked", probe=("BOProbe.LinkTransition_17.Total", ["order.Total"], 20, 19)),
    ]
    lines = [
        flow_node("start", 21, "Line", 130, 20),
        flow_node("action", 22, "Price line", 96, 90, desc="Line total from quantity and unit price",
             code=activity("Price line", "Line priced")),
        flow_node("decision", 23, "Backordered?", 96, 190, branches={
            0: ("Normal", "line.getBoolean(\"Backordered\")", "Backordered", 28),
            6: ("Default", "", "Next", 29)}),
        flow_node("break", 24, "Stop", 40, 320),
        flow_node("success", 25, "Priced", 210, 320),
    ]
    lines_links = [flow_link(26, 21, 22), flow_link(27, 22, 23), flow_link(28, 23, 24, label="Backordered",
                                                              condition="line.getBoolean(\"Backordered\")"),
                   flow_link(29, 23, 25, label="Next")]
    update = [
        flow_node("start", 30, "Update", 130, 20),
        flow_node("action", 31, "Merge changes", 96, 90, code=activity("Merge changes", "Order updated")),
        flow_node("subdiagram", 32, "Notify", 96, 190, desc="Tells the customer"),
        flow_node("success", 36, "Updated", 130, 290),
    ]
    update_links = [flow_link(37, 30, 31), flow_link(38, 31, 32), flow_link(39, 32, 36)]
    notify = [
        flow_node("start", 33, "Notify", 130, 20),
        flow_node("action", 34, "Log change", 96, 90, code=activity("Log change", "Customer told")),
        flow_node("success", 35, "Told", 130, 190),
    ]
    notify_links = [flow_link(40, 33, 34), flow_link(41, 34, 35)]
    return template_xml(
        "OrderFlow", "Orders from their creation to their update",
        [("OrderPort", "Order", [("Create", "Create"), ("Update", "Update"), ("Delete", ""), ("Retrieve", "")]),
         ("CustomerPort", "Customer", [("Create", ""), ("Update", "Update"), ("Delete", ""), ("Retrieve", "")])],
        [("BusObj", "Order", "order", "The triggering order"), ("BusObj", "OrderLine", "line", "The line priced"),
         ("BusObj", "Customer", "customer", "The order's customer")],
        [("Create", "A new order", [("Create", create, create_links, [("Orders are priced line by line", 340, 90, 200)]),
                                    ("Create.Iterator_7", lines, lines_links)]),
         ("Update", "A changed order", [("Update", update, update_links), ("Update.SubDiagram_32", notify,
                                                                           notify_links)])])


def customer_sync():
    """CustomerSync: a changed customer is logged."""
    sync = [flow_node("start", 1, "Sync", 130, 20),
            flow_node("action", 2, "Log customer", 96, 90, code=activity("Log customer", "Customer changed")),
            flow_node("success", 4, "Synced", 130, 190)]
    return template_xml("CustomerSync", "Customers changed elsewhere",
                        [("CustomerPort", "Customer", [("Create", ""), ("Update", "Sync"), ("Delete", ""),
                                                       ("Retrieve", "")])],
                        [("BusObj", "Customer", "customer", "The changed customer")],
                        [("Sync", "A changed customer", [("Sync", sync, [flow_link(3, 1, 2), flow_link(5, 2, 4)])])])


def templates():
    write(os.path.join(PROJECT, "templates", "OrderFlow.xml"), order_flow())
    write(os.path.join(PROJECT, "templates", "CustomerSync.xml"), customer_sync())
    # The console's compile answer for OrderFlow: a note on an action (its
    # line leads to the component) and the verdict.
    write(os.path.join(PROJECT, "compile", "OrderFlow.txt"),
          "Action Node:1:Create:Main Diagram:Action_14: note: the credit is booked before the customer is updated\n"
          "Compilation successful.\n")


def large_template(nodes):
    """One scenario, one diagram of about `nodes` symbols in segments of
    eight: an action, a decision (two normal, an exception and a default
    branch, every other one a third normal branch), an iterator, a failure end, a
    sub-diagram, an action with its service call and a break; the segments
    chained from a start to a success end through probed transitions."""
    shapes, links = [], []
    uid = [0]

    def next_uid():
        uid[0] += 1
        return uid[0]

    sub_diagrams = []
    columns = 8
    previous = next_uid()
    shapes.append(flow_node("start", previous, "Start", 74, 0))
    segment = 0
    while len(shapes) < nodes:
        col, row = segment % columns, segment // columns
        x, y = 40 + col * 300, 60 + row * 560
        action = next_uid()
        shapes.append(flow_node("action", action, "Check %d" % segment, x, y, code=activity("Check", "checked")))
        if links and links[-1]["dst"] is None:
            links[-1]["dst"] = action
        else:
            links.append(flow_link(next_uid(), previous, action))
        decision = next_uid()
        normal, second, third, exception, default = next_uid(), next_uid(), next_uid(), next_uid(), next_uid()
        branches = {0: ("Normal", "order.getInt(\"Priority\") > %d" % segment, "Urgent", normal),
                    3: ("Exception", "ServiceCallException", "Failed", exception),
                    1: ("Normal", "order.getInt(\"Priority\") < 0", "Stop", second),
                    6: ("Default", "", "Other", default)}
        if segment % 2 == 0:
            branches[5] = ("Normal", "order.getInt(\"Priority\") == 0", "None", third)
        shapes.append(flow_node("decision", decision, "Route %d" % segment, x, y + 90, branches=branches))
        links.append(flow_link(next_uid(), action, decision))
        iterator = next_uid()
        shapes.append(flow_node("iterator", iterator, "Lines %d" % segment, x - 30, y + 210, type="Attribute",
                                variable="line", object="order.Lines"))
        sub_diagrams.append("Iterator_%d" % iterator)
        links.append(flow_link(normal, decision, iterator, label="Urgent",
                               condition="order.getInt(\"Priority\") > %d" % segment))
        failed = next_uid()
        shapes.append(flow_node("failure", failed, "Failed", x + 34, y + 210))
        links.append(flow_link(exception, decision, failed, kind="exception", label="Failed",
                               condition="ServiceCallException"))
        sub = next_uid()
        shapes.append(flow_node("subdiagram", sub, "Details %d" % segment, x + 110, y + 210))
        sub_diagrams.append("SubDiagram_%d" % sub)
        links.append(flow_link(default, decision, sub, label="Other"))
        book = next_uid()
        shapes.append(flow_node("action", book, "Book %d" % segment, x - 30, y + 320, code=activity("Book", "booked")))
        links.append(flow_link(next_uid(), iterator, book))
        call = next_uid()
        shapes.append(flow_node("service", call, "Call %d" % segment, x + 110, y + 420,
                                call=("Customer", "Update", "CustomerPort"),
                                compensation=("Customer", "Update", "CustomerPort"), timeout="30"))
        links.append(flow_link(next_uid(), book, call, kind="message"))
        stop = next_uid()
        shapes.append(flow_node("break", stop, "Stop", x + 144, y + 320))
        links.append(flow_link(next_uid(), sub, stop))
        links.append(flow_link(second, decision, stop, label="Stop", condition="order.getInt(\"Priority\") < 0"))
        if segment % 2 == 0:
            links.append(flow_link(third, decision, failed, label="None",
                                   condition="order.getInt(\"Priority\") == 0"))
        # The way on, probed: its end is the next segment's action.
        link_uid, probe_link, probe_action = next_uid(), next_uid(), next_uid()
        links.append(flow_link(link_uid, book, None, probe=("BOProbe.LinkTransition_%d.Total" % link_uid,
                                                             ["order.Total"], probe_link, probe_action)))
        segment += 1
    done = next_uid()
    shapes.append(flow_node("success", done, "Done", 74, 60 + (segment // columns + 1) * 560))
    links[-1]["dst"] = done
    diagrams = [("Create", shapes, links, (), (40 + columns * 300, 160 + (segment // columns + 2) * 560))]
    diagrams += [("Create." + name, [], []) for name in sub_diagrams]
    return template_xml("LargeFlow", "A large diagram", [
        ("OrderPort", "Order", [("Create", "Create")]), ("CustomerPort", "Customer", [("Update", "")])],
        [("BusObj", "Order", "order", ""), ("BusObj", "OrderLine", "line", "")],
        [("Create", "", diagrams)])


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "--large-template":
        write(os.path.abspath(sys.argv[2]), large_template(int(sys.argv[3]) if len(sys.argv) > 3 else 1000))
        sys.exit(0)
    bo_files()
    maps()
    templates()
