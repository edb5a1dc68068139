#!/usr/bin/env python3
"""Writes the sandbox's sample project (sandbox/sample): the business object
files of the console project "Sample", its three maps, and the server's
native map with its test data. Run once; the files it writes are kept in
the tree and are what the sandbox loads.

    sandbox/tools/make-sample.py
"""
import html
import os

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
        for pos, (name, kind, length, key, required, card, comment) in enumerate(attrs):
            child = card is not None
            rows.append("|".join([
                str(pos), name, kind, "1.0.0" if child else "~", str(length) if length else "~", "~", "~",
                card or "1", "Containment" if child else "~", comment or "~", "true" if key else "false", "false",
                "true" if required else "false", "false" if child else "true"]))
        base = os.path.join(PROJECT, "bos", bo)
        write(base + ".attrs", "\n".join(rows) + "\n")
        write(base + ".verbs", "Create|~|~|false\nUpdate|~|~|false\nDelete|~|~|false\nRetrieve|~|~|false\n")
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


if __name__ == "__main__":
    bo_files()
    maps()
