// suite-sample-templates <server> <user> <folder>: stores the template
// OrderFlow on the server, logged on as the user with the password of the
// first line of standard input: its scenario Create with the main diagram
// <folder>/Create.txt in the current form, the sub-diagram of its node 5
// (<folder>/SubDiagram_5.txt) in the older form and that of its iterator 6
// (<folder>/Iterator_6.txt) in the current form, and its scenario Update
// (<folder>/Update.txt). Each file is a diagram in the old diagram text.
// Exit 0 when all was stored; a failure is said on standard error.
#include <flowconvertdata/clientdata.h>
#include <flowconvertmodel/cscneditmodel.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzscenario.h>
#include <srvlink/crzserver.h>
#include <srvlink/crztemplate.h>

#include <IdlStubs.hh>
#include <afx/msgbox.h>
#include <idlorb/orb.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<BYTE> CurrentForm(const std::string& path)
{
    flowconvert::CScnEditModel model;
    std::istringstream in(ReadText(path));
    model.ReadText(in);
    model.SetDiagramPages(true);
    return flowconvert::WriteCurrentForm(model);
}

// The older form: the stand-in Sketchmill's own, the old text behind "| ".
std::vector<BYTE> OlderForm(const std::string& path)
{
    std::string data = "SKETCHMILL OD1\n";
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);)
        data += "| " + line + "\n";
    return std::vector<BYTE>(data.begin(), data.end());
}

bool Store(srvlink::CRZDiagram* pDiagram, const std::vector<BYTE>& data)
{
    return pDiagram != nullptr && pDiagram->SetClientData(data.data(), static_cast<int>(data.size()));
}

bool StoreOrderFlow(srvlink::CRZServer& server, const std::string& folder)
{
    srvlink::CRZTemplate stored("OrderFlow", &server, server.GetISession()->IcreateCollaborationTemplate("OrderFlow"));
    srvlink::CRZScenario* pCreate = stored.add_scenario("Create", "1.0.0", "The scenario Create");
    srvlink::CRZScenario* pUpdate = stored.add_scenario("Update", "1.0.0", "The scenario Update");
    if (pCreate == nullptr || pUpdate == nullptr)
        return false;
    srvlink::CRZDiagram* pMain = pCreate->GetDiagram();
    srvlink::CRZDiagram* pUpdateMain = pUpdate->GetDiagram();
    if (pMain == nullptr || pUpdateMain == nullptr || !pCreate->SetDefinitions("String strOrder;") ||
        !pUpdate->SetDefinitions("String strOrder;"))
        return false;
    // The composite nodes the sub-diagrams belong to.
    if (!pMain->AddNode(9, 5) || !pMain->AddNode(10, 6) || !Store(pMain, CurrentForm(folder + "/Create.txt")))
        return false;
    if (!Store(pMain->AddRZSubdiagram(5, "SubDiagram_5"), OlderForm(folder + "/SubDiagram_5.txt")) ||
        !Store(pMain->AddRZSubdiagram(6, "Iterator_6"), CurrentForm(folder + "/Iterator_6.txt")) ||
        !pMain->SaveServerData())
        return false;
    return Store(pUpdateMain, CurrentForm(folder + "/Update.txt")) && pUpdateMain->SaveServerData();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <server> <user> <folder> (the password on standard input)\n", argv[0]);
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // No box waits: each is said on standard error.
    AfxSetMessageBoxHandler([](const MessageBoxRequest& request) {
        std::fprintf(stderr, "suite-sample-templates: %s\n", request.text.GetString());
        return AfxGetDefaultMessageBoxAnswer(request.type);
    });
    int nStatus = 1;
    try {
        idlorb::initOrb({"suite-sample-templates"}, idlorb::loadSettings());
        srvlink::CRZServer server(argv[1]);
        if (server.connect(argv[2], password.c_str()) != 1)
            std::fprintf(stderr, "suite-sample-templates: cannot log on to %s\n", argv[1]);
        else if (!StoreOrderFlow(server, argv[3]))
            std::fprintf(stderr, "suite-sample-templates: the template OrderFlow could not be stored\n");
        else
            nStatus = 0;
        server.disconnect();
    } catch (const CORBA::Exception& e) {
        std::fprintf(stderr, "suite-sample-templates: %s\n", e._name());
    }
    std::fill(password.begin(), password.end(), '\0');
    return nStatus;
}
